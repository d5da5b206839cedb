#pragma once
#include "VaskelGameState.h"

class GameScene;

// The tutorial pages of a tutorial stage. For now it hands over to aiming at once.
class GameStateTutorial : public VaskelGameState {
public:
    static GameStateTutorial* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;

protected:
    GameStateTutorial() = default;

private:
    GameScene* scene = nullptr;
};
