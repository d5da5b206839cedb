/*
 * Runs the stage select screen: it shows the areas and the chosen area's stages, and leads on to a
 * stage or back to the title. init just schedules updateFirst, which builds three layers from back
 * to front, fills them and shows an area. A touch on an open area icon leads to updateArea, which
 * redraws what depends on the area; a touch on a stage icon opens a lock alert or the game scene.
 * Dialogs answer through named custom events, and a count of open prompts decides when the icon
 * ads may return.
 */
#include "StageSelectScene.h"

#include <vector>

#include "ADController.h"
#include "AnimationBuilder.h"
#include "AreaHolder.h"
#include "AreaIcon.h"
#include "BundleStringHolder.h"
#include "DlgBuilder.h"
#include "GameScene.h"
#include "GoogleAnalyticsTracker.h"
#include "LoadingScene.h"
#include "NativeService.h"
#include "StageIcon.h"
#include "StoryHelper.h"
#include "TitleScene.h"
#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/core/Assert.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {

constexpr const char* kTag = "game";
// Serves twice: as the game data flag and as the name of the event that ends the first-visit
// story.
constexpr const char* kFirstVisitFlag = "flag_first_stageselect";
constexpr const char* kCautionFlag = "flag_caution_dec_molds";
constexpr const char* kReviewAcceptFlag = "flag_review_accept";
constexpr const char* kReviewTutorialFlag = "flag_review_clear_tutorial";
constexpr const char* kReviewArea3Flag = "flag_review_clear_area3";
// The area ID is appended, so each area has a flag of its own, such as
// "flag_notify_unlock_area_prefix_area2".
constexpr const char* kNoticeFlagPrefix = "flag_notify_unlock_area_prefix_";
// An answer event is the dialog's name, "/" and the button, so these strings must match the names
// given to DlgBuilder further down.
constexpr const char* kNoticeOk = "unlocked_area/ok";
constexpr const char* kReviewOk = "review_dlg/ok";
constexpr const char* kReviewCancel = "review_dlg/cancel";
constexpr const char* kCautionOk = "caution_dec_molds/ok";
constexpr const char* kFirstArea = "area1";

constexpr int kAreaIconSide = 40;
constexpr int kReturnSide = 40;
constexpr int kStageIconSide = 48;
constexpr int kGridColumns = 4;
constexpr int kNoTag = -1;  // what a node carries until a tag is set

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

std::string text(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

}  // namespace

StageSelectScene* StageSelectScene::create() {
    auto* scene = new StageSelectScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

engine::Scene* StageSelectScene::createScene() {
    return sceneWith(StageSelectScene::create());
}

StageSelectScene::~StageSelectScene() = default;

bool StageSelectScene::init() {
    if (!VaskelScene::init()) return false;
    area = nullptr;
    showsIconAd = false;
    // Nothing is drawn yet: the layers, labels and counters exist once updateFirst has run, so
    // methods that use them must not be called earlier.
    scheduleOnce([this](float dt) { updateFirst(dt); }, 0, "updateFirst");
    return true;
}

ResourceRequest* StageSelectScene::getResource() {
    // An atlas takes two requests, the image and the plist that cuts it into sprite frames.
    for (const char* atlas : {"stage_select", "stageicon", "icon", "btn", "ui"}) {
        resourceRequest->add(ResourceType::Image, std::string(atlas) + ".png");
        resourceRequest->add(ResourceType::SpriteFrame, std::string(atlas) + ".plist");
    }
    return resourceRequest.get();
}

// The order of the steps counts. Area icons and the star label must exist before updateArea, which
// marks the chosen icon and writes the label, and the notices must be queued before the first is
// opened.
void StageSelectScene::updateFirst(float) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
    // An area that is already set is kept; otherwise the first in the catalog is shown.
    if (!area && !areas.empty()) area = areas.front();
    bgLayer = engine::Node::create();
    addChild(bgLayer);
    frameLayer = engine::Layer::create();
    addChild(frameLayer);
    buildFrame(visible);
    showIconAds();
    uiLayer = engine::Node::create();
    addChild(uiLayer);
    addAreaIcons();
    addInfoAndCounters(visible);
    addReturnButton(visible);
    startFirstVisitStory();
    reportLayoutLimits();
    if (area) {
        updateArea(area);
    } else {
        // Without areas the player can still go back to the title.
        engine::logError("catalog", "%s: no areas; stage select shows none", AreaHolder::kFileName);
    }
    queueUnlockNotices();
    openNextUnlockNotice();
    GoogleAnalyticsTracker::sendAppView("stage_select");
}

