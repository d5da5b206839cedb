#pragma once
#include "VaskelGameState.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"

class DirectionUpdater;
class GameScene;
namespace engine {
class Sprite;
}

// The jet: the world stands still under a dark overlay while an arrow turns round the flying mold; a
// new touch closes a ring of light on it and, 0.6 s later, cancels its motion and pushes it the way
// the arrow points. The flight goes on without a further jet.
class GameStateSecondShoot : public VaskelGameState {
public:
    static constexpr int kAimHintTag = 12345;
    static constexpr int kLiftHintTag = 123456;
    static constexpr float kForce = 8.0f;

    static GameStateSecondShoot* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;
    void endState() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void shootMoldBefore();
    void shootMold(float dt);

    DirectionUpdater* getArrowUpdater() const { return arrowUpdater; }

protected:
    GameStateSecondShoot() = default;

private:
    void showHints();
    bool isHintedStage() const;
    void handOver();

    GameScene* scene = nullptr;
    DirectionUpdater* arrowUpdater = nullptr;  // a child of this state
    engine::Node* arrowNode = nullptr;         // a child of this state
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Sprite* darkOverlay = nullptr;  // in the scene's gameLayer while this state runs
};
