#pragma once
#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

// Textures by file, found through FileUtils' search paths and keyed by full path, so the same name
// in two search folders is two textures. The cache holds one reference to each texture; sprites,
// sprite frames and any other holder hold their own.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of `file`, loaded on first use. Null with a log line ("render: ...", naming the
    // file and the reason) when the file is missing or is no picture.
    Texture* addImage(const std::string& file);
    // The cached texture of `file` (name as given to addImage, or full path), or null.
    Texture* getTextureForKey(const std::string& file) const;

    // Drops every texture only the cache holds. A texture in use by a cached sprite frame, a live
    // node or any other holder stays.
    void removeUnusedTextures();
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
};

}  // namespace engine
