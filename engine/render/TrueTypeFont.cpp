/*
 * Opens a font file with SDL_ttf and measures or renders single lines of text with it. The open
 * handle belongs to the object from create until the destructor, and the size and outline are
 * fixed at creation. SDL_ttf must be running before create is called.
 */
#include "engine/render/TrueTypeFont.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

}  // namespace

TrueTypeFont* TrueTypeFont::create(const std::string& fullPath, int pixelSize, int outlinePixels) {
    TTF_Font* opened = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!opened) {
        logError(kTag, "cannot open the font %s at %d pixels: %s", fullPath.c_str(), pixelSize,
                 TTF_GetError());
        return nullptr;
    }
    if (outlinePixels > 0) TTF_SetFontOutline(opened, outlinePixels);
    auto* font = new TrueTypeFont();
    font->path_ = fullPath;
    font->font_ = opened;
    font->pixelSize_ = pixelSize;
    font->outline_ = outlinePixels;
    return static_cast<TrueTypeFont*>(font->autorelease());
}

TrueTypeFont::~TrueTypeFont() {
    // TTF_Quit shuts down the library the handle depends on, so a face that outlives it must not
    // be closed any more.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

int TrueTypeFont::getLineSkip() const {
    return TTF_FontLineSkip(font_);
}

int TrueTypeFont::getHeight() const {
    return TTF_FontHeight(font_);
}

int TrueTypeFont::measure(const std::string& utf8) const {
    if (utf8.empty()) return 0;
    int w = 0;
    int h = 0;
    // A failed measurement counts as no width and is not logged.
    if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

SDL_Surface* TrueTypeFont::render(const std::string& utf8, const SDL_Color& color) const {
    if (utf8.empty()) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), color);
    if (!rendered) {
        logError(kTag, "cannot render text in %s: %s", path_.c_str(), TTF_GetError());
        return nullptr;
    }
    // Blended text normally comes in this format already and is passed on without a copy.
    if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a new surface, so the rendered one is freed here, whether or not the
    // conversion succeeded.
    SDL_FreeSurface(rendered);
    return converted;
}

}  // namespace engine
