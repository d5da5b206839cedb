/*
 * Loads each picture once per full path and hands out raw pointers to the cached textures. A name
 * is resolved through FileUtils and looked up, and only on a miss is the file read and decoded, so
 * two names for one file share a texture. A failed load is not stored, so the next request tries
 * again. Entries stay until a remove method drops them; a caller that keeps a texture longer must
 * hold its own reference.
 */
#include "engine/render/TextureCache.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

}  // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        logError(kTag, "cannot load the texture %s: file not found", file.c_str());
        return nullptr;
    }
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second.get();
    std::string bytes;
    if (!FileUtils::readFile(path, bytes) || bytes.empty()) {
        logError(kTag, "cannot load the texture %s: the file %s is empty or unreadable", file.c_str(),
                 path.c_str());
        return nullptr;
    }
    Texture* texture = Texture::createWithFileData(path, bytes.data(), bytes.size());
    if (!texture) return nullptr;
    texture->markReloadableFromFile();
    // On the game's renderer at once, so that the decoded pixels go now, also for pictures that are
    // not drawn yet.
    RenderDevice& device = RenderDevice::getInstance();
    // Without a context the texture is still cached and returned; only this early step is skipped.
    if (device.findContext() && !device.isSoftwareFallback()) texture->getSdlTexture();
    textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto found = textures_.find(file);
    // Resolves the name as addImage does; the first lookup spares that work when the caller passes
    // a full path.
    if (found == textures_.end()) found = textures_.find(FileUtils::getInstance()->fullPathForFilename(file));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache's own reference is the only one left.
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    if (Texture* texture = getTextureForKey(file)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
