#pragma once
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen, from touch down to touch up. Locations are design points (origin bottom
// left, y up). The id is the platform's; ids of simultaneous touches differ, an id may be reused by a
// later touch, which then gets a new Touch object.
class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location);

    int getId() const { return id_; }
    Point getLocation() const { return location_; }
    // Where the touch was before its last move (its start location before it has moved).
    Point getPreviousLocation() const { return previousLocation_; }
    Point getStartLocation() const { return startLocation_; }
    // The last move, in design points.
    Point getDelta() const { return location_ - previousLocation_; }

    // The current location becomes the previous one.
    void moveTo(const Point& location);

private:
    Touch(int id, const Point& location);

    int id_;
    Point location_;
    Point previousLocation_;
    Point startLocation_;
};

}  // namespace engine
