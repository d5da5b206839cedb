#include "ResourceImage.h"

#include "engine/render/TextureCache.h"

void ResourceImage::load() {
    // A missing file is logged by the cache; the counts move on as if it had loaded.
    held = engine::TextureCache::getInstance()->addImage(getFileName());
}

void ResourceImage::unload() {
    held = nullptr;
}

void ResourceImage::dump() const {
    dumpAs("Image");
}
