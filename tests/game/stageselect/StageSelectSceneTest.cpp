/*
 * Drives stage select through the headless harness and checks what it shows, how it answers
 * touches and which screen follows. A test writes records and flags to the game data store, calls
 * enter(), then taps nodes found by tag or by position and reads back children, dialogs, log
 * messages and bridge lines. The fixture's `scene` pointer is the shared state: the helpers below
 * dereference it, so they work only once a screen has been entered. Where a test calls start(),
 * that comes before the flags and records, because start() makes a fresh store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AreaHolder.h"
#include "AreaIcon.h"
#include "GameScene.h"
#include "HaveMoldField.h"
#include "HaveStarField.h"
#include "LoadingScene.h"
#include "StageIcon.h"
#include "StageSelectFixture.h"
#include "TitleScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace stageselect_test {
namespace {

// Places measured from the top edge are written kV - n, so kV - 105 is y 463; places measured from
// the bottom, such as the area icons at y 80, are plain numbers.
constexpr float kV = 568;  // the visible height on a 320 x 568 frame
constexpr int kNoTag = -1;

// Gives false for a null node or one that is not a sprite, so callers can scan layers that mix
// sprites with labels and icons.
bool shows(engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite &&
           sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// An empty string stands for "no picture", so a wrong node fails the comparison instead of
// crashing the test.
std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    // With no slash in the path, find_last_of() gives npos, and npos + 1 wraps to 0, so the whole
    // path is returned.
    return path.substr(path.find_last_of('/') + 1);
}

// Asks the director each time, because a screen change replaces the running scene; a pointer kept
// from before a step may be out of date.
engine::Scene* running() {
    return engine::Director::getInstance()->getRunningScene();
}

class StageSelectSceneTest : public StageSelectTest {
protected:
    // Area2 opens with 3 stars in area1; these give 9.
    void openArea2() {
        // Five molds earn all three stars on each of these stages: 3 x 3 = 9. The records have to
        // be written before enter() for area2 to be open on the new screen.
        for (const char* id : {"area1/1", "area1/2", "area1/3"}) setRecord(id, 5);
    }
    // Counts every child of the layer, tagged or not, so a background that is still fading out
    // shows up here but not in a search by kBackgroundTag.
    std::vector<engine::Node*> backgrounds() { return scene->getBgLayer()->getChildren(); }
    // Gives null for an ID without an icon. Callers dereference the result directly, so the ID
    // must be in the loaded catalog.
    AreaIcon* iconOf(const std::string& id) {
        for (engine::Node* node : tagged(scene->getUiLayer(), StageSelectScene::kAreaIconTag)) {
            // The cast is unchecked and relies on kAreaIconTag being carried by AreaIcon nodes
            // alone, which the layer test below verifies for the UI layer.
            if (static_cast<AreaIcon*>(node)->getArea()->getID() == id) return static_cast<AreaIcon*>(node);
        }
        return nullptr;
    }
    // The places come in child order, which the grid tests expect to be the catalog's order; other
    // tests use just the count.
    std::vector<engine::Point> stageIconPlaces() {
        std::vector<engine::Point> places;
        for (engine::Node* icon : tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag)) {
            places.push_back(icon->getPosition());
        }
        return places;
    }
};

// The scene is created but not run, so the request list has to be complete when createScene()
// returns. Comparing the whole vector pins the order too: each picture comes directly before its
// frame list.
TEST_F(StageSelectSceneTest, ResourcesComeInPairsOfPictureAndFrameList) {
    engine::Scene* made = StageSelectScene::createScene();
    std::vector<std::string> keys;
    for (const ResourceRequestEachTag& entry :
         VaskelScene::layerOf<StageSelectScene>(made)->getResource()->getRequests()) {
        keys.push_back(entry.getKey());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"0:stage_select.png", "1:stage_select.plist", "0:stageicon.png",
                                              "1:stageicon.plist", "0:icon.png", "1:icon.plist", "0:btn.png",
                                              "1:btn.plist", "0:ui.png", "1:ui.plist"}));
}

TEST_F(StageSelectSceneTest, LayersTagsAndPlacesWithTheFirstAreaShown) {
    setQuietFlags();
    enter();
    ASSERT_EQ(scene->getArea(), AreaHolder::getInstance()->getAreas().front());
    std::vector<engine::Node*> layers = scene->getChildren();
    // Guards the indexing below. More children than three are allowed, but the first three must be
    // background, frame and UI, in that order.
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(layers[0], scene->getBgLayer());
    EXPECT_EQ(layers[1], scene->getFrameLayer());
    EXPECT_EQ(layers[2], scene->getUiLayer());
    // With equal z orders, nothing but the child order checked above ranks the layers.
    for (engine::Node* layer : layers) EXPECT_EQ(layer->getLocalZOrder(), 0);

    ASSERT_EQ(backgrounds().size(), 1u);
    engine::Node* background = backgrounds()[0];
    EXPECT_EQ(background->getTag(), StageSelectScene::kBackgroundTag);
    EXPECT_EQ(pictureOf(background), "bg_area1.png");
    EXPECT_EQ(background->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(background->getPosition(), engine::Point(0, 0));

    std::vector<engine::Node*> frame = scene->getFrameLayer()->getChildren();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_TRUE(shows(frame[0], "stage_area_bg.png"));
    EXPECT_EQ(frame[0]->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(frame[0]->getPosition(), engine::Point(0, 0));
    EXPECT_TRUE(shows(frame[1], "bg_area_info.png"));
    EXPECT_EQ(frame[1]->getAnchorPoint(), engine::Point(0.5f, 1));
    // The anchor is the middle of the top edge, so the panel is centred on the 320 point width (x
    // 160) and its upper edge lies 5 points below the top of the screen.
    EXPECT_EQ(frame[1]->getPosition(), engine::Point(160, kV - 5));
    EXPECT_TRUE(shows(frame[2], "stageicon_area1.png"));
    EXPECT_EQ(frame[2]->getTag(), StageSelectScene::kTitlePictureTag);
    EXPECT_EQ(frame[2]->getPosition(), engine::Point(37, kV - 42));
    EXPECT_FLOAT_EQ(frame[2]->getScale(), 0.7f);
    EXPECT_EQ(frame[0]->getTag(), kNoTag);
    EXPECT_EQ(frame[1]->getTag(), kNoTag);

    // Area icons along the bottom: the shown one selected, the closed ones locked.
    std::vector<engine::Node*> icons = tagged(scene->getUiLayer(), StageSelectScene::kAreaIconTag);
    ASSERT_EQ(icons.size(), 4u);
    for (size_t i = 0; i < icons.size(); ++i) {
        auto* icon = dynamic_cast<AreaIcon*>(icons[i]);
        ASSERT_NE(icon, nullptr);
        // The centres are 65 points apart, starting at 33: 33, 98, 163 and 228.
        EXPECT_EQ(icon->getPosition(), engine::Point(33 + 65.0f * i, 80));
        EXPECT_EQ(icon->getArea(), AreaHolder::getInstance()->getAreas()[i]);
        EXPECT_EQ(icon->getSelected(), i == 0);
        // No record has been written, so there are no stars and every area but the first is
        // locked.
        EXPECT_EQ(icon->getChildByTag(AreaIcon::kLockTag) != nullptr, i != 0);
    }

    engine::Node* ui = scene->getUiLayer();
    engine::Node* star = nullptr;
    engine::Node* returnButton = nullptr;
    // These two sprites carry no tag, so they are found by the frame they display.
    for (engine::Node* child : ui->getChildren()) {
        if (shows(child, "icon_star_s.png")) star = child;
        if (shows(child, "btn_return.png")) returnButton = child;
    }
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPosition(), engine::Point(228, kV - 43));
    ASSERT_NE(returnButton, nullptr);
    EXPECT_EQ(returnButton->getPosition(), engine::Point(18, kV - 18));
    engine::BitmapLabel* info = scene->getStarInfoLabel();
    // The label counts stars within the shown area: nine stages with three stars each give 27.
    EXPECT_EQ(info->getString(), "0/27");
    EXPECT_EQ(info->getPosition(), engine::Point(243, kV - 45));
    EXPECT_EQ(info->getAnchorPoint(), engine::Point(0, 0.5f));
    EXPECT_FLOAT_EQ(info->getScale(), 0.6f);
    EXPECT_EQ(info->getFontFile(), "RM_32_WH_BK.fnt");
    EXPECT_EQ(scene->getMoldCounter()->getPosition(), engine::Point(175, kV - 5));
    EXPECT_FLOAT_EQ(scene->getMoldCounter()->getScale(), 0.7f);
    EXPECT_EQ(scene->getMoldCounter()->getLabel()->getString(), "0/50");
    EXPECT_EQ(scene->getStarCounter()->getPosition(), engine::Point(255, kV - 5));
    EXPECT_FLOAT_EQ(scene->getStarCounter()->getScale(), 0.7f);
    EXPECT_EQ(scene->getStarCounter()->getLabel()->getString(), "0");

    auto* name = dynamic_cast<engine::TextLabel*>(ui->getChildByTag(StageSelectScene::kAreaNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Meadow");
    EXPECT_EQ(name->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(name->getPosition(), engine::Point(70, kV - 30));
    EXPECT_EQ(name->getStyle().size, 14);
    EXPECT_EQ(name->getStyle().fontFile, "fonts/rounded-mplus-1c-black.ttf");

    // Every child is one of the tagged kinds or carries no tag.
    for (engine::Node* child : ui->getChildren()) {
        // The expected tag is worked out from the node's type, so an icon without its tag fails,
        // and so does any other child that borrows an icon tag. The static casts after tagged() in
        // these tests depend on this.
        bool areaIcon = dynamic_cast<AreaIcon*>(child) != nullptr;
        bool stageIcon = dynamic_cast<StageIcon*>(child) != nullptr;
        int expected = areaIcon        ? StageSelectScene::kAreaIconTag
                       : stageIcon     ? StageSelectScene::kStageIconTag
                       : child == name ? StageSelectScene::kAreaNameTag
                                       : kNoTag;
        EXPECT_EQ(child->getTag(), expected);
        EXPECT_EQ(child->getLocalZOrder(), 0);
    }
    EXPECT_TRUE(dialogs().empty());
}

// The grid fills row by row with four columns 70 points apart and rows 65 points apart. The ninth
// icon (index 8) falls in row 2, column 0: x 55, y 568 - 105 - 2 x 65 = 333, which is kV - 235.
TEST_F(StageSelectSceneTest, NineStagesGiveTwoFullRowsAndOneIcon) {
    setQuietFlags();
    enter();
    std::vector<engine::Point> expected;
    for (float y : {kV - 105, kV - 170}) {
        for (float x : {55, 125, 195, 265}) expected.emplace_back(x, y);
    }
    expected.emplace_back(55, kV - 235);
    EXPECT_EQ(stageIconPlaces(), expected);
    std::vector<engine::Node*> icons = tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag);
    for (size_t i = 0; i < icons.size(); ++i) {
        // Stage IDs count from 1, so icon 0 must hold area1/1. This ties the child order to the
        // catalog's order, which the place check alone would not show.
        EXPECT_EQ(static_cast<StageIcon*>(icons[i])->getStageData()->getID(),
                  "area1/" + std::to_string(i + 1));
    }
}

TEST_F(StageSelectSceneTest, TheCreatorsAreaIsShown) {
    setQuietFlags();
    openArea2();
    enter("area2");
    EXPECT_EQ(scene->getArea()->getID(), "area2");
    EXPECT_TRUE(iconOf("area2")->getSelected());
    EXPECT_FALSE(iconOf("area1")->getSelected());
    EXPECT_EQ(pictureOf(backgrounds()[0]), "bg_area2.png");
    EXPECT_EQ(stageIconPlaces().size(), 3u);
    // The two numbers have different scopes: this label counts the shown area, 0 of 3 stages x 3
    // stars, while the star counter below totals all areas and shows the 9 earned in area1.
    EXPECT_EQ(scene->getStarInfoLabel()->getString(), "0/9");
    EXPECT_EQ(scene->getStarCounter()->getLabel()->getString(), "9");
}

TEST_F(StageSelectSceneTest, SwitchingAreasCrossFadesAndLeavesOneBackground) {
    setQuietFlags();
    openArea2();
    enter();
    tapAreaIcon("area2");
    ASSERT_EQ(scene->getArea()->getID(), "area2");
    // Right after the tap both pictures are children of the layer: the old one fading out and the
    // new one fading in.
    ASSERT_EQ(backgrounds().size(), 2u);
    // Finds the new picture because the outgoing one has already given up the tag, as the count of
    // one tagged node below confirms.
    engine::Node* incoming = scene->getBgLayer()->getChildByTag(StageSelectScene::kBackgroundTag);
    EXPECT_EQ(pictureOf(incoming), "bg_area2.png");
    EXPECT_LT(incoming->getOpacity(), 255);
    EXPECT_EQ(tagged(scene->getBgLayer(), StageSelectScene::kBackgroundTag).size(), 1u);
    EXPECT_EQ(stageIconPlaces().size(), 3u);
    // Still three children, so the title picture was replaced and not added on top of the old one.
    EXPECT_EQ(scene->getFrameLayer()->getChildrenCount(), 3u);
    EXPECT_TRUE(shows(scene->getFrameLayer()->getChildByTag(StageSelectScene::kTitlePictureTag),
                      "stageicon_area2.png"));
    EXPECT_EQ(tagged(scene->getUiLayer(), StageSelectScene::kAreaNameTag).size(), 1u);
    EXPECT_TRUE(iconOf("area2")->getSelected());
    EXPECT_FALSE(iconOf("area1")->getSelected());
    harness().step(18);  // 0.3 s from the switch
    ASSERT_EQ(backgrounds().size(), 1u);
    // Compares pointers: the node that faded in has to be the one that stays, not a third
    // background made at the end.
    EXPECT_EQ(backgrounds()[0], incoming);
    EXPECT_EQ(incoming->getOpacity(), 255);
}

// Each switch starts while earlier fades are still running, so several outgoing pictures can
// overlap. Every one of them has to be removed by its own fade, and only the latest may hold the
// tag.
TEST_F(StageSelectSceneTest, ThreeQuickSwitchesStillLeaveOneBackground) {
    setQuietFlags();
    openArea2();
    enter();
    tapAreaIcon("area2");
    tapAreaIcon("area1");
    tapAreaIcon("area2");  // six frames: all within 0.3 s
    EXPECT_EQ(tagged(scene->getBgLayer(), StageSelectScene::kBackgroundTag).size(), 1u);
    // Counted from after the last tap, so the fades of all three switches have had their full 0.3
    // s.
    harness().step(18);
    ASSERT_EQ(backgrounds().size(), 1u);
    EXPECT_EQ(backgrounds()[0]->getTag(), StageSelectScene::kBackgroundTag);
    EXPECT_EQ(pictureOf(backgrounds()[0]), "bg_area2.png");
    EXPECT_EQ(backgrounds()[0]->getOpacity(), 255);
}

TEST_F(StageSelectSceneTest, TouchingTheShownAreaOnlyPlaysTheTouchAnimation) {
    setQuietFlags();
    enter();
    std::vector<engine::Node*> stagesBefore = tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag);
    tapAreaIcon("area1");
    EXPECT_EQ(backgrounds().size(), 1u);
    // Equal pointers show that the stage icons were kept and not rebuilt for the same area.
    EXPECT_EQ(tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag), stagesBefore);
    EXPECT_GT(iconOf("area1")->getNumberOfRunningActions(), 0u);
    // The touch animation changes the scale, so a value other than 1 shows that it is under way
    // and not merely queued.
    EXPECT_NE(iconOf("area1")->getScaleX(), 1.0f);
}

// One locked target in one language, with the dialog texts expected for it. The texts are compared
// whole, so spacing and punctuation count.
struct LockCase {
    engine::Language language;
    bool area;  // the locked area, else the locked stage area1/2
    const char* title;
    const char* content;
};

TEST_F(StageSelectSceneTest, LockedAreaOrStageExplainsWhatOpensIt) {
    const LockCase cases[] = {
        {engine::Language::English, true, "Locked", "You need 3stars in Meadow to play this area."},
        {engine::Language::Japanese, true, "ロック中", "はらっぱのスター3コでロック解除!"},
        {engine::Language::English, false, "Locked", "You need to clear1in this area."},
        {engine::Language::Japanese, false, "ロック中", "ステージ1クリアでロック解除！"},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(std::string(c.area ? "area " : "stage ") + c.content);
        // A fresh harness and store for each case, so the flags have to be set again and no case
        // inherits the dialog or progress of the one before.
        start(c.language);
        setQuietFlags();
        enter();
        std::vector<engine::Node*> stagesBefore =
            tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag);
        engine::Scene* shown = running();
        if (c.area) {
            tapAreaIcon("area2");
        } else {
            // Index 1 is area1/2, locked here because area1/1 has no record.
            tapNode(stagesBefore[1]);
        }
        ASSERT_EQ(dialogNames(), std::vector<std::string>{"lock_alert"});
        EXPECT_EQ(dialogs()[0]->getConfig().getTitle(), c.title);
        EXPECT_EQ(dialogs()[0]->getConfig().getContent(), c.content);
        // Nothing else changes.
        EXPECT_EQ(scene->getArea()->getID(), "area1");
        EXPECT_EQ(backgrounds().size(), 1u);
        EXPECT_EQ(tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag), stagesBefore);
        EXPECT_TRUE(iconOf("area1")->getSelected());
        EXPECT_FALSE(iconOf("area2")->getSelected());
        // A screen change asked for by a touch shows at the next step. Without this step the check
        // below would pass even if the touch had started one.
        harness().step();
        EXPECT_EQ(running(), shown);
        answer(dialogs()[0]);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(running(), shown);
    }
}

TEST_F(StageSelectSceneTest, CautionOpensOnceAndNeverOnTheFirstArea) {
    // Every prompt flag used in this test is set except flag_caution_dec_molds, so the caution is
    // the one prompt left to open.
    setFlag("flag_first_stageselect");
    for (const char* id : {"area2", "area3", "area4"})
        setFlag(std::string("flag_notify_unlock_area_prefix_") + id);
    openArea2();
    enter();
    EXPECT_TRUE(dialogs().empty());
    tapAreaIcon("area2");
    ASSERT_EQ(dialogNames(), std::vector<std::string>{"caution_dec_molds"});
    EXPECT_EQ(dialogs()[0]->getConfig().getTitle(), "Caution");
    EXPECT_EQ(dialogs()[0]->getConfig().getContent(), "Playing uses up molds");
    // Opening the dialog does not set the flag; answering it does.
    EXPECT_FALSE(GameData::getInstance()->getFlag("flag_caution_dec_molds"));
    answer(dialogs()[0]);
    EXPECT_TRUE(GameData::getInstance()->getFlag("flag_caution_dec_molds"));
    EXPECT_TRUE(dialogs().empty());
    // Leaves area2 and comes back, since touching the area already shown would not count as a new
    // visit.
    tapAreaIcon("area1");
    tapAreaIcon("area2");
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(StageSelectSceneTest, CautionOpensAtEntryOnAnotherArea) {
    setFlag("flag_first_stageselect");
    setFlag("flag_notify_unlock_area_prefix_area2");
    openArea2();
    enter("area2");
    // The list is compared whole, so any second prompt open next to the caution fails the test as
    // well.
    EXPECT_EQ(dialogNames(), std::vector<std::string>{"caution_dec_molds"});
}

TEST_F(StageSelectSceneTest, EmptyCatalogGivesTheShellAndAWayBack) {
    start(engine::Language::English, engine::Size(320, 568), "empty");
    setFlag("flag_first_stageselect");
    enter();
    EXPECT_TRUE(harness().log().contains("area_data.plist: no areas; stage select shows none"));
    // With no areas the current area is null, yet the counters and the return button must still be
    // built and work.
    EXPECT_EQ(scene->getArea(), nullptr);
    EXPECT_TRUE(backgrounds().empty());
    EXPECT_EQ(scene->getStarCounter()->getLabel()->getString(), "0");
    EXPECT_EQ(scene->getMoldCounter()->getLabel()->getString(), "0/50");
    EXPECT_TRUE(tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag).empty());
    // The centre of the return button. It acts when the touch goes down, so no end of touch is
    // sent. The first step then brings the loading scene and the second the title.
    harness().touchBegan(engine::Point(18, kV - 18));
    harness().step();
    EXPECT_NE(VaskelScene::layerOf<LoadingScene>(running()), nullptr);
    harness().step();
    EXPECT_NE(VaskelScene::layerOf<TitleScene>(running()), nullptr);
}

// The limits are reported but not enforced. Area icon 5 sits at x 33 + 4 x 65 = 293, while icon 6
// would be at 358, outside the 320 point width; it is created all the same.
TEST_F(StageSelectSceneTest, LayoutLimitsAreLoggedAndEverythingIsDrawn) {
    start(engine::Language::English, engine::Size(320, 568), "limits");
    setQuietFlags();
    enter();
    EXPECT_TRUE(
        harness().log().contains("stage select: 6 areas; the row shows 5 without leaving the screen"));
    EXPECT_TRUE(harness().log().contains(
        "stage select: area area1 has 17 stages; the grid holds 16 clear of the area icons"));
    EXPECT_TRUE(harness().log().contains(
        "stage select: stage area1/17 has 4 star conditions; an icon has room for 3"));
    EXPECT_EQ(tagged(scene->getUiLayer(), StageSelectScene::kAreaIconTag).size(), 6u);
    EXPECT_EQ(stageIconPlaces().size(), 17u);
    // Stage 17 has index 16, so it opens a fifth row: row 4, column 0, at y 568 - 105 - 260 = 203.
    EXPECT_EQ(stageIconPlaces().back(), engine::Point(55, kV - 105 - 4 * 65));
}

// Every message of the log after the first that equals `first`, in order.
std::vector<std::string> messagesAfter(engine::LogCapture& log, const std::string& first) {
    std::vector<std::string> messages = log.messages();
    auto found = std::find(messages.begin(), messages.end(), first);
    // The range starts at the match itself: element 0 is `first` and element 1 the message logged
    // right after it. With no match the list is empty.
    return found == messages.end() ? std::vector<std::string>{}
                                   : std::vector<std::string>(found, messages.end());
}

// Enters through LoadingScene::changeScreen() instead of enter(), so that this screen's resources
// are counted once by the loading scene and can be seen being handed over on the way out.
TEST_F(StageSelectSceneTest, OpenStageGoesToItsGameSceneThroughTheLoadingScene) {
    start(engine::Language::Japanese);
    setQuietFlags();
    harness().runScene(engine::Scene::create());
    engine::Scene* made = StageSelectScene::createScene();
    scene = VaskelScene::layerOf<StageSelectScene>(made);
    LoadingScene::changeScreen(nullptr, made);
    // Waits for the load to finish. The limit of five frames keeps a failed load from looping
    // forever; the assertion after it reports the failure.
    for (int frame = 0; frame < 5 && !scene->getUiLayer(); ++frame) harness().step();
    ASSERT_NE(scene->getUiLayer(), nullptr);
    harness().step(20);  // the fade in; touches wait for its end
    ASSERT_FALSE(engine::Director::getInstance()->isFading());
    ASSERT_TRUE(scene->getShowsIconAd());
    // Drops what the entry itself wrote. Its resource messages could otherwise match the searches
    // below and hide a missing request.
    harness().bridge().clear();
    harness().log().clear();

    // A copy, because the scene that owns the list is destroyed before the list is compared.
    std::vector<ResourceRequestEachTag> oldEntries = scene->getResource()->getRequests();
    engine::Node* first = tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag)[0];
    harness().touchBegan(worldOf(first));
    harness().step();
    ASSERT_NE(VaskelScene::layerOf<LoadingScene>(running()), nullptr);
    EXPECT_EQ(harness().bridge().lines(), std::vector<std::string>{"ADController.hideIcon()"});
    harness().step();  // the loading frame; this screen is gone after it
    // The layer no longer exists, so the fixture's pointer is cleared and not left dangling.
    scene = nullptr;

    auto* game = VaskelScene::layerOf<GameScene>(running());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStage(), AreaHolder::getInstance()->getStageByID("area1/1"));
    // The new list is the game scene's; the old one is this screen's.
    for (const ResourceRequestEachTag& entry : game->getResource()->getRequests()) {
        EXPECT_TRUE(harness().log().contains("resource:" + entry.getKey() + " request")) << entry.getKey();
    }
    for (const ResourceRequestEachTag& entry : oldEntries) {
        const char* kind = entry.type == ResourceType::Image ? "Image" : "SpriteFrame";
        std::vector<std::string> dump =
            messagesAfter(harness().log(), std::string("Resource:") + kind + " " + entry.name);
        // The reference counts are read from element 1, so both the heading and the line after it
        // must be there.
        ASSERT_GE(dump.size(), 2u) << entry.name;
        // What both screens use stays counted once; the rest is released.
        const std::vector<ResourceRequestEachTag>& next = game->getResource()->getRequests();
        bool shared = std::find(next.begin(), next.end(), entry) != next.end();
        // The message gives the count before and after the change. An entry in both lists goes
        // from 1 to 1, and one that only this screen used goes from 1 to 0.
        EXPECT_EQ(dump[1], shared ? "Ref 1=>1" : "Ref 1=>0") << entry.name;
    }
    // Still a single line: neither the loading frame nor the end of this screen hides the ad a
    // second time.
    EXPECT_EQ(harness().bridge().lines(), std::vector<std::string>{"ADController.hideIcon()"});
}

TEST_F(StageSelectSceneTest, ReturnButtonGoesToTheTitle) {
    start(engine::Language::Japanese);
    setQuietFlags();
    enter();
    harness().bridge().clear();
    harness().touchBegan(engine::Point(18, kV - 18));
    harness().step();
    ASSERT_NE(VaskelScene::layerOf<LoadingScene>(running()), nullptr);
    EXPECT_EQ(harness().bridge().lines(), std::vector<std::string>{"ADController.hideIcon()"});
    harness().step();
    EXPECT_NE(VaskelScene::layerOf<TitleScene>(running()), nullptr);
}

TEST_F(StageSelectSceneTest, HitSquaresSwallowInsideAndPassOnOutside) {
    setQuietFlags();
    enter();
    int beneath = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> below(engine::EventListenerTouchOneByOne::create());
    below->onTouchBegan = [&beneath](engine::Touch*, engine::Event*) {
        ++beneath;
        return true;
    };
    // Priority 1 places this listener behind the screen's own, so it counts exactly the touches
    // that they let through.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below.get(), 1);
    // Just outside each square (half sides 20, 20 and 24): the touch passes on.
    for (engine::Point miss :
         {engine::Point(33 + 21, 80), engine::Point(18, kV - 18 - 21), engine::Point(125 + 25, kV - 105)}) {
        // The points are (54, 80), (18, 529) and (150, 463). Each is one point past its own square
        // and also clear of the neighbours: the area2 square starts at x 78 and the third stage's
        // at x 171.
        harness().tap(miss);
    }
    EXPECT_EQ(beneath, 3);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(iconOf("area1")->getNumberOfRunningActions(), 0u);
    // On the edge: taken and swallowed.
    harness().tap(engine::Point(33 + 20, 80 - 20));
    EXPECT_GT(iconOf("area1")->getNumberOfRunningActions(), 0u);
    // The corner at (149, 487): the edges belong to the square, so a distance of exactly 24 on
    // both axes still hits.
    harness().tap(engine::Point(125 + 24, kV - 105 + 24));  // the locked second stage
    EXPECT_EQ(dialogNames(), std::vector<std::string>{"lock_alert"});
    EXPECT_EQ(beneath, 3);
    // The callback holds a reference to the local `beneath`, so the listener must be gone before
    // this function returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(below.get());
}

}  // namespace
}  // namespace stageselect_test
