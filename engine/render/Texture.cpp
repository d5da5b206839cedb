/*
 * Keeps a picture as decoded pixels, as an SDL texture, or both, and makes the SDL texture when it
 * is first asked for. generation_ records the renderer generation that sdlTexture_ was made for;
 * getSdlTexture compares it with the device's and starts afresh when they differ. The pixel size
 * is set at creation and stays, so sizes can be answered when no pixels are held.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/PictureDecoding.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

Uint32 toSdl(PixelFormat format) {
    // SDL's RGB888 is a 32-bit layout with one byte unused, so such a target stores no alpha.
    return format == PixelFormat::RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

SDL_ScaleMode toSdl(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

}  // namespace

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return nullptr;
    std::string error;
    SDL_Surface* converted = toPictureFormat(surface, error);
    if (!converted) {
        logError(kTag, "cannot convert the picture %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    auto* texture = new Texture();
    texture->path_ = path;
    texture->pixels_ = converted;
    texture->pixelsWide_ = converted->w;
    texture->pixelsHigh_ = converted->h;
    return static_cast<Texture*>(texture->autorelease());
}

Texture* Texture::createWithFileData(const std::string& path, const void* data, size_t size) {
    std::string error;
    SDL_Surface* surface = decodePicture(data, size, error);
    if (!surface) {
        logError(kTag, "cannot decode the picture %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return createWithSurface(surface, path);
}

Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh, PixelFormat format) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logError(kTag, "cannot create a render target of %d x %d pixels", pixelsWide, pixelsHigh);
        return nullptr;
    }
    auto* texture = new Texture();
    texture->renderTarget_ = true;
    texture->format_ = format;
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    // Made at once, unlike a decoded picture's, so that a refusal reaches the caller as null. The
    // texture is not yet autoreleased here, so it is deleted directly.
    if (!texture->getSdlTexture()) {
        delete texture;
        return nullptr;
    }
    return static_cast<Texture*>(texture->autorelease());
}

Texture::~Texture() {
    destroySdlTexture();
    if (pixels_) SDL_FreeSurface(pixels_);
}

Size Texture::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    // 200 pixels at scale 2 are 100 points.
    return Size(pixelsWide_ / scale, pixelsHigh_ / scale);
}

void Texture::setFilter(TextureFilter filter) {
    filter_ = filter;
    // A pointer from an earlier generation must not be touched. The new filter is not lost then,
    // as getSdlTexture applies filter_ to each texture it makes.
    if (sdlTexture_ && generation_ == RenderDevice::getInstance().getGeneration()) {
        SDL_SetTextureScaleMode(sdlTexture_, toSdl(filter_));
    }
}

SDL_Texture* Texture::getSdlTexture() {
    RenderDevice& device = RenderDevice::getInstance();
    SDL_Renderer* renderer = device.getRenderer();
    // Within one generation the stored result stands, even a null one, so a failed upload is
    // neither repeated nor logged again.
    if (generation_ == device.getGeneration()) return sdlTexture_;
    // The renderer that held the old SDL texture has gone (and freed it) or been replaced.
    sdlTexture_ = nullptr;
    // Recorded before the attempt, so that a failure or a missing renderer also counts as this
    // generation's answer.
    generation_ = device.getGeneration();
    if (!renderer) return nullptr;
    // A render target comes back as a new texture without its former drawing, because no pixels
    // are kept for it.
    if (renderTarget_) {
        sdlTexture_ =
            SDL_CreateTexture(renderer, toSdl(format_), SDL_TEXTUREACCESS_TARGET, pixelsWide_, pixelsHigh_);
    } else {
        sdlTexture_ = uploadPixels(renderer);
    }
    if (!sdlTexture_) {
        logError(kTag, "cannot upload the texture %s (%d x %d): %s", path_.empty() ? "(made)" : path_.c_str(),
                 pixelsWide_, pixelsHigh_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture_, toSdl(filter_));
    // The renderer holds the picture now; a file's picture can be decoded again if it must.
    if (reloadableFromFile_ && !device.isSoftwareFallback()) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
    }
    return sdlTexture_;
}

SDL_Texture* Texture::uploadPixels(SDL_Renderer* renderer) {
    // The pixels are gone if an earlier upload let them go, so the file is decoded again first.
    if (!pixels_ && !reloadPixels()) return nullptr;
    return SDL_CreateTextureFromSurface(renderer, pixels_);
}

bool Texture::reloadPixels() {
    std::string bytes;
    std::string error;
    SDL_Surface* surface = nullptr;
    if (FileUtils::readFile(path_, bytes) && !bytes.empty())
        surface = decodePicture(bytes.data(), bytes.size(), error);
    // The size must match because pixelsWide_ and pixelsHigh_ have already been given out: a file
    // that went from 256x256 to 128x128 is refused.
    if (!surface || surface->w != pixelsWide_ || surface->h != pixelsHigh_) {
        if (surface) SDL_FreeSurface(surface);
        // Said by the caller's log line.
        SDL_SetError("its file no longer holds the picture it was loaded from");
        return false;
    }
    pixels_ = surface;
    return true;
}

void Texture::destroySdlTexture() {
    RenderDevice& device = RenderDevice::getInstance();
    // Only a texture of the current generation still exists. An older one was freed with its
    // renderer, and destroying it here would free it twice.
    if (sdlTexture_ && generation_ == device.getGeneration()) {
        // The context is told first, while the handle is still valid.
        if (RenderContext* context = device.findContext()) context->textureGoing(sdlTexture_);
        SDL_DestroyTexture(sdlTexture_);
    }
    sdlTexture_ = nullptr;
}

}  // namespace engine
