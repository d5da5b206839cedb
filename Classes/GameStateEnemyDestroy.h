#pragma once
#include <box2d/b2_contact.h>
#include <box2d/b2_world_callbacks.h>

#include <string>

#include "VaskelGameState.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

class B2BodyNode;
class EnemyData;
class GameScene;
namespace engine {
class Sprite;
class Node;
struct FrameEvent;
}  // namespace engine

// A robot knocked below the play area is destroyed as a set piece: it falls in ever slower motion as
// the camera zooms in and the stage darkens; when a robot touches the spike bar the world freezes, the
// explosion plays, the robot's silhouette shakes, it bursts into its broken parts and scrap, the screen
// flashes and the camera returns. Then the state it came from resumes, or the clear follows when no
// robot is left. Nothing is removed from the world while it runs.
//
// The slow motion also ends when the robot comes to rest (a ledge, a moving part, a bar that misses
// it) or after kMaxSlowSeconds; and the explosion's steps run once each even when the animation cannot
// be made, never says "explosion", or loops.
class GameStateEnemyDestroy : public VaskelGameState {
public:
    static constexpr int kEffectZ = 56;
    static constexpr int kWhiteZ = 100;
    static constexpr int kBlackZ = 29;
    static constexpr int kRestStepsToEnd = 10;
    static constexpr float kMaxSlowSeconds = 10;

    // One slow-motion step's settings for the robot at height y (metres).
    struct SlowMotion {
        float t;
        float rate;      // world steps of 1/rate s
        float interval;  // seconds until the next step
        float zoom;
        int darkness;  // opacity of the black overlay
    };
    static SlowMotion slowMotionAt(float y);

    static GameStateEnemyDestroy* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }
    virtual B2BodyNode* getEnemy() const { return enemy; }
    virtual void setEnemy(B2BodyNode* newEnemy) { enemy = newEnemy; }
    // Retained until this state ends.
    void setPreviousState(VaskelGameState* state);
    VaskelGameState* getPreviousState() const { return previousState.get(); }

    void startUp() override;
    void endState() override;
    void postSolve(b2Contact* contact, const b2ContactImpulse* impulse);
    void displayExplosion();
    void onFrameEvent(const std::string& name);
    void makeBrokens();
    void updateAfterExplosion(float dt);

    bool isSlowMotion() const { return slowMotion; }

protected:
    GameStateEnemyDestroy() = default;

private:
    void slowMotionStep(float dt);
    void followRobot(const SlowMotion& motion);
    bool robotAtRest();
    void endSlowMotion(const char* why);
    void showSilhouette();
    void explode();
    void finishMissingSteps(const char* why);
    engine::Point randomPointAroundRobot() const;
    B2BodyNode* addPiece(engine::Sprite* sprite, const engine::Point& at, float forceX, float forceY);

    GameScene* scene = nullptr;
    B2BodyNode* enemy = nullptr;
    bool slowMotion = false;
    engine::Node* effectNode = nullptr;
    engine::Sprite* whiteOverlay = nullptr;
    engine::Sprite* blackOverlay = nullptr;
    engine::Sprite* shapeSprite = nullptr;
    engine::Point layerPosition;
    engine::RefPtr<VaskelGameState> previousState;
    EnemyData* enemyData = nullptr;

    float interval = 1.0f / 60;  // of the step now scheduled
    float slowSeconds = 0;
    int restSteps = 0;
    bool endingSlowMotion = false;
    bool silhouetteShown = false;
    bool exploded = false;
};
