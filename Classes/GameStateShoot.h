#pragma once
#include "VaskelGameState.h"

class GameScene;

// The instant of firing: the mold is made at the gun's muzzle, pushed off in `radian` and handed to
// the shooting state within startUp, which then charges it. It never sees a frame.
class GameStateShoot : public VaskelGameState {
public:
    static constexpr float kForce = 6.5f;

    static GameStateShoot* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }
    // Radians; 0 fires straight down.
    virtual float getRadian() const { return radian; }
    virtual void setRadian(float newRadian) { radian = newRadian; }

    void startUp() override;

protected:
    GameStateShoot() = default;

private:
    GameScene* scene = nullptr;
    float radian = 0;
};
