#pragma once
#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: covers the visible area, placed by its lower-left corner,
// scaling and rotating about its centre.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
