/*
 * Checks the dialogs that interrupt a stage: its message, the one for having no molds left, and an
 * unknown type. A dialog is reached either through play, by starting the stage or touching the
 * screen without molds, or directly through openDialog. The helpers then find it under the scene's
 * dialog node and tap its buttons by index. Each path has to end in the aiming state.
 */
#include <string>
#include <vector>

#include "GameStateBeforeShoot.h"
#include "GameStateDialog.h"
#include "GameStateExplain.h"
#include "OfferWallScene.h"
#include "StageData.h"
#include "StatesTest.h"
#include "VaskDialog.h"
#include "VaskTextButton.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace statestest {
namespace {

class DialogStateTest : public StatesTest {
protected:
    // The dialog the state opened in the scene's dialog node.
    VaskDialog* dialog() const {
        for (engine::Node* child : scene->dialogNode->getChildren())
            if (auto* found = dynamic_cast<VaskDialog*>(child)) return found;
        return nullptr;
    }
    // Needs an open dialog, since the result of dialog() is used without a null check.
    std::vector<engine::Node*> buttons() const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : dialog()->getContainer()->getChildren())
            if (dynamic_cast<VaskTextButton*>(child)) found.push_back(child);
        return found;
    }
    void tapButton(size_t index) {
        engine::Node* button = buttons().at(index);
        // A button's position is relative to its parent, while the tap needs world coordinates, so
        // the parent does the conversion.
        harness().tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    GameStateDialog* openDialog(GameStateDialog::DlgType type) {
        GameStateDialog* next = GameStateDialog::create();
        next->setScene(scene);
        // The type has to be set before the state becomes current, as entering the state chooses
        // the dialog by it.
        next->setType(type);
        scene->setState(next);
        harness().step(30);  // the dialog's opening animation
        return next;
    }
};

TEST_F(DialogStateTest, AStageMessageShowsWithoutTitleAndOkLeadsToAimingWithoutAShot) {
    boot();
    ASSERT_NE(openStage("area1-5"), nullptr);
    state<GameStateExplain>()->startGame();
    ASSERT_NE(state<GameStateDialog>(), nullptr);
    harness().step(30);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getConfig().getDlgName(), "free_dlg");
    EXPECT_EQ(dialog()->getConfig().getTitle(), "");
    EXPECT_EQ(dialog()->getConfig().getContent(), scene->getStage()->getMessage());
    ASSERT_EQ(buttons().size(), 1u);
    tapButton(0);
    EXPECT_NE(state<GameStateBeforeShoot>(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    // The tap that closed the dialog has also lifted its finger. These steps give a shot wrongly
    // caused by it time to be counted.
    harness().step(60);
    EXPECT_EQ(scene->shootMoldCount, 0);
}

// Closing the dialog does not refill the molds, so aiming again leads straight back to it. English
// offers the single OK button, where Japanese has a second one for more games.
TEST_F(DialogStateTest, NoMoldsInEnglishHasOnlyOkAndTheNextTouchOpensItAgain) {
    boot(engine::Language::English, 0);
    GameData::getInstance()->setFlag("flag_first_stageselect", true);
    ASSERT_NE(openStage("area1-4"), nullptr);
    state<GameStateExplain>()->startGame();
    harness().step(2);
    harness().tap(engine::Point(160, 300));  // no molds: the dialog
    ASSERT_NE(state<GameStateDialog>(), nullptr);
    harness().step(30);
    ASSERT_EQ(buttons().size(), 1u);
    EXPECT_EQ(dialog()->getConfig().getDlgName(), "mold_zero");
    tapButton(0);
    ASSERT_NE(state<GameStateBeforeShoot>(), nullptr);
    harness().step(2);
    harness().tap(engine::Point(160, 300));
    EXPECT_NE(state<GameStateDialog>(), nullptr);
}

TEST_F(DialogStateTest, MoreGamesPushesTheOfferWallAndPoppingItReturnsToAiming) {
    boot(engine::Language::Japanese, 0);
    GameData::getInstance()->setFlag("flag_first_stageselect", true);
    ASSERT_NE(openStage("area1-4"), nullptr);
    state<GameStateExplain>()->startGame();
    harness().step(2);
    // Kept for a comparison after the pop: the same stage layer must come back, not a newly built
    // one.
    GameScene* stageScreen = scene;
    openDialog(GameStateDialog::MoldZero);
    ASSERT_EQ(buttons().size(), 2u);
    tapButton(1);
    EXPECT_NE(state<GameStateBeforeShoot>(), nullptr);
    harness().step(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    EXPECT_NE(VaskelScene::layerOf<OfferWallScene>(running), nullptr);
    EXPECT_EQ(bridgeCalls("showOfferwall"), 1u);
    engine::Director::getInstance()->popScene();
    harness().step(2);
    EXPECT_EQ(VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene()),
              stageScreen);
    EXPECT_NE(state<GameStateBeforeShoot>(), nullptr);
}

TEST_F(DialogStateTest, AnUnknownTypeIsAnAssertionAndGoesToAiming) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    // 7 lies outside the named types. The assertion is logged without ending the program, and the
    // state falls back to aiming so that the player is not stuck without a dialog.
    openDialog(static_cast<GameStateDialog::DlgType>(7));
    EXPECT_NE(state<GameStateBeforeShoot>(), nullptr);
    EXPECT_TRUE(harness().log().contains("assertion: dialog state of unknown type 7; back to aiming"));
}

}  // namespace
}  // namespace statestest
