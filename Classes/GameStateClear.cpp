/*
 * Plays the result sequence over a cleared stage and stores the run if it beats the record.
 * startUp compares the run with the record and builds the panel hidden; then each step schedules
 * the next, through update1, update2 and update3 to the star part, the record part or straight to
 * the buttons. The comparisons are made once and kept, because the run can be stored at any moment
 * from then on. reflectData does the storing, from the buttons, from the background event or from
 * endState, whichever comes first.
 */
#include "GameStateClear.h"

#include <string>
#include <vector>

#include "AnimationBuilder.h"
#include "AreaData.h"
#include "BundleStringHolder.h"
#include "GameScene.h"
#include "GameSceneHelper.h"
#include "GoogleAnalyticsTracker.h"
#include "NativeService.h"
#include "ShareLink.h"
#include "StageData.h"
#include "Vask.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {

// Above the number fields (z 1) and the star part (z 2) in rootNode.
constexpr int kButtonZ = 1000;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

std::string localized(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

// For the panel parts that a later step moves into place and shows.
engine::Sprite* hiddenSprite(const std::string& frame, const engine::Point& anchor,
                             const engine::Point& position) {
    engine::Sprite* sprite = vask::makeSprite(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setVisible(false);
    return sprite;
}

}  // namespace

GameStateClear* GameStateClear::create() {
    auto* state = new GameStateClear();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

// Covers a state that goes without endState; endState sets the listener to null, so it is not
// removed twice.
GameStateClear::~GameStateClear() {
    if (touchListener) dispatcher()->removeEventListener(touchListener.get());
}

void GameStateClear::startUp() {
    StageData* stage = scene->getStage();
    // The run is copied out of the scene here, and the comparisons, the analytics, the storing and
    // the shared text all use this copy.
    result = std::make_unique<StageUData>(stage);
    result->setMoldNum(scene->shootMoldCount);
    result->setTime(scene->playTime);
    record = GameData::getInstance()->getOrCreate(stage);
    // Before anything can store the run.
    recordStarsAtClear = record->getStarNum();
    // Kept in fields, not asked again later: if the game goes to the background in mid-sequence,
    // the record takes over the run, and update3 could then skip the star or record part the
    // player has earned.
    updateStarAtClear = isUpdateStar();
    updateBestAtClear = isUpdateBest();

    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The panel's parts all hang below this one node, so endState clears the screen by removing
    // it.
    rootNode = engine::Node::create();
    scene->dialogNode->addChild(rootNode.get());
    addPanelSprites();
    addFields();
    addClearEffect();
    listen();

    // Counted from here: the overlay darkens at 2.0 s, the panel slides in at 2.5 s and the
    // numbers show at 3.0 s. Then the star or record part starts at 3.8 s or, with neither, the
    // buttons come at 3.2 s.
    scheduleOnce([this](float dt) { update1(dt); }, 2.0f, "update1");
    // Keeps the world running for those first two seconds, until update1 stops it.
    scheduleUpdate();
    sendAnalytics();
}

void GameStateClear::addPanelSprites() {
    float h = visibleSize.height;
    // Added first, so the parts that follow at the same z are drawn over it. It starts fully
    // transparent, and update1 fades it in.
    dimOverlay = vask::makeOverlay(engine::Color3B::black());
    dimOverlay->setOpacity(0);
    rootNode->addChild(dimOverlay);
    resultBg = hiddenSprite("bg_se_rect.png", engine::Point(0, 1), engine::Point(0, h - 140));
    rootNode->addChild(resultBg);
    newRecordBg = hiddenSprite("bg_new_record.png", engine::Point(0, 1), engine::Point(0, h - 100));
    rootNode->addChild(newRecordBg);
    newRecordText =
        hiddenSprite("text_new_record.png", engine::Point(0.5f, 0.5f), engine::Point(160, h - 140));
    rootNode->addChild(newRecordText);
}

// The values can be fixed this early, as the play time no longer counts during the clear. z 1
// keeps the numbers above the panel background at z 0.
void GameStateClear::addFields() {
    float h = visibleSize.height;
    useMoldField = UseMoldField::create();
    useMoldField->setNum(scene->shootMoldCount);
    useMoldField->setPosition(42, h - 223);
    useMoldField->setVisible(false);
    rootNode->addChild(useMoldField, 1);
    timeField = TimeField::create();
    timeField->setTime(scene->playTime);
    timeField->setPosition(160, h - 223);
    timeField->setVisible(false);
    rootNode->addChild(timeField, 1);
}

void GameStateClear::addClearEffect() {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("ZorvelAnimations.ExportJson");
    clearEffectNode = engine::Armature::create("ZorvelAnimations");
    // Without the animation the pointer stays null, update1 skips it, and the rest of the sequence
    // runs as usual.
    if (!clearEffectNode) return;
    clearEffectNode->setPosition(168, visibleSize.height - 80);
    clearEffectNode->setVisible(false);
    rootNode->addChild(clearEffectNode);
}

void GameStateClear::listen() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Claims each touch that reaches it and does nothing with it. As the listener swallows what it
    // claims, listeners behind it do not get the touch.
    setTouchBegan([] { return true; });
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    // The system may end a game in the background: the clear must not be lost with it.
    dispatcher()->addCustomEventListener(
        kEnterBackgroundEvent, [this](engine::EventCustom*) { reflectData(); }, this);
}

// Swaps what a touch does while the one listener stays registered. The handler's result tells
// whether the touch is claimed.
void GameStateClear::setTouchBegan(std::function<bool()> handler) {
    touchListener->onTouchBegan = [handler = std::move(handler)](engine::Touch*, engine::Event*) {
        return handler();
    };
}

// Has to run before the run is stored: the record still tells a first clear from a repeated one
// only as long as it is untouched. The mold count goes out as the event's value, and a better
// score sends a second event with the time.
void GameStateClear::sendAnalytics() {
    std::string id = scene->getStage()->getID();
    GoogleAnalyticsTracker::sendEvent(
        "PlayEvent", record->isCleared() ? "StageClearAgain" : "FirstStageClear", id, result->getMoldNum());
    if (updateBestAtClear)
        GoogleAnalyticsTracker::sendEvent("PlayEvent", "UpdateScore", id,
                                          static_cast<int>(result->getTime()));
}

// The step comes first, so updateLatestMold judges the mold by its new speed and height.
void GameStateClear::update(float dt) {
    // The world moves on and the gun swings, but the play time stands and contacts do nothing.
    GameSceneHelper* helper = scene->helper.get();
    helper->updateNormal(dt, false);
    helper->updateLatestMold();
    helper->updateDirection(dt);
}

void GameStateClear::update1(float) {
    // From here on the world and the gun stand still behind the panel.
    unscheduleUpdate();
    dimOverlay->setVisible(true);
    // 120 of 255 is a little under half opaque, so the stage stays visible behind the result.
    dimOverlay->runAction(engine::FadeTo::create(0.3f, 120));
    if (clearEffectNode) {
        clearEffectNode->setVisible(true);
        clearEffectNode->getAnimation()->play("clear_effect");
    }
    scheduleOnce([this](float dt) { update2(dt); }, 0.5f, "update2");
    particle = engine::ParticleSystem::create("clear_particle.plist");
    // The particles are decoration: if they cannot be loaded, the pointer is null and both this
    // step and update2 pass over them.
    if (particle) {
        particle->setPosition(160, visibleSize.height - 100);
        rootNode->addChild(particle);
    }
}

void GameStateClear::update2(float) {
    float h = visibleSize.height;
    // One play area's width (320) to the left, so the panel starts outside and slides in.
    resultBg->setPosition(-320, h - 140);
    resultBg->setVisible(true);
    resultBg->runAction(engine::MoveTo::create(0.3f, engine::Point(0, h - 140)));
    if (particle) particle->stopSystem();
    // The slide takes 0.3 s. Waiting 0.5 s means the numbers, which do not slide themselves,
    // appear on a panel that has come to rest.
    scheduleOnce([this](float dt) { update3(dt); }, 0.5f, "update3");
}

void GameStateClear::update3(float) {
    useMoldField->setVisible(true);
    timeField->setVisible(true);
    // The star part has precedence. When the run brings both new stars and a better score,
    // afterStar goes on to the record part, so neither is lost.
    if (updateStarAtClear) {
        scheduleOnce([this](float dt) { getStar(dt); }, 0.8f, "getStar");
    } else if (updateBestAtClear) {
        scheduleOnce([this](float dt) { newRecord(dt); }, 0.8f, "newRecord");
    } else {
        scheduleOnce([this](float dt) { displayBtn(dt); }, 0.2f, "displayBtn");
    }
}

// More stars than the record, not as many: 3 against 2 is an update, 2 against 2 is not.
bool GameStateClear::isUpdateStar() const {
    return record->getStarNum() < result->getStarNum();
}

bool GameStateClear::isUpdateBest() const {
    return record->isBetterScore(result.get());
}

// Nothing here moves on by itself: after the 0.6 s the sequence stands until the player taps.
void GameStateClear::getStar(float) {
    float w = visibleSize.width;
    float h = visibleSize.height;
    starNode = engine::Node::create();
    rootNode->addChild(starNode.get(), 2);

    // Timed parts run as actions on starNode's own nodes: a tap that removes it takes them along.
    if (engine::ParticleSystem* stars = engine::ParticleSystem::create("get_star.plist")) {
        stars->setPosition(w / 2, h / 2);
        stars->setScale(1.0f);
        starNode->addChild(stars);
        stars->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::CallFunc::create([stars] { stars->stopSystem(); })));
    }
    engine::Sprite* background = vask::makeSprite("bg_dlg_star_get.png");
    background->setPosition(w / 2, h - 200);
    // Grows from nothing to full size in 0.6 s. The condition texts and the tap handler wait the
    // same 0.6 s, so text appears, and a tap counts, only when the panel is full size.
    background->setScale(0);
    starNode->addChild(background);
    background->runAction(engine::EaseCubicActionIn::create(engine::ScaleTo::create(0.6f, 1.0f)));
    addStarConditions();

    scheduleOnce([this](float dt) { waitForTap(dt); }, 0.6f, "waitForTap");
}

