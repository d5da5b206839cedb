/*
 * Keeps a touch's three positions, which all start equal, so the first delta is zero.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch::Touch(int id, const Point& location)
    : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}

Touch* Touch::create(int id, const Point& location) {
    return static_cast<Touch*>((new Touch(id, location))->autorelease());
}

void Touch::moveTo(const Point& location) {
    // Saved before the overwrite; the other order would make each delta zero.
    previousLocation_ = location_;
    location_ = location;
}

}  // namespace engine
