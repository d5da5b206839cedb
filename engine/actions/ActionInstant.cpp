#include "engine/actions/ActionInstant.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    // Set before acting: the action may stop itself (a removal with clean-up does).
    done_ = true;
    update(1);
}

Show* Show::create() {
    return autoreleased(new Show());
}

Show* Show::clone() const {
    return withTagOf(create());
}

void Show::update(float) {
    getTarget()->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

Hide* Hide::clone() const {
    return withTagOf(create());
}

void Hide::update(float) {
    getTarget()->setVisible(false);
}

Place* Place::create(const Point& position) {
    return autoreleased(new Place(position));
}

Place* Place::clone() const {
    return withTagOf(create(position_));
}

void Place::update(float) {
    getTarget()->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

RemoveSelf* RemoveSelf::clone() const {
    return withTagOf(create());
}

void RemoveSelf::update(float) {
    getTarget()->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const {
    return withTagOf(create(function_));
}

void CallFunc::update(float) {
    if (!function_) return;
    // The function may drop the last reference to this action (by stopping it); it must outlive the call.
    RefPtr<CallFunc> keepAlive(this);
    function_();
}

}  // namespace engine
