#pragma once
#include "engine/core/Color.h"

namespace engine {

class RenderContext;

// What the director draws a frame with. The runner installs one; without it (most tests) frames run
// every phase but drawing.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;

    virtual void beginFrame() = 0;
    // Where scenes draw, in design points.
    virtual RenderContext& context() = 0;
    // A rectangle over the whole frame (the fade between scenes).
    virtual void drawOverlay(const Color4B& color) = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
