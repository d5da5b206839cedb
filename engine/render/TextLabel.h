#pragma once
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"
#include "engine/render/TrueTypeFont.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

// Text in a TrueType font (SDL2_ttf), for dialogs, story pages and stage information:
//
//     TextStyle style;
//     style.fontFile = "fonts/rounded-mplus-1c-black.ttf";
//     style.outline = 2;
//     style.width = 280;                  // wrap; the height follows the text
//     style.breakWithoutSpaces = true;
//     auto* page = TextLabel::create(text, style);
//
// Text is UTF-8; "\n" starts a new line; with a width, lines wrap at spaces, between CJK characters,
// or anywhere with breakWithoutSpaces. Lines are aligned across the width (or the widest line) and
// the block within the height when one is given.
//
// The text is rasterised into one texture: each line's outline pass in the outline colour, then its
// fill pass centred on it. The content size is that texture in points: the text box (width or widest
// line, height or the lines' height) plus the outline on every side. Layout (and so the content
// size) follows every change at once; rasterising waits for the next draw or getTexture(), and
// happens only when the text or style changed, so an unchanged label costs one quad per frame.
//
// Colour set with setColor tints the whole picture, fill and outline alike (multiplied; white keeps
// the style's colours); setTextColor changes the fill colour itself. Opacity is the quad's alpha.
// Anchor (0.5, 0.5). A missing font gives an empty label and a log line.
class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, const TextStyle& style);
    // One line in `fontFile` at `size` points, white, no outline.
    static TextLabel* create(const std::string& text, const std::string& fontFile, float size);

    bool init() override;
    bool initWithStyle(const std::string& text, const TextStyle& style);

    // Each lays the text out again only when the value changes.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setStyle(const TextStyle& style);
    const TextStyle& getStyle() const { return style_; }
    // Points; 0 for "follow the text".
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, style_.height); }
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);
    void setTextColor(const Color3B& color);
    // `size` in points; 0 or less removes the outline.
    void enableOutline(const Color3B& color, float size);
    void setLineBreakWithoutSpace(bool breakAnywhere);

    // The rasterised text, made now if a change is pending; null when there is nothing to show.
    Texture* getTexture();
    int getLineCount() const { return static_cast<int>(lines_.size()); }

    void draw(RenderContext& context, const AffineTransform& transform) override;

protected:
    TextLabel() = default;

private:
    struct Line {
        std::string utf8;
        int width = 0;  // pixels
    };

    void relayout();
    bool openFonts(float scale);
    void breakIntoLines(int wrapWidth);
    void rasterize();
    void drawLine(SDL_Surface* target, const Line& line, int x, int y) const;
    void updateQuad();

    std::string text_;
    TextStyle style_;
    RefPtr<TrueTypeFont> fill_;
    RefPtr<TrueTypeFont> outline_;  // null without an outline
    std::vector<Line> lines_;
    int margin_ = 0;    // outline, pixels, on every side
    int boxWidth_ = 0;  // pixels, without the margin
    int boxHeight_ = 0;
    int textHeight_ = 0;
    bool rasterPending_ = false;
    RefPtr<Texture> texture_;
    Quad quad_{};
    Color4B quadColor_;
};

}  // namespace engine
