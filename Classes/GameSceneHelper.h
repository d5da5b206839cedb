#pragma once
#include <box2d/b2_contact.h>
#include <box2d/b2_world_callbacks.h>

class B2BodyNode;
class GameScene;

// The rules of play that hold in every state of the stage screen: how the world advances, when the
// shot mold stops being the latest one, sticking, dying, the look of a hit and the hit stop. It keeps
// nothing of its own; everything lives in the scene. The contact rules run inside the world step and
// queue every change of bodies or joints on the scene's command stack.
//
// Units: metres, seconds, newton-seconds (Box2D's).
class GameSceneHelper {
public:
    static constexpr float kStep = 1.0f / 60;
    static constexpr int kIterations = 10;
    static constexpr double kPlayTimePerStep = 16;  // milliseconds
    static constexpr float kRemovalHeight = -1.0f;
    static constexpr float kHitImpulse = 0.05f;
    static constexpr float kHitStop = 0.03f;
    static constexpr float kRestingSpeed = 1.0f;
    static constexpr float kKnockOutHeight = 1.0f;

    virtual ~GameSceneHelper() = default;
    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    // One fixed step (dt is not used for it), then every sprite follows its body, bodies below the
    // play area are removed and the queued commands run; countTime adds 16 ms of play time.
    void updateNormal(float dt, bool countTime);
    // Swings the gun.
    void updateDirection(float dt);
    // Releases the latest mold once it rests or leaves upwards.
    void updateLatestMold();
    void effectContact(b2Contact* contact, const b2ContactImpulse* impulse);
    void stickMold(b2Contact* contact, const b2ContactImpulse* impulse);
    // A mold touching the spike bar dies.
    void moldAlive(b2Contact* contact, const b2ContactImpulse* impulse);
    void deadMold(B2BodyNode* mold);
    // Removes a mold, leaving its ghost.
    void destroyMold(B2BodyNode* mold);
    // Seconds of hit stop for this contact: kHitStop for a hard hit of the latest mold on a robot,
    // otherwise -1 (none).
    float calcHitStop(b2Contact* contact, const b2ContactImpulse* impulse);
    // The first robot, in body order, below the knock-out height; null when there is none.
    B2BodyNode* getEnemyWillDestroy();
    int getEnemyNum();

private:
    bool involvesLatestHardHit(b2Contact* contact, const b2ContactImpulse* impulse) const;
    void burstPieces();
    void showShockWave(b2Contact* contact);

    GameScene* scene = nullptr;
};
