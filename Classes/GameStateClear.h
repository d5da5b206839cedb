#pragma once
#include "VaskelGameState.h"

class GameScene;

// The last state of a stage, once no robot is left. For now it only waits.
class GameStateClear : public VaskelGameState {
public:
    static GameStateClear* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

protected:
    GameStateClear() = default;

private:
    GameScene* scene = nullptr;
};
