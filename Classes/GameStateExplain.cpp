/*
 * Shows the stage's briefing over the scene and waits for one of two buttons. startUp hangs
 * everything on a single panel, so endState clears the screen by removing that one node. The
 * stored record supplies the star count and, for a cleared stage, the best result. The start
 * button chooses the state that follows, while the back button leaves the stage. Header and
 * conditions are placed down from the top edge by the visible height; the record and the buttons
 * keep fixed heights above the bottom.
 */
#include "GameStateExplain.h"

#include <string>

#include "AreaData.h"
#include "BundleStringHolder.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateDialog.h"
#include "GameStateTutorial.h"
#include "StageData.h"
#include "StageUData.h"
#include "TimeField.h"
#include "UseMoldField.h"
#include "Vask.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {

constexpr const char* kFont = "fonts/rounded-mplus-1c-black.ttf";

// The anchor decides which point of the text lands on position: with x = 0 the text grows to the
// right, so longer strings keep their left edge.
engine::TextLabel* makeLabel(const std::string& text, float size, const engine::Point& anchor,
                             const engine::Point& position) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

engine::Sprite* makeSpriteAt(const std::string& frame, const engine::Point& position) {
    engine::Sprite* sprite = vask::makeSprite(frame);
    sprite->setPosition(position);
    return sprite;
}

}  // namespace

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
    float h = engine::Director::getInstance()->getVisibleSize().height;
    panel = vask::makeOverlay(engine::Color3B::black());
    panel->setOpacity(120);  // its children keep their own opacity: nothing cascades
    scene->dialogNode->addChild(panel);

    StageUData* record = GameData::getInstance()->getOrCreate(scene->getStage());
    addHeader(h);
    addConditions(h, record->getStarNum());
    // A stage not yet cleared has no best result to show, so the lower strip stays empty.
    if (record->isCleared()) addBestRecord();
    addButtons();
}

void GameStateExplain::addHeader(float h) {
    StageData* stage = scene->getStage();
    AreaData* area = stage->getArea();
    StageUData* record = GameData::getInstance()->getOrCreate(stage);

    engine::Sprite* header = makeSpriteAt("bg_area_info.png", engine::Point(160, h - 5));
    header->setAnchorPoint(engine::Point(0.5f, 1));
    panel->addChild(header);
    engine::Sprite* icon = makeSpriteAt("stageicon_" + area->getID() + ".png", engine::Point(37, h - 42));
    icon->setScale(0.7f);
    panel->addChild(icon);
    panel->addChild(makeLabel(area->getAreaName()->getString() + "-" + stage->getName(), 16,
                              engine::Point(0, 1), engine::Point(70, h - 30)));
    // The count is placed relative to the star: with h = 480 the star sits at (235, 442) and the
    // text starts at (255, 440). Moving starAt moves both.
    engine::Point starAt(235, h - 38);
    panel->addChild(makeSpriteAt("icon_star.png", starAt));
    panel->addChild(
        makeLabel(std::to_string(record->getStarNum()) + "/" + std::to_string(stage->numAllStar()), 16,
                  engine::Point(0, 0.5f), engine::Point(starAt.x + 20, starAt.y - 2)));
}

void GameStateExplain::addConditions(float h, int starsOwned) {
    StageData* stage = scene->getStage();
    engine::Sprite* background = makeSpriteAt("bg_se_rect.png", engine::Point(0, h - 105));
    background->setAnchorPoint(engine::Point(0, 1));
    panel->addChild(background);
    engine::TextLabel* heading = makeLabel(BundleStringHolder::getInstance()->getString("star_condition"), 16,
                                           engine::Point(0, 0.5f), engine::Point(8, h - 105));
    heading->setTextColor(engine::Color3B{255, 255, 0});
    panel->addChild(heading);
    // Top to bottom without limit: a stage with many conditions runs further down.
    for (int i = 0; i < stage->getConditionNum(); ++i) {
        // With h = 480 the rows lie at 330, 280, 230 and so on, 50 apart.
        float y = h - 150 - 50 * i;
        // Stars are lit from the top by count: with 2 owned, rows 0 and 1 are lit and the rest are
        // not. The record's number alone decides this; no condition is checked here.
        panel->addChild(
            makeSpriteAt(i < starsOwned ? "clear_star.png" : "unclear_star.png", engine::Point(40, y)));
        panel->addChild(makeLabel(stage->getConditonStr(i).getString(), 14, engine::Point(0, 0.5f),
                                  engine::Point(90, y)));
    }
}

void GameStateExplain::addBestRecord() {
    StageUData* record = GameData::getInstance()->getOrCreate(scene->getStage());
    engine::Sprite* background = makeSpriteAt("bg_new_record.png", engine::Point(0, 110));
    // Hung by its top left corner, so the strip reaches down from y = 110; the title is centred on
    // that upper edge and the two numbers follow at 90.
    background->setAnchorPoint(engine::Point(0, 1));
    panel->addChild(background);
    engine::Sprite* title = makeSpriteAt("text_best_record.png", engine::Point(20, 110));
    title->setAnchorPoint(engine::Point(0, 0.5f));
    panel->addChild(title);
    UseMoldField* molds = UseMoldField::create();
    molds->setNum(record->getMoldNum());
    molds->setPosition(10, 90);
    panel->addChild(molds);
    TimeField* time = TimeField::create();
    time->setTime(record->getTime());
    time->setPosition(110, 90);
    panel->addChild(time);
}

void GameStateExplain::addButtons() {
    VaskTextButton* start = VaskTextButton::create();
    start->setBGSprite(vask::makeSprite("btn_yellow.png"));
    start->setLabel(BundleStringHolder::getInstance()->getString("game_start"), "RM_32_WH_BK.fnt", 0.6f);
    start->setPosition(160, 170);
    start->setTouchFunc([this] { startGame(); });
    panel->addChild(start);

    VaskButton* back = VaskButton::create();
    back->setNormalSprite(vask::makeSprite("btn_back.png"));
    back->setPosition(30, 170);
    back->setTouchFunc([this] { endGame(); });
    panel->addChild(back);
}

// The order of the tests matters: a tutorial stage goes to the tutorial even when it also has a
// message. In each branch the new state gets its scene before setState, which comes last because
// it ends this state while the button's touch function is still running.
void GameStateExplain::startGame() {
    StageData* stage = scene->getStage();
    if (stage->getIsTutorial()) {
        GameStateTutorial* tutorial = GameStateTutorial::create();
        tutorial->setScene(scene);
        scene->setState(tutorial);
    } else if (stage->existMessage()) {
        // No type is set because a new GameStateDialog starts as FreeDlg, the kind that shows the
        // title and content given here; its OK then leads on to aiming.
        GameStateDialog* message = GameStateDialog::create();
        message->setScene(scene);
        message->setTitle("");
        message->setContent(stage->getMessage());
        scene->setState(message);
    } else {
        GameStateBeforeShoot* aiming = GameStateBeforeShoot::create();
        aiming->setScene(scene);
        scene->setState(aiming);
    }
}

void GameStateExplain::endGame() {
    scene->returnStageSelect();
}

void GameStateExplain::endState() {
    // panel is null before startUp and again after the first call, so a second call does nothing.
    if (!panel) return;
    // The start button's touch is still running inside the panel: it goes at the end of the frame.
    panel->retain();
    panel->autorelease();
    panel->removeFromParent();
    panel = nullptr;
}
