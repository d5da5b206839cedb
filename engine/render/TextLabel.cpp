/*
 * Lays out and rasterises a text label in two stages. The setters edit a copy of the style and
 * pass it to setStyle, which calls relayout only when something differs. relayout opens the fonts,
 * breaks the text, works out the box in pixels, and sets the content size and quad in points. It
 * leaves the picture pending, and getTexture, which draw also calls, rasterises it when first
 * asked.
 */
#include "engine/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/TrueTypeFontCache.h"
#include "engine/render/Utf8.h"
#include "engine/render/detail/LineBreaker.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Rounds to the nearest pixel: 8.3 points at scale 2 is 16.6, so 17.
int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}

// Where `used` pixels start within `room` pixels.
int offsetFor(HAlign align, int room, int used) {
    // With room 100 and used 40 the start is 0, 30 or 60. Text wider than its room gives a
    // negative start when centred or right-aligned: used 120 centred starts at -10, and blendOver
    // cuts what sticks out.
    return align == HAlign::Left ? 0 : align == HAlign::Center ? (room - used) / 2 : room - used;
}

int offsetFor(VAlign align, int room, int used) {
    return align == VAlign::Top ? 0 : align == VAlign::Center ? (room - used) / 2 : room - used;
}

// Straight-alpha "over" of `src` onto `dst` at (x, y), both ARGB8888; what falls outside is cut.
// (SDL's own blit darkens the edges of glyphs put onto transparent pixels.)
void blendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    // The overlap of both pictures, in `dst` coordinates. If they don't meet, the end is not past
    // the start and the loops do nothing.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int dy = y0; dy < y1; ++dy) {
        // Rows are stepped by pitch, in bytes, because a surface row may be longer than its width
        // in pixels.
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (dy - y) * src->pitch);
        for (int dx = x0; dx < x1; ++dx) {
            Uint32 s = in[dx - x];
            Uint32 sa = s >> 24;
            // Also keeps the division below valid: from here `sa` is at least 1, and so is `a`.
            if (sa == 0) continue;
            Uint32 d = out[dx];
            Uint32 da = d >> 24;
            Uint32 keep = da * (255 - sa) / 255;  // what shows of the destination
            Uint32 a = sa + keep;
            auto channel = [&](int shift) {
                Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                // Each colour counts by its share of the final alpha, and a / 2 rounds to nearest.
                // White at alpha 128 over opaque black: keep is 127, a is 255, the channel becomes
                // 128. Over a fully transparent pixel keep is 0, so the source colour comes
                // through unchanged and edges don't darken.
                return ((sc * sa + dc * keep + a / 2) / a) << shift;
            };
            out[dx] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

SDL_Color toSdl(const Color3B& c) {
    return SDL_Color{c.r, c.g, c.b, 255};
}

}  // namespace

TextLabel* TextLabel::create(const std::string& text, const TextStyle& style) {
    auto* label = new TextLabel();
    label->initWithStyle(text, style);
    return static_cast<TextLabel*>(label->autorelease());
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontFile, float size) {
    TextStyle style;
    style.fontFile = fontFile;
    style.size = size;
    return create(text, style);
}

bool TextLabel::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool TextLabel::initWithStyle(const std::string& text, const TextStyle& style) {
    if (!init()) return false;
    // Both fields must be set before relayout, which reads them.
    text_ = text;
    style_ = style;
    relayout();
    return true;
}

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void TextLabel::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    relayout();
}

void TextLabel::setDimensions(float width, float height) {
    // Edits a copy so that setStyle can still compare it with the current style and skip the
    // layout when nothing changed.
    TextStyle style = style_;
    style.width = width;
    style.height = height;
    setStyle(style);
}

void TextLabel::setHorizontalAlignment(HAlign align) {
    TextStyle style = style_;
    style.hAlign = align;
    setStyle(style);
}

void TextLabel::setVerticalAlignment(VAlign align) {
    TextStyle style = style_;
    style.vAlign = align;
    setStyle(style);
}

void TextLabel::setTextColor(const Color3B& color) {
    TextStyle style = style_;
    style.color = color;
    setStyle(style);
}

void TextLabel::enableOutline(const Color3B& color, float size) {
    TextStyle style = style_;
    style.outlineColor = color;
    style.outline = std::max(0.0f, size);
    setStyle(style);
}

void TextLabel::setLineBreakWithoutSpace(bool breakAnywhere) {
    TextStyle style = style_;
    style.breakWithoutSpaces = breakAnywhere;
    setStyle(style);
}

// Returns false only when the fill font is missing. An outline font that cannot be had just drops
// the outline, and margin_ goes back to 0 so that no empty border is reserved. An outline that
// rounds to 0 pixels, such as 0.2 points at scale 2, counts as none.
bool TextLabel::openFonts(float scale) {
    TrueTypeFontCache* cache = TrueTypeFontCache::getInstance();
    int pixelSize = toPixels(style_.size, scale);
    margin_ = toPixels(style_.outline, scale);
    fill_ = cache->getFont(style_.fontFile, pixelSize);
    outline_ = fill_ && margin_ > 0 ? cache->getFont(style_.fontFile, pixelSize, margin_) : nullptr;
    if (!outline_) margin_ = 0;
    return fill_ != nullptr;
}

