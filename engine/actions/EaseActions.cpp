/*
 * Runs an inner action on a curved time scale. Each create checks the inner action and hands back
 * an autoreleased ease; start and stop are passed on to the inner action, and update gives it
 * ease(t) in place of t. The subclasses differ in the curve they supply.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// Keeps the stored rate above 0 even when execution goes on past the assert, because EaseOut
// divides by it. NaN fails the comparison too and becomes 1.
float checkedRate(float rate) {
    ENGINE_ASSERT(rate > 0, "actions: ease rate must be above 0; using 1");
    return rate > 0 ? rate : 1.0f;
}

}  // namespace

bool ActionEase::validInner(const ActionInterval* inner) {
    ENGINE_ASSERT(inner != nullptr, "actions: ease of a null action");
    return inner != nullptr;
}

// Reads the duration through inner straight away, so each create must call validInner before it
// constructs anything.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getExactDuration()), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

EaseRateAction::EaseRateAction(ActionInterval* inner, float rate)
    : ActionEase(inner), rate_(checkedRate(rate)) {}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return validInner(inner) ? autoreleased(new EaseIn(inner, rate)) : nullptr;
}

EaseIn* EaseIn::clone() const {
    // The inner action is cloned as well, so the copy does not share start values or progress with
    // this ease.
    return withTagOf(create(inner()->clone(), getRate()));
}

float EaseIn::ease(float t) const {
    return std::pow(t, getRate());
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return validInner(inner) ? autoreleased(new EaseOut(inner, rate)) : nullptr;
}

EaseOut* EaseOut::clone() const {
    return withTagOf(create(inner()->clone(), getRate()));
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 already gives 0.5.
    return std::pow(t, 1 / getRate());
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return validInner(inner) ? autoreleased(new EaseInOut(inner, rate)) : nullptr;
}

EaseInOut* EaseInOut::clone() const {
    return withTagOf(create(inner()->clone(), getRate()));
}

// With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
float EaseInOut::ease(float t) const {
    float doubled = t * 2;
    if (doubled < 1) return 0.5f * std::pow(doubled, getRate());
    return 1 - 0.5f * std::pow(2 - doubled, getRate());
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return validInner(inner) ? autoreleased(new EaseBackOut(inner)) : nullptr;
}

EaseBackOut* EaseBackOut::clone() const {
    return withTagOf(create(inner()->clone()));
}

float EaseBackOut::ease(float t) const {
    constexpr float kOvershoot = 1.70158f;
    // u^2 ((k + 1) u + k) + 1, arranged to give exactly 0 and 1 at the ends.
    float u = t - 1;
    // At t = 0.5 this is 0.25 * (-0.5 + 0.85079) + 1, about 1.088, so the inner action gets values
    // above 1 well before the end.
    return u * u * (u + kOvershoot * t) + 1;
}

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* inner) {
    return validInner(inner) ? autoreleased(new EaseCubicActionIn(inner)) : nullptr;
}

EaseCubicActionIn* EaseCubicActionIn::clone() const {
    return withTagOf(create(inner()->clone()));
}

}  // namespace engine
