#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/Geometry.h"
#include "engine/render/SdlFrameRenderer.h"

// A renderer on SDL's offscreen video driver (no window, Mesa's llvmpipe for the GL backends), as the
// game's headless runs use. Null when `backend` does not start here (another one would have been
// used instead); `why` says what started.
std::unique_ptr<engine::SdlFrameRenderer> startHeadlessRenderer(const engine::Size& framePixels,
                                                                const std::string& backend, std::string& why);

// Waits until the renderer has finished every picture sent so far (a one-pixel read-back), so a frame's
// time includes its drawing.
void waitForFrame(SDL_Renderer* renderer);
