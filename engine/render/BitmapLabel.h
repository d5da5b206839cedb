#pragma once
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/TextAlign.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/render/detail/BitmapTextLayout.h"
#include "engine/scene/Node.h"

namespace engine {

// Text in a bitmap font (BMFont .fnt with its page pictures), the kind the game uses for buttons,
// hints and counters:
//
//     auto* hint = BitmapLabel::create("Tap Again!", "RM_32_WH_BK.fnt");
//     hint->setAnchorPoint(Point(0.5f, 1.0f));
//     hint->setScale(0.5f);
//     hint->setString("Touch Again!");
//
// Text is UTF-8; "\n" starts a new line. The content size is the laid-out block in points (the
// font's pixels / content scale factor, so "HD" fonts made at twice the size come out alike):
// as wide as the widest line, or the line width when one is set, and lines x lineHeight high.
// Anchor (0.5, 0.5). Colour tints the glyphs (multiplied, white keeps the font's own colours),
// opacity is their alpha; both follow Node's cascading rules.
//
// A missing font gives an empty label and a log line; characters the font lacks are left out
// (logged once per font and character). The glyph quads are built when the text or layout changes;
// drawing an unchanged label only submits them, one run per font page.
class BitmapLabel : public Node {
public:
    // `lineWidth` in points; 0 puts no limit on lines, otherwise lines wrap at spaces (and between
    // CJK characters) to fit it.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile, float lineWidth = 0,
                               HAlign align = HAlign::Left);
    // An empty label without a font.
    static BitmapLabel* create();

    bool init() override;
    bool initWithFont(const std::string& text, const std::string& fntFile, float lineWidth, HAlign align);

    // Lays the text out again only when it differs from the current one.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Another font (through BitmapFontCache); an unknown file empties the label with a log line.
    void setFontFile(const std::string& fntFile);
    const std::string& getFontFile() const { return fontFile_; }
    BitmapFont* getFont() const { return font_.get(); }

    // Alignment of each line across the label's width.
    void setAlignment(HAlign align);
    HAlign getAlignment() const { return align_; }
    // Points; 0 for no limit.
    void setLineWidth(float lineWidth);
    float getLineWidth() const { return lineWidth_; }

    // Accepted for the game's outline requests (size -1 asks for the font's own): the baked fonts
    // carry their outline, so this changes nothing.
    void enableOutline(const Color4B& color, int size);

    // What the last layout produced: quads submitted per draw, and lines.
    size_t getGlyphCount() const { return glyphCount_; }
    int getLineCount() const { return lineCount_; }

    void draw(RenderContext& context, const AffineTransform& transform) override;

protected:
    BitmapLabel() = default;

private:
    // The glyphs of one page, as indexed quads in the label's space.
    struct PageRun {
        RefPtr<Texture> texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    void relayout();
    void appendGlyph(PageRun& run, const Rect& source, const Rect& box, float blockHeight,
                     float pointsPerPixel);
    void applyColor(const Color4B& color);

    std::string text_;
    std::string fontFile_;
    RefPtr<BitmapFont> font_;
    HAlign align_ = HAlign::Left;
    float lineWidth_ = 0;
    std::vector<PageRun> runs_;
    // Kept from one text to the next with their storage, like the runs.
    std::u32string codePoints_;
    BitmapTextLayout layout_;
    Color4B runColor_;  // the colour the vertices hold
    size_t glyphCount_ = 0;
    int lineCount_ = 0;
};

}  // namespace engine
