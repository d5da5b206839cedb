/*
 * Turns a touch on a node into a sound, an action and a callback. The first setTouchFunc registers
 * a listener tied to the button's place in the scene graph; each touch then goes through
 * onTouchBegan, which tests it against a hit area computed at that moment, so a moved button needs
 * no update here.
 */
#include "ButtonTouchHandler.h"

#include "AudioManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

ButtonTouchHandler::ButtonTouchHandler(engine::Node* owner, HitArea area)
    : button(owner), hitArea(std::move(area)) {}

ButtonTouchHandler::~ButtonTouchHandler() {
    // A change of scene may have removed every listener already; removing it again does nothing.
    if (touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
}

void ButtonTouchHandler::setTouchFunc(std::function<void()> func) {
    // Later calls only swap the function, so the handler never registers a second listener.
    if (!touchListener) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->setSwallowTouches(true);
        // The lambda holds a bare this, which is why the destructor has to remove the listener.
        touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            return onTouchBegan(touch->getLocation());
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touchListener.get(), button);
    }
    touchFunc = std::move(func);
}

bool ButtonTouchHandler::onTouchBegan(const engine::Point& location) {
    engine::Node* parent = button->getParent();
    if (!parent || !touchEnabled) return false;
    // The button's position is in its parent's space, so the parent does the conversion; without a
    // parent the touch is refused above.
    engine::Point worldPosition = parent->convertToWorldSpace(button->getPosition());
    if (!hitArea(worldPosition).containsPoint(location)) return false;
    if (!touchSound.empty()) AudioManager::getInstance()->playSE(touchSound);
    if (touchAction) button->runAction(touchAction->clone());
    // A copy: the function may also replace itself (setTouchFunc) while it runs.
    std::function<void()> func = touchFunc;
    if (func) func();
    return true;
}
