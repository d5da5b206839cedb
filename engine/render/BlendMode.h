#pragma once

namespace engine {

// The factors of the classic GL blend equation, as SDL can express them.
enum class BlendFactor {
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationColor,
    OneMinusDestinationColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
};

// How a drawn colour combines with what is already in the target: result = source * `source` +
// destination * `destination`, the same factors for colour and alpha (as glBlendFunc). Textures hold
// straight (non-premultiplied) alpha, as PNG files do. Alpha, Additive and Opaque draw on every
// renderer; other pairs only where the renderer can compose them (the GL backends), else as Alpha.
struct BlendMode {
    BlendFactor source = BlendFactor::SourceAlpha;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;

    static const BlendMode Alpha;     // source over: rgb = src * a + dst * (1 - a)
    static const BlendMode Additive;  // rgb = src * a + dst (glows)
    static const BlendMode Opaque;    // the source replaces the destination

    friend constexpr bool operator==(BlendMode a, BlendMode b) {
        return a.source == b.source && a.destination == b.destination;
    }
    friend constexpr bool operator!=(BlendMode a, BlendMode b) { return !(a == b); }
};

inline constexpr BlendMode BlendMode::Alpha{BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha};
inline constexpr BlendMode BlendMode::Additive{BlendFactor::SourceAlpha, BlendFactor::One};
inline constexpr BlendMode BlendMode::Opaque{BlendFactor::One, BlendFactor::Zero};

}  // namespace engine
