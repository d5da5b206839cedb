#pragma once
#include "Resource.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

// A texture file: loading takes it from the engine's texture cache (decoding it unless it is there
// already) and holds it until unloaded, so the loading scene's purge of unused textures keeps a
// picture the next screen requested, also one the screen being left showed.
class ResourceImage : public Resource {
public:
    void load() override;
    void unload() override;
    void dump() const override;

private:
    engine::RefPtr<engine::Texture> held;
};
