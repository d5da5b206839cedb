#pragma once
#include "VaskelGameState.h"

class GameScene;

// The stage explanation panel. For now it hands over to aiming at once.
class GameStateExplain : public VaskelGameState {
public:
    static GameStateExplain* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;

protected:
    GameStateExplain() = default;

private:
    GameScene* scene = nullptr;
};
