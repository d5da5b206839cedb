#pragma once
#include "Resource.h"

// A texture file. The engine loads textures on first use and the loading scene purges unused ones,
// so loading and unloading do nothing here.
class ResourceImage : public Resource {
public:
    void dump() const override;
};
