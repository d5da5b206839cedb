#include "ResourceSpriteFrame.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"

void ResourceSpriteFrame::load() {
    engine::logDebug("game", "Load SpriteFrame: %s", getFileName().c_str());
    // A missing list is logged by the cache; the counts move on as if it had loaded.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(getFileName());
}

void ResourceSpriteFrame::unload() {
    engine::logDebug("game", "Unload SpriteFrame: %s", getFileName().c_str());
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(getFileName());
}

void ResourceSpriteFrame::dump() const {
    dumpAs("SpriteFrame");
}
