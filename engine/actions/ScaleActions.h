#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's x and y scale together from their values at the start to end values.
class ScaleAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    struct Factors {
        float x;
        float y;
    };

    ScaleAction(float duration, Factors factors) : ActionInterval(duration), factors_(factors) {}
    const Factors& factors() const { return factors_; }
    virtual Factors endFor(const Factors& start) const = 0;

private:
    Factors factors_;  // the end scales (ScaleTo) or the multipliers (ScaleBy)
    Factors start_{1, 1};
    Factors end_{1, 1};
};

// Scales to (x, y), or to one scale on both axes; ends exactly there.
class ScaleTo : public ScaleAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;

private:
    using ScaleAction::ScaleAction;
    Factors endFor(const Factors&) const override { return factors(); }
};

// Multiplies the scales at the start by (x, y), or both by one factor.
class ScaleBy : public ScaleAction {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;

private:
    using ScaleAction::ScaleAction;
    Factors endFor(const Factors& start) const override {
        return {start.x * factors().x, start.y * factors().y};
    }
};

}  // namespace engine
