#pragma once

struct SDL_Texture;

namespace engine {

// Where geometry lands: the frame (no texture) or a render texture. Points map to pixels with the
// target's lower-left as origin: x_px = x * pixelsPerPoint, y_px = pixelsHigh - y * pixelsPerPoint.
struct RenderTarget {
    SDL_Texture* texture = nullptr;  // borrowed; null for the frame
    int pixelsWide = 0;
    int pixelsHigh = 0;
    float pixelsPerPoint = 1;
};

}  // namespace engine
