#pragma once
#include <box2d/b2_contact.h>
#include <box2d/b2_world_callbacks.h>

#include "VaskelGameState.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"

class GameScene;

// Aiming: the world runs and the gun swings. A short tap fires the next mold in the direction the gun
// pointed when the finger went down; a finger held over 0.7 s or dragged over 40 points enters the
// remove mode instead, in which molds under the finger are taken out of play and nothing moves.
class GameStateBeforeShoot : public VaskelGameState {
public:
    static constexpr float kHoldSeconds = 0.7f;  // held longer: remove mode
    static constexpr float kDragPoints = 40;     // moved further: remove mode
    static constexpr int kRemoveSquare = 40;     // side of the square around the finger, points

    static GameStateBeforeShoot* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;
    void endState() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMove(engine::Touch* touch, engine::Event* event);
    void onTouchEnd(engine::Touch* touch, engine::Event* event);
    // A cancelled touch ends like a lifted one, but never fires.
    void onTouchCancel(engine::Touch* touch, engine::Event* event);
    void update(float dt) override;
    void postSolve(b2Contact* contact, const b2ContactImpulse* impulse);
    void changeShoot();
    void changeRemoveBySwipe();

    bool getRemoveBySwipe() const { return removeBySwipe; }
    float getTouchTime() const { return touchTime; }

protected:
    GameStateBeforeShoot() = default;

private:
    void removeMoldsAround(const engine::Point& location);

    GameScene* scene = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    float touchTime = 0;  // seconds, summed frame by frame
    bool removeBySwipe = false;
    bool isShot = false;
    bool touching = false;
    engine::Point touchPoint;
    float touchRadian = 0;
};
