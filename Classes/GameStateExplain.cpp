#include "GameStateExplain.h"

#include "GameScene.h"
#include "GameStateBeforeShoot.h"

GameStateExplain* GameStateExplain::create() {
    auto* state = new GameStateExplain();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateExplain::startUp() {
    auto* aiming = GameStateBeforeShoot::create();
    aiming->setScene(scene);
    scene->setState(aiming);
}
