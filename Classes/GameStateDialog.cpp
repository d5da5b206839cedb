/*
 * Opens one of two dialogs, picked by the type set beforehand, and gives the stage back to aiming
 * once it is answered. Scene, type and texts have to be set before startUp, which reads them once.
 * The OK event, the more-games event and an unknown type all leave through returnGame, which puts
 * a fresh aiming state in the scene.
 */
#include "GameStateDialog.h"

#include "DlgBuilder.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "OfferWallScene.h"
#include "VaskDialog.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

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
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    VaskDialog* dialog = nullptr;
    std::string name;
    switch (type) {
        case MoldZero:
            name = "mold_zero";
            dialog = DlgBuilder::makeNoMoldsAtShoot(name);
            break;
        case FreeDlg:
            name = "free_dlg";
            dialog = DlgBuilder::makeAlert(name, title, content);
            break;
    }
    if (!dialog) {
        engine::logError("game", "assertion: dialog state of unknown type %d; back to aiming",
                         static_cast<int>(type));
        returnGame();
        return;
    }
    // Tied to this state, so it goes with it.
    dispatcher->addCustomEventListener(
        name + "/ok", [this](engine::EventCustom*) { returnGame(); }, this);
    // Registered without an owner, unlike the OK listener, so it stays until endState removes it
    // by name; left in place, it would call returnGame on a state that may be gone.
    if (type == MoldZero) {
        dispatcher->addCustomEventListener(kMoreGamesEvent, [this](engine::EventCustom*) {
            // The stage screen stays underneath, aiming, while the offer wall is shown.
            returnGame();
            engine::Director::getInstance()->pushScene(OfferWallScene::createScene());
        });
    }
    dialog->open(scene->dialogNode);
}

void GameStateDialog::returnGame() {
    GameStateBeforeShoot* aiming = GameStateBeforeShoot::create();
    aiming->setScene(scene);
    scene->setState(aiming);
}

void GameStateDialog::endState() {
    engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(kMoreGamesEvent);
}
