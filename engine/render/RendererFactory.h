#pragma once
#include <string>

#include <SDL.h>

#include "engine/core/Geometry.h"

namespace engine {

struct RendererOptions {
    std::string title = "Zorvel";
    Size framePixels{640, 1136};
    Size windowPixels;    // empty: the frame size
    bool hidden = false;  // headless runs: no window shown (SDL's offscreen driver shows none anyway)
    bool resizable = false;
    // "auto" (the first GL backend that starts: opengles2, then opengl), "opengles2", "opengl" or
    // "software".
    std::string backend = "auto";
};

struct StartedRenderer {
    SDL_Window* window = nullptr;  // owned by the caller from here on
    SDL_Renderer* renderer = nullptr;
    std::string backend;  // the SDL render driver that started
};

// Opens a window and a renderer on it. The GL backends asked for are tried in order; one that does
// not start (or cannot draw and read back a pixel) is logged with SDL's reason, and when none starts
// the software renderer is used with a log line saying so. False (logged) only when not even the
// software renderer starts. SDL's video subsystem must be initialised.
bool startRenderer(const RendererOptions& options, StartedRenderer& started);

}  // namespace engine
