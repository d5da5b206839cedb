/*
 * Turns UTF-8 text and a bitmap font into indexed quads, grouped in one run per font page, and
 * submits them. The setters store a changed value and call relayout, which rebuilds the runs, the
 * counts and the content size. Vertices are built white; draw first brings them to the node's
 * displayed colour, then sends each run that has vertices.
 */
#include "engine/render/BitmapLabel.h"

#include "engine/render/BitmapFontCache.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Utf8.h"
#include "engine/render/detail/BitmapTextLayout.h"
#include "engine/scene/Director.h"

namespace engine {

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float lineWidth,
                                 HAlign align) {
    auto* label = new BitmapLabel();
    label->initWithFont(text, fntFile, lineWidth, align);
    return static_cast<BitmapLabel*>(label->autorelease());
}

BitmapLabel* BitmapLabel::create() {
    auto* label = new BitmapLabel();
    label->init();
    return static_cast<BitmapLabel*>(label->autorelease());
}

bool BitmapLabel::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool BitmapLabel::initWithFont(const std::string& text, const std::string& fntFile, float lineWidth,
                               HAlign align) {
    if (!init()) return false;
    text_ = text;
    fontFile_ = fntFile;
    // A null font is allowed here: relayout turns it into an empty label, and initWithFont still
    // returns true.
    font_ = BitmapFontCache::getInstance()->getFont(fntFile);
    lineWidth_ = lineWidth;
    align_ = align;
    relayout();
    return true;
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void BitmapLabel::setFontFile(const std::string& fntFile) {
    // An equal name returns early only while a font is held, so setting the same name again after
    // a failed lookup asks the cache once more.
    if (fntFile == fontFile_ && font_) return;
    fontFile_ = fntFile;
    font_ = BitmapFontCache::getInstance()->getFont(fntFile);
    relayout();
}

void BitmapLabel::setAlignment(HAlign align) {
    if (align == align_) return;
    align_ = align;
    relayout();
}

void BitmapLabel::setLineWidth(float lineWidth) {
    if (lineWidth == lineWidth_) return;
    lineWidth_ = lineWidth;
    relayout();
}

void BitmapLabel::enableOutline(const Color4B&, int) {}

void BitmapLabel::relayout() {
    // Each page keeps its run and the run its buffers from one text to the next: counters such as
    // the play time change their text every frame.
    for (PageRun& run : runs_) {
        run.vertices.clear();
        run.indices.clear();
    }
    glyphCount_ = 0;
    lineCount_ = 0;
    if (!font_) {
        // Dropping the runs also lets go of the page textures they hold, and the zero glyph count
        // makes draw return at once.
        runs_.clear();
        setContentSize(Size());
        return;
    }
    float scale = Director::getInstance()->getContentScaleFactor();
    decodeUtf8(text_, codePoints_);
    // Layout works in font pixels, so the width in points is scaled up here and the results are
    // scaled down below. At scale 2 a line width of 100 wraps at 200 pixels, and a block 180
    // pixels wide gives a content width of 90.
    layoutBitmapText(font_->getDescription(), codePoints_, align_, lineWidth_ * scale, layout_);
    const BitmapTextLayout& layout = layout_;
    for (char32_t c : layout.missing) font_->reportMissingGlyph(c);
    // glyph.page indexes runs_ directly, so there must be a run for every page of the current
    // font.
    runs_.resize(static_cast<size_t>(font_->getPageCount()));
    for (const PlacedGlyph& glyph : layout.glyphs) {
        PageRun& run = runs_[static_cast<size_t>(glyph.page)];
        // The font may have changed since the run was last filled.
        if (run.vertices.empty()) run.texture = font_->getPageTexture(glyph.page);
        appendGlyph(run, glyph.source, glyph.box, layout.size.height, 1 / scale);
    }
    // A page this text does not use holds on to no texture.
    for (PageRun& run : runs_) {
        if (run.vertices.empty()) run.texture = nullptr;
    }
    glyphCount_ = layout.glyphs.size();
    lineCount_ = layout.lineCount;
    // appendGlyph has just written white vertices. Were the previous tint left in runColor_,
    // applyColor would take it as already applied and the new glyphs would stay white.
    runColor_ = Color4B();
    setContentSize(layout.size / scale);
}

// Needs run.texture to be set, since its pixel size divides the source rectangle; relayout sets it
// before a run's first glyph.
void BitmapLabel::appendGlyph(PageRun& run, const Rect& source, const Rect& box, float blockHeight,
                              float pointsPerPixel) {
    // Layout boxes are y down from the block's top; the label's space is y up from its bottom.
    float left = box.getMinX() * pointsPerPixel;
    float right = box.getMaxX() * pointsPerPixel;
    // With a block 40 high, a box from y 4 to 34 and 0.5 points per pixel, top is (40 - 4) * 0.5 =
    // 18 and bottom is (40 - 34) * 0.5 = 3.
    float top = (blockHeight - box.getMinY()) * pointsPerPixel;
    float bottom = (blockHeight - box.getMaxY()) * pointsPerPixel;
    float w = static_cast<float>(run.texture->getPixelsWide());
    float h = static_cast<float>(run.texture->getPixelsHigh());
    float u0 = source.getMinX() / w, u1 = source.getMaxX() / w;
    float v0 = source.getMinY() / h, v1 = source.getMaxY() / h;
    int base = static_cast<int>(run.vertices.size());
    Color4B white;
    run.vertices.push_back({Point(left, bottom), white, Point(u0, v1)});
    run.vertices.push_back({Point(right, bottom), white, Point(u1, v1)});
    run.vertices.push_back({Point(right, top), white, Point(u1, v0)});
    run.vertices.push_back({Point(left, top), white, Point(u0, v0)});
    // Indices are relative to the run, so the glyph's four corners are offset by the vertices
    // already there: the second glyph uses 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) run.indices.push_back(base + i);
}

void BitmapLabel::applyColor(const Color4B& color) {
    if (color == runColor_) return;
    runColor_ = color;
    for (PageRun& run : runs_) {
        for (Vertex& v : run.vertices) v.color = color;
    }
}

void BitmapLabel::draw(RenderContext& context, const AffineTransform& transform) {
    if (glyphCount_ == 0) return;
    applyColor(Color4B(getDisplayedColor(), getDisplayedOpacity()));
    for (const PageRun& run : runs_) {
        if (run.vertices.empty()) continue;
        context.drawTriangles(run.texture.get(), run.vertices.data(), run.vertices.size(), run.indices.data(),
                              run.indices.size(), BlendMode::Alpha, transform);
    }
}

}  // namespace engine
