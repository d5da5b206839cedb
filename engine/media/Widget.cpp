/*
 * Turns touches into phase callbacks for a node with a rectangular hit area. Switching touch on
 * registers a listener whose handlers call back into the widget; a beginning touch is checked for
 * visibility and position, and the answer tells the dispatcher whether the widget claims it. The
 * callback is looked up at each phase, so it may be set before or after touch is switched on.
 */
#include "engine/media/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

Widget* Widget::create() {
    auto* widget = new Widget();
    if (widget->init()) return static_cast<Widget*>(widget->autorelease());
    widget->release();
    return nullptr;
}

void Widget::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (touchListener_) dispatcher->removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
        return;
    }
    // The game may have removed every listener since; register again then.
    if (touchListener_ && touchListener_->isRegistered()) return;
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    // Moves and ends are not hit-tested: a claimed touch that slides out of the box still reports
    // them. A callback that wants a release inside must call hitTest itself.
    touchListener_->onTouchMoved = [this](Touch*, Event*) { notify(WidgetTouchType::Moved); };
    touchListener_->onTouchEnded = [this](Touch*, Event*) { notify(WidgetTouchType::Ended); };
    touchListener_->onTouchCancelled = [this](Touch*, Event*) { notify(WidgetTouchType::Cancelled); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

bool Widget::isTouchEnabled() const {
    return touchListener_ && touchListener_->isRegistered();
}

bool Widget::hitTest(const Point& worldPoint) const {
    // The bounding box is in the parent's space, so the point must be too.
    Point inParent = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    return getBoundingBox().containsPoint(inParent);
}

bool Widget::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!isShownOnScreen() || !hitTest(touch->getLocation())) return false;
    notify(WidgetTouchType::Began);
    return true;
}

void Widget::notify(WidgetTouchType type) {
    if (!touchCallback_) return;
    WidgetTouchCallback callback = touchCallback_;  // the callback may replace itself
    callback(this, type);
}

}  // namespace engine