void StageSelectScene::buildFrame(const engine::Size& visible) {
    // The area background shows through its middle.
    engine::Sprite* frame = vask::makeSprite("stage_area_bg.png");
    frame->setAnchorPoint(engine::Point(0, 0));
    frame->setPosition(0, 0);
    frameLayer->addChild(frame);
    engine::Sprite* info = vask::makeSprite("bg_area_info.png");
    info->setAnchorPoint(engine::Point(0.5f, 1));
    info->setPosition(160, visible.height - 5);
    frameLayer->addChild(info);
}

// Icon ads appear for Japanese devices once the first-visit story is done. showsIconAd remembers
// that they belong on this screen, so that closeAdHidingPrompt knows whether to bring them back.
void StageSelectScene::showIconAds() {
    if (!GameData::getInstance()->getFlag(kFirstVisitFlag)) return;
    if (engine::Device::getLanguage() != engine::Language::Japanese) return;
    ADController::showIcon();
    ADController::setIconAdY(kIconAdY);
    showsIconAd = true;
}

void StageSelectScene::addAreaIcons() {
    GameData* data = GameData::getInstance();
    std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
    for (size_t i = 0; i < areas.size(); ++i) {
        AreaIcon* icon = AreaIcon::create();
        // Icons stand 65 points apart: the first three at x 33, 98 and 163.
        icon->setPosition(33 + 65.0f * i, 80);
        icon->setArea(areas[i]);
        icon->setSelected(areas[i] == area);
        icon->setTag(kAreaIconTag);
        // The lock picture is set once here; a touch asks the game data again.
        icon->setLocked(!data->isAreaUnlock(areas[i]));
        uiLayer->addChild(icon);
        listenForTouches(icon, kAreaIconSide, [this](engine::Node* touched) { onAreaIconTouched(touched); });
    }
}

void StageSelectScene::addInfoAndCounters(const engine::Size& visible) {
    GameData* data = GameData::getInstance();
    engine::Sprite* star = vask::makeSprite("icon_star_s.png");
    star->setPosition(228, visible.height - 43);
    uiLayer->addChild(star);
    // Left empty here, since updateArea fills in the star text of the area shown.
    starInfoLabel = engine::BitmapLabel::create("", "RM_32_WH_BK.fnt", 0, engine::HAlign::Left);
    starInfoLabel->setAnchorPoint(engine::Point(0, 0.5f));
    starInfoLabel->setScale(0.6f);
    starInfoLabel->setPosition(star->getPositionX() + 15, star->getPositionY() - 2);
    uiLayer->addChild(starInfoLabel);
    moldCounter = HaveMoldField::create();
    moldCounter->setNum(data->getCurMolds());
    moldCounter->setPosition(175, visible.height - 5);
    moldCounter->setScale(0.7f);
    uiLayer->addChild(moldCounter);
    starCounter = HaveStarField::create();
    starCounter->setNum(data->getAllStars());
    starCounter->setPosition(255, visible.height - 5);
    starCounter->setScale(0.7f);
    uiLayer->addChild(starCounter);
}

void StageSelectScene::addReturnButton(const engine::Size& visible) {
    engine::Sprite* button = vask::makeSprite("btn_return.png");
    button->setPosition(18, visible.height - 18);
    uiLayer->addChild(button);
    listenForTouches(button, kReturnSide, [this](engine::Node*) { transitTitleScene(); });
}

// The flag is set when the story's end event arrives, not when the story starts, so a story cut
// short plays again on the next visit. The listener is added first so that it is in place before
// the story begins.
void StageSelectScene::startFirstVisitStory() {
    GameData* data = GameData::getInstance();
    if (data->getFlag(kFirstVisitFlag)) return;
    // The story's end event names its flag; the event comes once, so the listener may stay until
    // the scene goes.
    dispatcher()->addCustomEventListener(
        kFirstVisitFlag,
        [](engine::EventCustom*) { GameData::getInstance()->setFlag(kFirstVisitFlag, true); }, this);
    StoryHelper::startStory("first_stage_select", kFirstVisitFlag, 0, this, this);
}

