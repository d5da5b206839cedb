#pragma once
#include <cstdint>
#include <memory>

#include <SDL.h>

namespace engine {

class RenderContext;

// The one SDL renderer textures live on, and its RenderContext. The frame renderer installs its
// renderer; until then (tools, logic tests) a software renderer on a small surface is made on demand,
// so textures, sprites and render textures work without a window.
//
// Textures remember the generation they were uploaded in: installing or removing a renderer starts a
// new generation, and decoded textures upload themselves again on next use (render-texture contents,
// which live only on the renderer, are lost).
class RenderDevice {
public:
    static RenderDevice& getInstance();

    // Borrowed: the caller keeps `renderer` alive until it calls uninstall.
    void install(SDL_Renderer* renderer);
    void uninstall(SDL_Renderer* renderer);

    SDL_Renderer* getRenderer();
    // The largest side, in pixels, of a texture the renderer makes: the smaller of its width and height
    // limits, or kUnreportedMaxTextureSide when the renderer does not say.
    int getMaxTextureSide();
    // Every GLES2 phone of the game's era manages textures of this side.
    static constexpr int kUnreportedMaxTextureSide = 4096;
    RenderContext& getContext();
    // The context when a renderer is in use, without making the fallback one.
    RenderContext* findContext() const { return context_.get(); }
    uint64_t getGeneration() const { return generation_; }
    bool isSoftwareFallback() const { return ownsRenderer_; }

private:
    RenderDevice() = default;
    void useRenderer(SDL_Renderer* renderer, bool owned);
    void releaseOwned();

    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Surface* fallbackSurface_ = nullptr;
    std::unique_ptr<RenderContext> context_;
    uint64_t generation_ = 0;
};

}  // namespace engine
