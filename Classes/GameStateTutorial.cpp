#include "GameStateTutorial.h"

#include "GameScene.h"
#include "GameStateBeforeShoot.h"

GameStateTutorial* GameStateTutorial::create() {
    auto* state = new GameStateTutorial();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateTutorial::startUp() {
    auto* aiming = GameStateBeforeShoot::create();
    aiming->setScene(scene);
    scene->setState(aiming);
}
