/*
 * Starts a hidden renderer and hands it over only if it runs on the backend asked for, with the
 * reason for a failure left in `why`. Reading back one pixel serves as the wait for its drawing.
 */
#include "HeadlessRenderer.h"

#include <benchmark/benchmark.h>

std::unique_ptr<engine::SdlFrameRenderer> startHeadlessRenderer(const engine::Size& framePixels,
                                                                const std::string& backend,
                                                                std::string& why) {
    // SDL reads this variable when video starts, so it is set first; a driver already chosen in
    // the environment is kept.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    engine::RendererOptions options;
    options.framePixels = framePixels;
    options.hidden = true;
    options.backend = backend;
    std::unique_ptr<engine::SdlFrameRenderer> renderer = engine::SdlFrameRenderer::create(options);
    if (!renderer) {
        why = "no renderer starts";
        return nullptr;
    }
    if (renderer->getBackendName() != backend) {
        why = "the " + backend + " renderer does not start here (" + renderer->getBackendName() + " did)";
        return nullptr;
    }
    return renderer;
}

void waitForFrame(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}
