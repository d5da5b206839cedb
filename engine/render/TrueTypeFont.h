#pragma once
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Ref.h"

namespace engine {

// One TrueType (or OpenType) face opened at a pixel size, optionally as its outline only
// (TTF_SetFontOutline): a face with outline N renders every glyph grown by N pixels on each side.
// Shared through TrueTypeFontCache. Every size here is in pixels.
class TrueTypeFont : public Ref {
public:
    // Null with a log line naming the file and SDL_ttf's reason when it cannot be opened.
    static TrueTypeFont* create(const std::string& fullPath, int pixelSize, int outlinePixels);

    int getPixelSize() const { return pixelSize_; }
    int getOutline() const { return outline_; }
    const std::string& getPath() const { return path_; }

    // Distance from line to line, and the height of one rendered line.
    int getLineSkip() const;
    int getHeight() const;
    // Width of `utf8` rendered as one line.
    int measure(const std::string& utf8) const;
    // One line in `color` with straight alpha, ARGB8888; the caller owns it. Null for empty text or
    // when SDL_ttf fails (logged).
    SDL_Surface* render(const std::string& utf8, const SDL_Color& color) const;

private:
    TrueTypeFont() = default;
    ~TrueTypeFont() override;

    std::string path_;
    TTF_Font* font_ = nullptr;
    int pixelSize_ = 0;
    int outline_ = 0;
};

}  // namespace engine