void GameStateClear::addStarConditions() {
    StageData* stage = scene->getStage();
    float h = visibleSize.height;
    engine::Node* labelNode = engine::Node::create();
    labelNode->setVisible(false);
    starNode->addChild(labelNode);
    int line = 0;
    for (int i = 0; i < stage->getConditionNum(); ++i) {
        // Only the conditions met for the first time. With 1 star on record and 3 in this run, i =
        // 0 is skipped and i = 1 and 2 are shown. The star count kept from startUp is used, since
        // the record itself may have been updated by now.
        if (i >= result->getStarNum() || i < recordStarsAtClear) continue;
        engine::TextStyle style;
        style.fontFile = "fonts/rounded-mplus-1c-black.ttf";
        style.size = 14;
        style.hAlign = engine::HAlign::Left;
        style.color = engine::Color3B::black();
        engine::TextLabel* label = engine::TextLabel::create(stage->getConditonStr(i).getString(), style);
        label->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // line counts the labels shown, not the conditions, so skipped ones leave no gap: the
        // first is at h - 200, the second at h - 230.
        label->setPosition(160, h - 200 - 30 * line);
        labelNode->addChild(label);
        ++line;
    }
    labelNode->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), engine::Show::create()));
}

// Until this runs, taps are claimed but ignored, so an early one cannot skip the star panel while
// it is still growing.
void GameStateClear::waitForTap(float) {
    setTouchBegan([this] {
        // The first tap only: a second finger in the same frame finds the do-nothing handler.
        if (tapTaken) return true;
        tapTaken = true;
        setTouchBegan([] { return true; });
        scheduleOnce([this](float dt) { afterStar(dt); }, 0, "afterStar");
        starNode->removeFromParent();
        return true;
    });
}