// Works on decoded characters so that a break never falls inside a UTF-8 sequence; each range is
// encoded again for the font to measure.
void TextLabel::breakIntoLines(int wrapWidth) {
    std::u32string text = decodeUtf8(text_);
    auto measure = [&](size_t begin, size_t end) {
        return static_cast<float>(fill_->measure(encodeUtf8(text.substr(begin, end - begin))));
    };
    for (const TextLine& line :
         breakLines(text, static_cast<float>(wrapWidth), style_.breakWithoutSpaces, measure)) {
        std::string utf8 = encodeUtf8(text.substr(line.begin, line.end - line.begin));
        int width = fill_->measure(utf8);
        lines_.push_back({std::move(utf8), width});
    }
}

void TextLabel::relayout() {
    // Everything derived from the old text goes first, so the early return for a missing font
    // leaves no lines, no texture and nothing pending.
    lines_.clear();
    texture_ = nullptr;
    rasterPending_ = false;
    boxWidth_ = boxHeight_ = textHeight_ = margin_ = 0;
    float scale = Director::getInstance()->getContentScaleFactor();
    if (!openFonts(scale)) {
        setContentSize(Size());
        return;
    }
    int fixedWidth = toPixels(std::max(0.0f, style_.width), scale);
    int fixedHeight = toPixels(std::max(0.0f, style_.height), scale);
    breakIntoLines(fixedWidth);
    int widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    int count = static_cast<int>(lines_.size());
    // Line tops are one line skip apart and the last line adds its full height: 3 lines with skip
    // 20 and height 24 make 64 pixels.
    textHeight_ = count == 0 ? 0 : (count - 1) * fill_->getLineSkip() + fill_->getHeight();
    boxWidth_ = fixedWidth > 0 ? fixedWidth : widest;
    boxHeight_ = fixedHeight > 0 ? fixedHeight : textHeight_;
    // No width or no height, as with empty text and no fixed size, also drops the margin, so no
    // bare outline border is left. A fixed box without lines keeps its size but has nothing to
    // rasterise.
    bool empty = boxWidth_ == 0 || boxHeight_ == 0;
    if (empty) margin_ = 0;
    rasterPending_ = !empty && count > 0;
    // A 100x40 box with margin 4 at scale 2 is 108x48 pixels, so 54x24 points.
    setContentSize(Size(float(boxWidth_ + 2 * margin_), float(boxHeight_ + 2 * margin_)) / scale);
    updateQuad();
}

Texture* TextLabel::getTexture() {
    if (rasterPending_) rasterize();
    return texture_.get();
}

void TextLabel::rasterize() {
    // Cleared before the work, so a failure is not tried again on each draw but only after the
    // next relayout.
    rasterPending_ = false;
    int w = boxWidth_ + 2 * margin_;
    int h = boxHeight_ + 2 * margin_;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, 0);
    // Text higher than a fixed height may start above the box; blendOver cuts whatever leaves the
    // surface.
    int top = margin_ + offsetFor(style_.vAlign, boxHeight_, textHeight_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        int x = margin_ + offsetFor(style_.hAlign, boxWidth_, lines_[i].width);
        drawLine(surface, lines_[i], x, top + static_cast<int>(i) * fill_->getLineSkip());
    }
    // The texture takes ownership of the surface, so it is not freed here.
    texture_ = Texture::createWithSurface(surface);
}

void TextLabel::drawLine(SDL_Surface* target, const Line& line, int x, int y) const {
    SDL_Surface* fill = fill_->render(line.utf8, toSdl(style_.color));
    if (!fill) return;
    if (outline_) {
        if (SDL_Surface* ring = outline_->render(line.utf8, toSdl(style_.outlineColor))) {
            // The ring is larger than the fill and shares its centre: 58 wide around 50 starts 4
            // pixels further left. It goes down first so that the fill covers its inner part.
            blendOver(target, ring, x + (fill->w - ring->w) / 2, y + (fill->h - ring->h) / 2);
            SDL_FreeSurface(ring);
        }
    }
    blendOver(target, fill, x, y);
    SDL_FreeSurface(fill);
}

void TextLabel::updateQuad() {
    const Size& size = getContentSize();
    Color4B color = quadColor_;
    // Corners run from bottom left, counter-clockwise. Node y points up while picture rows run
    // down, so y 0 takes texture coordinate 1.
    quad_[0] = {Point(0, 0), color, Point(0, 1)};
    quad_[1] = {Point(size.width, 0), color, Point(1, 1)};
    quad_[2] = {Point(size.width, size.height), color, Point(1, 0)};
    quad_[3] = {Point(0, size.height), color, Point(0, 0)};
}

void TextLabel::draw(RenderContext& context, const AffineTransform& transform) {
    Texture* texture = getTexture();
    if (!texture) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // quadColor_ remembers the colour in the vertices. They are rewritten only when it changes,
    // and updateQuad reuses it after a new layout.
    if (!(color == quadColor_)) {
        quadColor_ = color;
        for (Vertex& v : quad_) v.color = color;
    }
    context.drawQuad(texture, quad_, BlendMode::Alpha, transform);
}

}  // namespace engine
