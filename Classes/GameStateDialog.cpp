#include "GameStateDialog.h"

#include "GameScene.h"
#include "GameStateBeforeShoot.h"

GameStateDialog* GameStateDialog::create() {
    auto* state = new GameStateDialog();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateDialog::startUp() {
    auto* aiming = GameStateBeforeShoot::create();
    aiming->setScene(scene);
    scene->setState(aiming);
}
