/*
 * Shows story pages one at a time over a dimmed screen and raises the step's end after the last.
 * Control runs through one-shot callbacks: startUp pops in the scenery, startPage shows a page
 * with touches ignored, enableIntraction opens it to a touch, and goNext schedules either the next
 * page or the end. The page index and the interaction flag are the state these steps share.
 */
#include "StorySequenceChild.h"

#include "AnimationBuilder.h"
#include "BundleStringHolder.h"
#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace {

constexpr float kPopTime = 0.3f;
constexpr float kSettleTime = 0.6f;
constexpr float kPageGap = 0.3f;

}  // namespace

StorySequenceChild* StorySequenceChild::create() {
    auto* child = new StorySequenceChild();
    if (child->init()) {
        child->autorelease();
        return child;
    }
    child->release();
    return nullptr;
}

void StorySequenceChild::startUp() {
    // Checked before anything is built, because startPage reads the page at index 0 with no test
    // of its own.
    if (selifs.empty()) {
        engine::logError("game", "story step without pages; it ends at once");
        endOnNextFrame();
        return;
    }
    float h = engine::Director::getInstance()->getVisibleSize().height;
    overlay = vask::makeOverlay(engine::Color3B::black());
    overlay->setOpacity(120);
    addChild(overlay);

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    storyBg = vask::makeSprite("story_bg.png");
    storyBg->setPosition(160, h - 246);
    addChild(storyBg);
    addSpeaker(h);
    storyBg->setScale(0);
    storyBg->runAction(AnimationBuilder::pop(1.0f, kPopTime));
    // Replaces the 0.5 scale set in addSpeaker, so the label grows from nothing back to that size.
    speakerLabel->setScale(0);
    speakerLabel->runAction(AnimationBuilder::pop(0.5f, kPopTime));
    addTouchNext(h);

    scheduleOnce([this](float dt) { startAnimation(dt); }, kPopTime, "startAnimation");

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Returning true in both cases claims the touch, and with swallowing on, nodes below do
        // not react even while a page is still settling.
        if (interactionEnabled) goNext();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void StorySequenceChild::addSpeaker(float h) {
    speakerLabel = engine::BitmapLabel::create(BundleStringHolder::getInstance()->getString("mold_elder"),
                                               "RM_32_WH_BK.fnt");
    speakerLabel->setPosition(260, h - 360);
    speakerLabel->setScale(0.5f);
    addChild(speakerLabel);
}

void StorySequenceChild::addTouchNext(float h) {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kAnimationFile);
    touchNext = engine::Armature::create("ZorvelAnimations");
    // Without the armature the story still runs; setTouchNextVisible checks for null, so only the
    // hint is missing.
    if (!touchNext) return;
    touchNext->getAnimation()->play("touch_next");
    touchNext->setVisible(false);
    touchNext->setPosition(160, h - 360);
    addChild(touchNext);
}

void StorySequenceChild::setTouchNextVisible(bool visible) {
    if (touchNext) touchNext->setVisible(visible);
}

void StorySequenceChild::startAnimation(float) {
    scheduleOnce([this](float dt) { startPage(dt); }, 0, "startPage");
}

void StorySequenceChild::startPage(float) {
    setTouchNextVisible(false);
    interactionEnabled = false;
    float h = engine::Director::getInstance()->getVisibleSize().height;

    engine::TextStyle style;
    style.fontFile = "fonts/rounded-mplus-1c-black.ttf";
    style.size = 16;
    style.outline = 2;
    style.hAlign = engine::HAlign::Left;
    style.color = engine::Color3B::white();
    style.outlineColor = engine::Color3B::black();
    style.breakWithoutSpaces = true;
    style.width = 280;
    // The index is in range here: startUp rejects an empty list and goNext schedules a page only
    // while one is left.
    pageLabel = engine::TextLabel::create(vask::replace(selifs.at(pageIndex), "/", "\n"), style);
    pageLabel->setPosition(160, h - 213);
    pageLabel->setOpacity(0);
    // The three actions run together for 0.3 seconds: a fade in, a hop of 20 that lands where it
    // began, and a growth from zero to full scale.
    pageLabel->runAction(engine::Spawn::create(
        engine::FadeTo::create(kPopTime, 255), engine::JumpBy::create(kPopTime, engine::Point(0, 0), 20, 1),
        engine::Sequence::create(engine::ScaleTo::create(0, 0), engine::ScaleTo::create(kPopTime, 1.0f))));
    addChild(pageLabel);

    // 0.6 seconds outlasts the 0.3 second entrance, so a touch cannot turn a page that is still
    // moving.
    scheduleOnce([this](float dt) { enableIntraction(dt); }, kSettleTime, "enableIntraction");
}

void StorySequenceChild::enableIntraction(float) {
    interactionEnabled = true;
    setTouchNextVisible(true);
}

void StorySequenceChild::goNext() {
    ++pageIndex;
    setTouchNextVisible(false);
    // Closed at once, so a second touch during the 0.3 second gap cannot advance the index again
    // and skip a page.
    interactionEnabled = false;
    if (pageLabel) {
        pageLabel->removeFromParent();
        // The parent held the label, so the pointer is cleared before it can be used again.
        pageLabel = nullptr;
    }
    // With three pages, the touch on the last one raises the index from 2 to 3, which equals the
    // size and ends the story.
    if (pageIndex < selifs.size()) {
        scheduleOnce([this](float dt) { startPage(dt); }, kPageGap, "startPage");
    } else {
        scheduleOnce([this](float dt) { endAnimation(dt); }, 0, "endAnimation");
    }
}

void StorySequenceChild::endAnimation(float) {
    interactionEnabled = false;
    raiseEnd();
}