// Touches go back to being claimed without effect, so that taps meant for the star panel do
// nothing to the parts that follow.
void GameStateClear::afterStar(float) {
    setTouchBegan([] { return true; });
    if (updateBestAtClear) {
        scheduleOnce([this](float dt) { newRecord(dt); }, 0, "newRecord");
    } else {
        scheduleOnce([this](float dt) { displayBtn(dt); }, 0, "displayBtn");
    }
}

// The banner slides in from the left while the text shrinks from three times its size to normal
// and fades in, all within 0.3 s.
void GameStateClear::newRecord(float) {
    float h = visibleSize.height;
    newRecordBg->setPosition(-320, h - 140);
    newRecordBg->setVisible(true);
    newRecordBg->runAction(
        engine::EaseIn::create(engine::MoveTo::create(0.3f, engine::Point(0, h - 140)), 3));
    newRecordText->setScale(3.0f);
    newRecordText->setOpacity(0);
    newRecordText->setVisible(true);
    newRecordText->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f), engine::FadeTo::create(0.3f, 255)));
    // With no delay, the buttons appear while the banner is still moving, and the player does not
    // have to wait for it.
    scheduleOnce([this](float dt) { displayBtn(dt); }, 0, "displayBtn");
}

// Last step of every path through the sequence. Until it has run, the panel offers no button for
// leaving.
void GameStateClear::displayBtn(float) {
    VaskTextButton* next = VaskTextButton::create();
    next->setBGSprite(vask::makeSprite("btn_yellow.png"));
    next->setLabel(localized("next"), "RM_32_WH_BK.fnt", 0.6f);
    next->setPosition(160, 180);
    next->setTouchFunc([this] {
        // Stored before leaving, so that nextStage makes its choice with this clear already in the
        // game data.
        reflectData();
        scene->nextStage();
    });
    rootNode->addChild(next, kButtonZ);

    VaskButton* back = VaskButton::create();
    back->setNormalSprite(vask::makeSprite("btn_back.png"));
    back->setPosition(30, 100);
    back->setTouchFunc([this] {
        reflectData();
        scene->returnStageSelect();
    });
    dimOverlay->addChild(back, kButtonZ);  // opaque: the overlay's opacity does not cascade

    VaskTextButton* shareButton = VaskTextButton::create();
    // The frame name itself comes from the localized strings, so each language can have its own
    // picture on the button. No label is set for it.
    shareButton->setBGSprite(vask::makeSprite(localized("share_twitter_btn")));
    shareButton->setPosition(160, 100);
    shareButton->runAction(AnimationBuilder::pop(1.0f, 0.3f));
    // Sharing neither stores the run nor leaves the panel, so it can be used more than once.
    shareButton->setTouchFunc([this] { share(); });
    rootNode->addChild(shareButton, kButtonZ);
}

