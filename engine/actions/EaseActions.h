#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action on a different time curve: the inner action sees ease(t) for the ease's progress t.
// Same duration as the inner action; every curve has ease(0) = 0 and ease(1) = 1.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve, for progress t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);
    // For `create`: reports a null inner action.
    static bool validInner(const ActionInterval* inner);
    ActionInterval* inner() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

// A curve shaped by a rate above 0 (a rate of 1 is linear; others are reported and taken as 1).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    EaseRateAction(ActionInterval* inner, float rate);

private:
    float rate_;
};

// Starts slowly: t^rate.
class EaseIn : public EaseRateAction {
public:
    // Null when `inner` is null (reported); so for every ease below.
    static EaseIn* create(ActionInterval* inner, float rate);
    EaseIn* clone() const override;
    float ease(float t) const override;

private:
    using EaseRateAction::EaseRateAction;
};

// Ends slowly: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    EaseOut* clone() const override;
    float ease(float t) const override;

private:
    using EaseRateAction::EaseRateAction;
};

// Starts and ends slowly: the first half is an ease-in, the second its mirror image; 0.5 at t = 0.5.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    EaseInOut* clone() const override;
    float ease(float t) const override;

private:
    using EaseRateAction::EaseRateAction;
};

// Overshoots the end by about 10 % and settles back on it (the usual back curve, overshoot 1.70158).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    EaseBackOut* clone() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Starts slowly: t^3.
class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create(ActionInterval* inner);
    EaseCubicActionIn* clone() const override;
    float ease(float t) const override { return t * t * t; }

private:
    using ActionEase::ActionEase;
};

}  // namespace engine
