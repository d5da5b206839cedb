/*
 * Manages one counted pointer per handle: copies add a reference, while moves pass theirs on
 * without touching the count.
 */
#pragma once
#include <cstddef>
#include <utility>

namespace engine {

// Owning handle to a reference-counted engine object: retains on acquire, releases on drop.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference and does not take over the creator's: wrapping a new object raises its
    // count from 1 to 2, and the creator's share must still be dropped by release or autorelease.
    RefPtr(T* object) : object_(object) { retainObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : object_(other.get()) {
        retainObject();
    }
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        // Without this check a self-move would release the object and leave the handle empty.
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        // Retain first: the new object may be owned only through the old one.
        if (object) object->retain();
        // The handle already holds the new pointer when the old object is released, so a
        // destructor that comes back to this handle does not find the dying object.
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    void retainObject() {
        if (object_) object_->retain();
    }
    void releaseObject() {
        if (object_) std::exchange(object_, nullptr)->release();
    }

    T* object_ = nullptr;
};

}  // namespace engine
