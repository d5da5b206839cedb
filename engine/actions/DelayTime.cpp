/*
 * Creates autoreleased waits; a clone keeps duration and tag, not elapsed time.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return withTagOf(create(getDuration()));
}

}  // namespace engine