// Reports content that outgrows the layout but drops nothing: areas, stages and stars beyond the
// limits are still drawn.
void StageSelectScene::reportLayoutLimits() const {
    std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
    if (areas.size() > kMaxAreas) {
        engine::logWarning(kTag, "stage select: %zu areas; the row shows %zu without leaving the screen",
                           areas.size(), kMaxAreas);
    }
    for (AreaData* each : areas) {
        std::vector<StageData*> stages = each->getStages();
        if (stages.size() > kMaxStagesPerArea) {
            engine::logWarning(
                kTag, "stage select: area %s has %zu stages; the grid holds %zu clear of the area icons",
                each->getID().c_str(), stages.size(), kMaxStagesPerArea);
        }
        for (StageData* stage : stages) {
            if (stage->getConditionNum() > kMaxStarConditions) {
                engine::logWarning(kTag,
                                   "stage select: stage %s has %d star conditions; an icon has room for %d",
                                   stage->getID().c_str(), stage->getConditionNum(), kMaxStarConditions);
            }
        }
    }
}

// Switches the screen to another area. Each helper first takes away or retires what it drew for
// the former area, so this can be called any number of times.
void StageSelectScene::updateArea(AreaData* shown) {
    if (!shown) {
        ENGINE_ASSERT(false, "StageSelectScene::updateArea: no area");
        return;
    }
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    area = shown;
    for (engine::Node* child : uiLayer->getChildren()) {
        // uiLayer also holds the counters, the button and the stage icons, so the tag is what
        // makes the cast to AreaIcon valid.
        if (child->getTag() != kAreaIconTag) continue;
        auto* icon = static_cast<AreaIcon*>(child);
        icon->setSelected(icon->getArea() == shown);
    }
    crossFadeBackground(shown);
    showTitlePicture(shown, visible);
    showAreaName(shown, visible);
    rebuildStageIcons(shown, visible);
    starInfoLabel->setString(GameData::getInstance()->getAreaStarInfo(shown));
    // The flag is set on the dialog's OK, so until then each switch to an area other than the
    // first opens the caution.
    if (shown->getID() != kFirstArea && !GameData::getInstance()->getFlag(kCautionFlag)) openCaution();
}

void StageSelectScene::crossFadeBackground(AreaData* shown) {
    // Looked up before the new background is added, because both use the same tag.
    engine::Node* old = bgLayer->getChildByTag(kBackgroundTag);
    engine::Sprite* background = vask::makeSpriteFromFile(shown->getBgName());
    background->setAnchorPoint(engine::Point(0, 0));
    background->setPosition(0, 0);
    bgLayer->addChild(background, 0, kBackgroundTag);
    if (!old) return;
    // Only the newest background carries the tag, so a switch during the fade replaces it and the
    // one fading out still leaves.
    old->setTag(kNoTag);
    // The new picture fades in over the old one, which stays opaque until the fade ends, so
    // nothing behind the two shows through.
    background->setOpacity(0);
    background->runAction(engine::FadeTo::create(kCrossFadeSeconds, 255));
    old->runAction(
        engine::Sequence::create(engine::DelayTime::create(kCrossFadeSeconds), engine::RemoveSelf::create()));
}

void StageSelectScene::showTitlePicture(AreaData* shown, const engine::Size& visible) {
    frameLayer->removeChildByTag(kTitlePictureTag);
    // The frame name comes from the area ID, so area2 needs a frame called "stageicon_area2.png".
    engine::Sprite* picture = vask::makeSprite("stageicon_" + shown->getID() + ".png");
    picture->setPosition(37, visible.height - 42);
    picture->setScale(0.7f);
    frameLayer->addChild(picture, 0, kTitlePictureTag);
}

void StageSelectScene::showAreaName(AreaData* shown, const engine::Size& visible) {
    uiLayer->removeChildByTag(kAreaNameTag);
    engine::TextStyle style;
    style.fontFile = "fonts/rounded-mplus-1c-black.ttf";
    style.size = 14;
    style.hAlign = engine::HAlign::Left;
    engine::TextLabel* name = engine::TextLabel::create(shown->getAreaName()->getString(), style);
    name->setAnchorPoint(engine::Point(0, 1));
    name->setPosition(70, visible.height - 30);
    uiLayer->addChild(name, 0, kAreaNameTag);
}