// Several ways out of the clear lead here, often two in a row, such as a button and then endState.
// The flag is set before the comparison, so the run is weighed once, even when it turns out no
// better. Only a better run is copied and written out; a worse one leaves the record as it was.
void GameStateClear::reflectData() {
    if (reflected) return;
    reflected = true;
    if (!record->isBetterScore(result.get())) return;
    record->copyFrom(result.get());
    GameData::getInstance()->saveAll();
}

// Draws a picture of its own instead of capturing the screen: the play area plus a fresh time and
// mold count near the bottom edge, without the result panel and its buttons. The two fields are
// not added to the scene; they are only drawn into the texture.
void GameStateClear::share() {
    TimeField* time = TimeField::create();
    time->setTime(result->getTime());
    time->setPosition(160, 40);
    UseMoldField* molds = UseMoldField::create();
    molds->setNum(result->getMoldNum());
    molds->setPosition(10, 40);

    // Stays false when the texture cannot be made or the file cannot be written, and then the text
    // goes out alone.
    bool saved = false;
    engine::RenderTexture* picture = engine::RenderTexture::create(static_cast<int>(visibleSize.width),
                                                                   static_cast<int>(visibleSize.height));
    if (picture) {
        // White and fully opaque, for whatever the play area leaves uncovered.
        picture->beginWithClear(1, 1, 1, 1);
        // The play area goes first, so that the numbers are drawn over it.
        picture->visitNode(scene->gameLayer);
        picture->visitNode(time);
        picture->visitNode(molds);
        picture->end();
        saved = picture->saveToFile(kScreenshotFile);
    }
    std::string imagePath = engine::FileUtils::getInstance()->getWritablePath() + kScreenshotFile;
    std::string text = shareText(*result);
    // The call happens 0.01 s later, when this method has returned, so the lambda holds its own
    // copies of the text, the path and the flag.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                       engine::CallFunc::create([saved, text, imagePath] {
                                           // Without a fresh picture an earlier clear's would go out: the
                                           // text alone.
                                           if (saved) {
                                               NativeService::sendTweetWithImage(text, imagePath);
                                           } else {
                                               NativeService::sendTweet(text);
                                           }
                                       })));
}

// The localized text carries the placeholders, so a translation can put them in any order. With 3
// molds used, [USENUM] becomes 3. The link and the hash tag are appended after the replacements,
// the link behind a full-width space (U+3000).
std::string GameStateClear::shareText(const StageUData& run) {
    StageData* stage = run.getStage();
    std::string text = localized("share_clear");
    text = vask::replace(text, "[AREANAME]", stage->getArea()->getAreaName()->getString());
    text = vask::replace(text, "[STAGENAME]", stage->getName());
    text = vask::replace(text, "[USENUM]", std::to_string(run.getMoldNum()));
    text = vask::replace(text, "[TIME]", TimeField::formatTime(run.getTime()));
    return text + "\u3000" + kShareLink + " " + localized("tweet_hash_tag");
}

void GameStateClear::endState() {
    // A retry or the scene going ends the clear too: the run is kept.
    reflectData();
    // Needed when the clear ends within its first two seconds, before update1 has stopped the
    // updates.
    unscheduleUpdate();
    if (rootNode) rootNode->removeFromParent();
    if (touchListener) {
        dispatcher()->removeEventListener(touchListener.get());
        // Tells the destructor that the listener is already gone.
        touchListener = nullptr;
    }
}
