#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds references handed over by `autorelease` until the director drains it after every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every held reference. Objects released here may autorelease others while they are
    // destroyed; those are released in the same drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine
