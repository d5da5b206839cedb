/*
 * Slides a picture in over a dimmed screen, waits for a touch, then shrinks it into the top left
 * corner and reports the step's end. The file name must be set before startUp, which builds the
 * visuals, installs the touch listener and runs the slide. The slide's last action sets
 * touchEnabled, and that flag lets a touch start leave, whose own last action raises the end.
 */
#include "ImageHelpSequenceChild.h"

#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

ImageHelpSequenceChild* ImageHelpSequenceChild::create() {
    auto* child = new ImageHelpSequenceChild();
    if (child->init()) {
        child->autorelease();
        return child;
    }
    child->release();
    return nullptr;
}

void ImageHelpSequenceChild::startUp() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* overlay = vask::makeOverlay(engine::Color3B::black());
    overlay->setOpacity(120);
    addChild(overlay);

    engine::Sprite* sprite = engine::Sprite::create(imgFileName);
    if (!sprite || sprite->getContentSize().width <= 0) {
        // Without a width the picture could never be fitted and the step would never settle.
        engine::logError("game", "help picture %s is missing or empty; the step ends at once",
                         imgFileName.c_str());
        // Raising the end right here would let a sequence with this single step finish, and remove
        // itself, before startSequence has added it to its parent.
        endOnNextFrame();
        return;
    }
    picture = sprite;
    picture->setAnchorPoint(engine::Point(0.5f, 1));
    // Scales by width alone, keeping the proportions: a picture 560 points wide gets 280 / 560 =
    // 0.5.
    picture->setScale(kShownWidth / picture->getContentSize().width);
    // With the anchor at the top edge, the picture starts one screen height above its resting
    // place, where its top meets the top of the screen.
    picture->setPosition(160, 2 * visible.height);
    addChild(picture);

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // A touch during the slide is claimed as well, but dismisses nothing.
        if (touchEnabled) leave();
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);

    picture->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f),
        engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Point(160, visible.height))),
        engine::CallFunc::create([this] { touchEnabled = true; })));
}

void ImageHelpSequenceChild::leave() {
    // Cleared first, so a further touch cannot start a second exit and raise the end twice.
    touchEnabled = false;
    dispatcher()->removeEventListener(touchListener.get());
    float h = engine::Director::getInstance()->getVisibleSize().height;
    picture->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 0),
                              engine::MoveTo::create(0.2f, engine::Point(20, h - 20))),
        engine::CallFunc::create([this] { raiseEnd(); })));
}
