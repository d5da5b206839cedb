#pragma once
#include "Resource.h"

// A sprite-frame atlas (property list): loading adds its frames to the engine's sprite-frame cache,
// unloading removes them.
class ResourceSpriteFrame : public Resource {
public:
    void load() override;
    void unload() override;
    void dump() const override;
};
