#pragma once
#include <box2d/b2_contact.h>
#include <box2d/b2_world_callbacks.h>

#include "VaskelGameState.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"

class GameScene;

// A mold in flight: the world runs, a trail follows the mold, hard hits on robots freeze the world
// for a moment, and while the jet is allowed a touch opens it. The flight ends when the mold rests,
// leaves upwards, sticks or dies (the scene's latestMold is cleared), and in any case after
// kMaxFlightSteps world steps, so a mold carried by a moving part cannot hold up the next shot.
class GameStateShooting : public VaskelGameState {
public:
    static constexpr int kJetHintTag = 12345;
    static constexpr int kMaxFlightSteps = 600;  // 10 s of world steps
    static constexpr float kTrailInterval = 0.1f;

    static GameStateShooting* create();
    // The trail's countdown is shared by every flight of the process; tests start from 0.
    static void resetTrailCountdownForTesting();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }
    virtual bool getEnableAppendShoot() const { return enableAppendShoot; }
    virtual void setEnableAppendShoot(bool enable) { enableAppendShoot = enable; }

    // The jet may still be given: allowed for this flight and not forbidden by the stage.
    bool judgeEnableJet() const;
    void startUp() override;
    void endState() override;
    void update(float dt) override;
    void postSolve(b2Contact* contact, const b2ContactImpulse* impulse);

    float getHitStopTime() const { return hitStopTime; }

protected:
    GameStateShooting() = default;

private:
    bool openJet();
    void leaveTrail(float dt);

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    GameScene* scene = nullptr;
    bool enableAppendShoot = false;
    float hitStopTime = 0;  // seconds
    int flightSteps = 0;
};
