#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the target in a straight line from where it is at the start to an end point.
class MoveAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit MoveAction(float duration) : ActionInterval(duration) {}
    virtual Point endFor(const Point& start) const = 0;

private:
    Point start_;
    Point end_;
};

// Moves by an offset (points) from the position at the start.
class MoveBy : public MoveAction {
public:
    static MoveBy* create(float duration, const Point& offset);
    MoveBy* clone() const override;

private:
    MoveBy(float duration, const Point& offset) : MoveAction(duration), offset_(offset) {}
    Point endFor(const Point& start) const override { return start + offset_; }

    Point offset_;
};

// Moves to a position (points, in the parent's space); ends exactly there.
class MoveTo : public MoveAction {
public:
    static MoveTo* create(float duration, const Point& position);
    MoveTo* clone() const override;

private:
    MoveTo(float duration, const Point& position) : MoveAction(duration), position_(position) {}
    Point endFor(const Point&) const override { return position_; }

    Point position_;
};

}  // namespace engine
