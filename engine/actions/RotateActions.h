#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target between two rotations (degrees, clockwise).
class RotateAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    struct Range {
        float from;
        float to;
    };

    explicit RotateAction(float duration) : ActionInterval(duration) {}
    virtual Range rangeFor(float start) const = 0;

private:
    Range range_{0, 0};
};

// Turns by an angle (degrees, clockwise; negative turns anticlockwise) from the rotation at the start.
class RotateBy : public RotateAction {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;

private:
    RotateBy(float duration, float degrees) : RotateAction(duration), degrees_(degrees) {}
    Range rangeFor(float start) const override { return {start, start + degrees_}; }

    float degrees_;
};

// Turns to an angle (degrees, clockwise) the shortest way round, at most half a turn; exactly half a
// turn goes clockwise. The turn starts from the start rotation's equivalent nearest the target, so
// the target ends with exactly the given angle (a start of 350 and a target of 10 turn from -10 to 10).
class RotateTo : public RotateAction {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;

private:
    RotateTo(float duration, float degrees) : RotateAction(duration), degrees_(degrees) {}
    Range rangeFor(float start) const override;

    float degrees_;
};

}  // namespace engine