void StageSelectScene::rebuildStageIcons(AreaData* shown, const engine::Size& visible) {
    // Walks a snapshot, because removing a child changes the list being read; the references also
    // keep each icon alive during its turn.
    for (const engine::RefPtr<engine::Node>& child : uiLayer->getChildrenSnapshot()) {
        if (child->getTag() == kStageIconTag) child->removeFromParent();
    }
    GameData* data = GameData::getInstance();
    std::vector<StageData*> stages = shown->getStages();
    for (size_t i = 0; i < stages.size(); ++i) {
        StageIcon* icon = StageIcon::create();
        // getOrCreate supplies a record for a stage that has none yet, so the icon has one to draw
        // from.
        icon->setUData(data->getOrCreate(stages[i]));
        float column = static_cast<float>(i % kGridColumns);
        // The division is done on whole numbers before the cast: stage 5, counted from 0, falls in
        // column 1 and row 1, at x 125 and 170 points below the top.
        float row = static_cast<float>(i / kGridColumns);
        icon->setPosition(55 + column * 70, visible.height - 105 - row * 65);
        icon->setTag(kStageIconTag);
        uiLayer->addChild(icon);
        listenForTouches(icon, kStageIconSide,
                         [this](engine::Node* touched) { onStageIconTouched(touched); });
    }
}

