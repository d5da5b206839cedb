#pragma once
#include <cstdint>
#include <string>

#include <SDL.h>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

// Pixel layouts a render texture can be made with.
enum class PixelFormat { RGBA8888, RGB888 };

// A picture on the renderer. Decoded pictures survive a change of renderer: those made from pixels
// keep them; those read from a file (markReloadableFromFile) let their pixels go once they are on a
// renderer of the game's own and decode the file again should the renderer change. Render targets
// live only on the renderer. Sizes are in pixels unless they say points:
// points = pixels / the director's content scale factor (2 for "HD" content).
class Texture : public Ref {
public:
    // Takes ownership of `surface` (any format; converted to 32-bit RGBA). Null when it is null.
    static Texture* createWithSurface(SDL_Surface* surface, const std::string& path = "");
    // A picture decoded from a file's bytes (PNG, JPEG); null and a log line naming `path` when the
    // bytes are no picture.
    static Texture* createWithFileData(const std::string& path, const void* data, size_t size);
    // A texture drawn into (RenderTexture); null and a log line when the renderer refuses it.
    static Texture* createRenderTarget(int pixelsWide, int pixelsHigh, PixelFormat format);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    Size getContentSize() const;  // points
    // The file it was loaded from (full path), empty for made textures.
    const std::string& getPath() const { return path_; }
    bool isRenderTarget() const { return renderTarget_; }

    // Filtering when scaled: linear (default) or nearest (pixel art, tiled patterns without seams).
    void setFilter(TextureFilter filter);
    TextureFilter getFilter() const { return filter_; }
    void setAliasTexParameters() { setFilter(TextureFilter::Nearest); }
    void setAntiAliasTexParameters() { setFilter(TextureFilter::Linear); }

    // The SDL texture on the current renderer, uploaded on first use in each renderer generation;
    // null when it cannot be made (logged once per generation).
    SDL_Texture* getSdlTexture();

    // The picture is `getPath()`'s file as it stands, so the decoded pixels need not be held beside
    // the renderer's copy (the software fallback's excepted: the game's renderer comes after it).
    void markReloadableFromFile() { reloadableFromFile_ = true; }
    // Whether the decoded pixels are held in memory beside the renderer's copy.
    bool keepsPixels() const { return pixels_ != nullptr; }

private:
    Texture() = default;
    ~Texture() override;
    void destroySdlTexture();
    SDL_Texture* uploadPixels(SDL_Renderer* renderer);
    bool reloadPixels();

    std::string path_;
    SDL_Surface* pixels_ = nullptr;  // owned; null for render targets and uploaded file pictures
    bool reloadableFromFile_ = false;
    SDL_Texture* sdlTexture_ = nullptr;
    uint64_t generation_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool renderTarget_ = false;
    PixelFormat format_ = PixelFormat::RGBA8888;
    TextureFilter filter_ = TextureFilter::Linear;
};

}  // namespace engine
