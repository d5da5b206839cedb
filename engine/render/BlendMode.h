#pragma once

namespace engine {

// How a drawn colour combines with what is already in the target. Textures hold straight
// (non-premultiplied) alpha, as PNG files do.
enum class BlendMode {
    Alpha,     // source over: rgb = src * a + dst * (1 - a)
    Additive,  // rgb = src * a + dst (glows)
    Opaque,    // the source replaces the destination
};

}  // namespace engine
