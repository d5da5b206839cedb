#include "engine/render/RendererFactory.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

int driverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

// A backend has started only when it draws: clear a target texture and read a pixel back.
bool canDraw(SDL_Renderer* renderer) {
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 2, 2);
    if (!probe) return false;
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    bool ok = SDL_SetRenderTarget(renderer, probe) == 0 &&
              SDL_SetRenderDrawColor(renderer, 10, 200, 30, 255) == 0 && SDL_RenderClear(renderer) == 0 &&
              SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) == 0 &&
              pixel == 0xFF0AC81Eu;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(probe);
    return ok;
}

bool tryBackend(const RendererOptions& options, const std::string& backend, StartedRenderer& started,
                std::string& reason) {
    int index = driverIndex(backend);
    if (index < 0) {
        reason = "not built into this SDL";
        return false;
    }
    bool gl = backend != "software";
    Uint32 flags = (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | (gl ? SDL_WINDOW_OPENGL : 0) |
                   (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    Size window = options.windowPixels.width > 0 ? options.windowPixels : options.framePixels;
    SDL_Window* sdlWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(window.width), static_cast<int>(window.height), flags);
    if (!sdlWindow) {
        reason = SDL_GetError();
        return false;
    }
    // SDL would show a software frame through a GL texture of its own; a hidden window shows nothing.
    // SDL reads the hint at the first window frame of the video session.
    if (!gl && options.hidden) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 rendererFlags =
        SDL_RENDERER_TARGETTEXTURE | (gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    SDL_Renderer* renderer = SDL_CreateRenderer(sdlWindow, index, rendererFlags);
    if (!renderer || !canDraw(renderer)) {
        reason = renderer ? "it cannot draw into a texture and read it back" : SDL_GetError();
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(sdlWindow);
        return false;
    }
    started = StartedRenderer{sdlWindow, renderer, backend};
    return true;
}

}  // namespace

bool startRenderer(const RendererOptions& options, StartedRenderer& started) {
    // SDL leaves its own command batching off when a driver is named; the render context keeps SDL's
    // state consistent, so batching is safe and saves a GL round trip per call.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::vector<std::string> tries;
    if (options.backend == "auto" || options.backend.empty()) {
        tries = {"opengles2", "opengl"};
    } else if (options.backend != "software") {
        tries = {options.backend};
    }
    std::string failures;
    for (const std::string& backend : tries) {
        std::string reason;
        if (tryBackend(options, backend, started, reason)) {
            logDebug(kTag, "using the %s renderer", backend.c_str());
            return true;
        }
        logWarning(kTag, "the %s renderer does not start: %s", backend.c_str(), reason.c_str());
        failures += failures.empty() ? backend : ", " + backend;
    }
    std::string reason;
    if (!tryBackend(options, "software", started, reason)) {
        logError(kTag, "no renderer starts, not even the software one: %s", reason.c_str());
        return false;
    }
    if (!failures.empty()) {
        logWarning(kTag, "no GL renderer starts (%s); using the software renderer", failures.c_str());
    } else {
        logDebug(kTag, "using the software renderer");
    }
    return true;
}

}  // namespace engine
