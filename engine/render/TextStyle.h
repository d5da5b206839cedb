#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/render/TextAlign.h"

namespace engine {

// What a TrueType label looks like. Sizes are in points; the label rasterises at points x content
// scale factor pixels, so "HD" text is as crisp as the screen.
struct TextStyle {
    std::string fontFile;  // through the search paths, e.g. "fonts/rounded-mplus-1c-black.ttf"
    float size = 16;
    float width = 0;   // 0: lines as long as their text; otherwise wrap at this width
    float height = 0;  // 0: as high as the lines; otherwise the text sits in this height
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    Color3B color = Color3B::white();
    float outline = 0;  // thickness around every glyph, 0 for none
    Color3B outlineColor = Color3B::black();
    // Wrap between any two characters, not only at spaces (CJK text wraps so anyway).
    bool breakWithoutSpaces = false;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