// Calls onHit as soon as a touch begins inside a square of the given side at the node's position.
// The side is not scaled with the node, so a scaled icon keeps the same touch area.
void StageSelectScene::listenForTouches(engine::Node* node, int side,
                                        std::function<void(engine::Node*)> onHit) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node, side, onHit](engine::Touch* touch, engine::Event*) {
        // A node's position is relative to its parent, so without one there is no world point to
        // test and the touch is passed over.
        engine::Node* parent = node->getParent();
        if (!parent) return false;
        engine::Point world = parent->convertToWorldSpace(node->getPosition());
        if (!vask::getSquareFrompPt(world, side).containsPoint(touch->getLocation())) return false;
        onHit(node);
        // Returning true claims the touch, and as the listener swallows touches, those after it do
        // not see it.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// A locked area explains how to unlock it and leaves the present area on show.
void StageSelectScene::onAreaIconTouched(engine::Node* touched) {
    auto* icon = static_cast<AreaIcon*>(touched);
    AreaData* touchedArea = icon->getArea();
    if (!GameData::getInstance()->isAreaUnlock(touchedArea)) {
        openLockAlert(GameData::getInstance()->getAreaUnlockString(touchedArea));
        return;
    }
    icon->runAction(AnimationBuilder::touchButton());
    // A touch on the area already shown plays the button animation but rebuilds nothing.
    if (touchedArea != area) updateArea(touchedArea);
}

void StageSelectScene::onStageIconTouched(engine::Node* touched) {
    StageUData* record = static_cast<StageIcon*>(touched)->getStageData();
    if (record->isLocked()) {
        openLockAlert(record->getLockString());
        return;
    }
    transitGameScene(record->getStage());
}

void StageSelectScene::openLockAlert(const std::string& content) {
    DlgBuilder::makeAlert("lock_alert", text("stage_lock"), content)->open(this);
}

// The stage is given to the new scene before the change starts. Unlike StageLaunch::open, this
// does not load the body shapes itself.
void StageSelectScene::transitGameScene(StageData* stage) {
    beforeTransit();
    engine::Scene* next = GameScene::createScene();
    layerOf<GameScene>(next)->setStage(stage);
    LoadingScene::changeScreen(this, next);
}

void StageSelectScene::transitTitleScene() {
    beforeTransit();
    LoadingScene::changeScreen(this, TitleScene::createScene());
}

// Both ways out pass through here, so that the icon ads do not stay on over the next screen.
void StageSelectScene::beforeTransit() {
    ADController::hideIcon();
}

void StageSelectScene::openCaution() {
    VaskDialog* caution =
        DlgBuilder::makeAlert("caution_dec_molds", text("caution"), text("caution_dec_mold"));
    dispatcher()->addCustomEventListener(
        kCautionOk,
        [this](engine::EventCustom*) {
            // Removed on the answer, or a caution opened later would be answered by this listener
            // as well as its own.
            dispatcher()->removeCustomEventListeners(kCautionOk);
            GameData::getInstance()->setFlag(kCautionFlag, true);
            closeAdHidingPrompt();
        },
        this);
    caution->open(this);
    // Counted as an open prompt even when no ads are showing, because closeAdHidingPrompt takes
    // one off on the answer.
    openAdHidingPrompt(showsIconAd);
}

// Collects, in catalog order, the open areas the player has not been told about. The first area is
// left out and gets no notice.
void StageSelectScene::queueUnlockNotices() {
    GameData* data = GameData::getInstance();
    for (AreaData* each : AreaHolder::getInstance()->getAreas()) {
        if (each->getID() == kFirstArea || !data->isAreaUnlock(each)) continue;
        if (data->getFlag(kNoticeFlagPrefix + each->getID())) continue;
        pendingNotices.push_back(each);
    }
}

// Shows one notice at a time; answerUnlockNotice calls this again until the queue is empty. With
// area2 and area3 waiting, area3 appears after area2 is answered.
void StageSelectScene::openNextUnlockNotice() {
    if (pendingNotices.empty()) return;
    AreaData* notified = pendingNotices.front();
    pendingNotices.pop_front();
    VaskDialog* notice = DlgBuilder::makeUnlockArea("unlocked_area", notified);
    openAdHidingPrompt(true);
    dispatcher()->addCustomEventListener(
        kNoticeOk, [this, notified](engine::EventCustom*) { answerUnlockNotice(notified); }, this);
    notice->open(this);
}

// The review opens before this notice is closed, so the prompt count goes from 1 to 2 and back to
// 1 and the ads do not flash up between them.
void StageSelectScene::answerUnlockNotice(AreaData* answered) {
    openReviewAfter(answered);
    // Must come before the next notice is opened, since that one listens for the same event and
    // its listener would be removed too.
    dispatcher()->removeCustomEventListeners(kNoticeOk);
    GameData::getInstance()->setFlag(kNoticeFlagPrefix + answered->getID(), true);
    closeAdHidingPrompt();
    openNextUnlockNotice();
}

// Asks for a review after the notice of area2 or area4, once for each, and no more after the
// player has accepted.
void StageSelectScene::openReviewAfter(AreaData* answered) {
    GameData* data = GameData::getInstance();
    if (data->getFlag(kReviewAcceptFlag)) return;
    const std::string id = answered->getID();
    const char* flag = nullptr;
    if (id == "area2" && !data->getFlag(kReviewTutorialFlag)) flag = kReviewTutorialFlag;
    if (id == "area4" && !data->getFlag(kReviewArea3Flag)) flag = kReviewArea3Flag;
    if (!flag) return;
    VaskDialog* review = DlgBuilder::makeReview("review_dlg");
    dispatcher()->addCustomEventListener(
        kReviewOk, [this](engine::EventCustom*) { answerReview(true); }, this);
    dispatcher()->addCustomEventListener(
        kReviewCancel, [this](engine::EventCustom*) { answerReview(false); }, this);
    openAdHidingPrompt(true);
    review->open(this);
    // Set on opening: a review left unanswered is not asked for again.
    data->setFlag(flag, true);
}

// Either button ends the question, so both listeners go whichever was pressed. A refusal leaves
// the accept flag unset, so declining at area2 still allows the question at area4.
void StageSelectScene::answerReview(bool accepted) {
    dispatcher()->removeCustomEventListeners(kReviewOk);
    dispatcher()->removeCustomEventListeners(kReviewCancel);
    closeAdHidingPrompt();
    if (!accepted) return;
    GameData::getInstance()->setFlag(kReviewAcceptFlag, true);
    NativeService::navigateToReview();
}

// Raises the count for each prompt, even with hideAds false; every call needs one
// closeAdHidingPrompt to match it.
void StageSelectScene::openAdHidingPrompt(bool hideAds) {
    ++openAdHidingPrompts;
    if (hideAds) ADController::hideIcon();
}

void StageSelectScene::closeAdHidingPrompt() {
    // The count stops at 0, so an extra close cannot make it negative and upset the test below.
    if (openAdHidingPrompts > 0) --openAdHidingPrompts;
    // A notice still waiting opens right after this answer: the ads stay hidden for it.
    if (openAdHidingPrompts == 0 && pendingNotices.empty() && showsIconAd) ADController::showIcon();
}
