#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the target from its position at the start to an end point in a number of hops: each hop is
// a parabola that rises `height` points above the straight line and comes back to it. Zero hops
// move in a straight line.
class JumpAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpAction(float duration, float height, int jumps);
    float height() const { return height_; }
    int jumps() const { return jumps_; }
    virtual Point endFor(const Point& start) const = 0;

private:
    float height_;
    int jumps_;
    Point start_;
    Point end_;
};

// Jumps by an offset (points) from the position at the start; an offset of (0, 0) hops on the spot.
class JumpBy : public JumpAction {
public:
    static JumpBy* create(float duration, const Point& offset, float height, int jumps);
    JumpBy* clone() const override;

private:
    JumpBy(float duration, const Point& offset, float height, int jumps)
        : JumpAction(duration, height, jumps), offset_(offset) {}
    Point endFor(const Point& start) const override { return start + offset_; }

    Point offset_;
};

// Jumps to a position (points, in the parent's space); ends exactly there.
class JumpTo : public JumpAction {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    JumpTo* clone() const override;

private:
    JumpTo(float duration, const Point& position, float height, int jumps)
        : JumpAction(duration, height, jumps), position_(position) {}
    Point endFor(const Point&) const override { return position_; }

    Point position_;
};

}  // namespace engine
