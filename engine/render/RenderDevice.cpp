/*
 * Keeps the current SDL renderer and the context built on it, either borrowed through install or
 * made on demand as a software fallback. A switch drops the old context first, then changes the
 * renderer and raises the generation, by which textures notice that their uploads are stale.
 * getContext and getMaxTextureSide ask getRenderer, so a mere query can create the fallback.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// The fallback draws nowhere visible; render textures bring their own targets.
constexpr int kFallbackSize = 16;

}  // namespace

RenderDevice& RenderDevice::getInstance() {
    // Never destroyed: textures in caches that outlive main still ask it for the generation.
    static RenderDevice* device = new RenderDevice();
    return *device;
}

void RenderDevice::install(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    // Installing over the fallback raises the generation twice, here and in useRenderer, so only a
    // difference between two values counts, not its size.
    if (ownsRenderer_) releaseOwned();
    useRenderer(renderer, false);
}

void RenderDevice::uninstall(SDL_Renderer* renderer) {
    // A renderer that has already been replaced is ignored, so a late uninstall cannot remove its
    // successor.
    if (renderer != renderer_ || ownsRenderer_) return;
    context_.reset();
    renderer_ = nullptr;
    ++generation_;
}

SDL_Renderer* RenderDevice::getRenderer() {
    if (!renderer_) {
        fallbackSurface_ =
            SDL_CreateRGBSurfaceWithFormat(0, kFallbackSize, kFallbackSize, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = fallbackSurface_ ? SDL_CreateSoftwareRenderer(fallbackSurface_) : nullptr;
        if (!renderer) {
            logError("render", "cannot create the software renderer: %s", SDL_GetError());
            if (fallbackSurface_) SDL_FreeSurface(std::exchange(fallbackSurface_, nullptr));
            return nullptr;
        }
        useRenderer(renderer, true);
    }
    return renderer_;
}

int RenderDevice::getMaxTextureSide() {
    SDL_RendererInfo info{};
    SDL_Renderer* renderer = getRenderer();
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        return std::min(info.max_texture_width, info.max_texture_height);
    return kUnreportedMaxTextureSide;
}

RenderContext& RenderDevice::getContext() {
    getRenderer();
    if (!context_) context_ = std::make_unique<RenderContext>(renderer_);
    return *context_;
}

void RenderDevice::useRenderer(SDL_Renderer* renderer, bool owned) {
    context_.reset();
    renderer_ = renderer;
    ownsRenderer_ = owned;
    ++generation_;
    if (renderer_) context_ = std::make_unique<RenderContext>(renderer_);
}

void RenderDevice::releaseOwned() {
    if (!ownsRenderer_) return;
    // Teardown runs from user to used: the context points to the renderer, and the software
    // renderer draws into the surface's pixels.
    context_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(fallbackSurface_);
    renderer_ = nullptr;
    fallbackSurface_ = nullptr;
    ownsRenderer_ = false;
    ++generation_;
}

}  // namespace engine
