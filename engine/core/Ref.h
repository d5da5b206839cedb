#pragma once
#include <cstdint>

namespace engine {

// Intrusive reference count shared by every engine object. A new object starts with one reference
// owned by whoever made it; `create()` functions hand that reference to the release pool
// (autorelease), so the object lives until the end of the frame unless something retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when the last one goes.
    void release();
    // Hands one reference to the release pool, which drops it when it is next drained.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    uint32_t referenceCount_ = 1;
};

}  // namespace engine
