/*
 * Moves an object's count by one per retain or release and deletes the object at zero, so it must
 * be heap-allocated.
 */
#include "engine/core/Ref.h"

#include "engine/core/Assert.h"
#include "engine/core/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(referenceCount_ > 0, "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    ENGINE_ASSERT(referenceCount_ > 0, "release of a released object");
    if (referenceCount_ == 0) return;
    // The count already reads 0 while the destructor runs, which EventDispatcher::isAlive relies
    // on.
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace engine
