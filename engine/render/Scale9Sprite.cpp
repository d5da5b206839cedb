/*
 * Shows a picture at any size as a grid of 3 x 3 cells: the corners keep their size while they
 * fit, the edges stretch in one direction and the centre in both. The setters here only mark the
 * grid dirty; draw rebuilds the 16 vertices when needed, colours them and submits them with a
 * fixed index table. rebuild gets positions from slice and texture coordinates from texCoordAt.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

// Two triangles per cell of the 4 x 4 grid.
constexpr std::array<int, 54> kGridIndices = [] {
    std::array<int, 54> indices{};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            int ll = row * 4 + column;
            // Vertices are numbered row by row, four to a row, so ll + 4 lies directly above ll.
            // Cell 0 gives 0, 1, 5 and 0, 5, 4, two triangles sharing the diagonal.
            int values[6] = {ll, ll + 1, ll + 5, ll, ll + 5, ll + 4};
            for (int v : values) indices[n++] = v;
        }
    }
    return indices;
}();

// Splits `length` of output into [cap, stretched, cap], shrinking the caps when they do not fit.
std::array<float, 4> slice(float length, float lowCap, float highCap) {
    float caps = lowCap + highCap;
    // Caps of 40 and 20 in a length of 30 are halved to 20 and 10, giving {0, 20, 20, 30} with an
    // empty middle. The second test avoids dividing by zero when the length is negative and there
    // are no caps.
    if (caps > length && caps > 0) {
        float k = length / caps;
        lowCap *= k;
        highCap *= k;
    }
    return {0, lowCap, length - highCap, length};
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrame::create(file, rect);
    return frame ? createWithSpriteFrame(frame, capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::create(file);
    return frame ? createWithSpriteFrame(frame, Rect()) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // createWithSpriteFrameName passes its lookup result on unchecked, so this test turns a null
    // frame into a null sprite.
    if (!frame) return nullptr;
    auto* sprite = new Scale9Sprite();
    sprite->initWithFrame(frame, capInsets);
    return static_cast<Scale9Sprite*>(sprite->autorelease());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets) {
    Node::init();
    frame_ = frame;
    capInsets_ = capInsets;
    setAnchorPoint(Point(0.5f, 0.5f));
    Node::setContentSize(frame->getRect().size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    dirty_ = true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    dirty_ = true;
}

Point Scale9Sprite::texCoordAt(float x, float y) const {
    // (x, y): a point of the displayed picture in points, top-left origin.
    const Rect& rect = frame_->getRect();
    Size tex = frame_->getTexture()->getContentSize();
    // The rect keeps the displayed size, but the stored region is as wide as the picture is high.
    // With origin (10, 20) and size 30 x 50, the displayed top-left (0, 0) reads texture point
    // (60, 20), the region's top-right corner.
    if (frame_->isRotated()) {
        // Stored turned 90 degrees clockwise.
        return Point((rect.origin.x + rect.size.height - y) / tex.width, (rect.origin.y + x) / tex.height);
    }
    return Point((rect.origin.x + x) / tex.width, (rect.origin.y + y) / tex.height);
}

void Scale9Sprite::rebuild() {
    dirty_ = false;
    Size source = frame_->getRect().size;
    Rect centre = capInsets_;
    // Empty insets, as from create(file), mean equal thirds: a 90-point-wide picture gets caps of
    // 30.
    if (centre.size.width <= 0 || centre.size.height <= 0) {
        centre = Rect(source.width / 3, source.height / 3, source.width / 3, source.height / 3);
    }
    float left = std::clamp(centre.getMinX(), 0.0f, source.width);
    // Limiting the right cap to what the left one leaves keeps the two from overlapping in the
    // picture. In a width of 60, a centre from 20 to 30 gives caps of 20 and 30; one reaching past
    // the edge gives a right cap of 0.
    float right = std::clamp(source.width - centre.getMaxX(), 0.0f, source.width - left);
    float top = std::clamp(centre.getMinY(), 0.0f, source.height);
    float bottom = std::clamp(source.height - centre.getMaxY(), 0.0f, source.height - top);

    const Size& size = getContentSize();
    std::array<float, 4> xs = slice(size.width, left, right);
    std::array<float, 4> ys = slice(size.height, bottom, top);  // output rows go up from the bottom
    // These use the unshrunk caps, so when slice reduces the caps the corner art is scaled down,
    // not cropped.
    std::array<float, 4> us = {0, left, source.width - right, source.width};
    std::array<float, 4> vs = {source.height, source.height - bottom, top, 0};  // picture rows, top origin
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            Vertex& v = vertices_[row * 4 + column];
            v.position = Point(xs[column], ys[row]);
            v.texCoord = texCoordAt(us[column], vs[row]);
        }
    }
}

void Scale9Sprite::draw(RenderContext& context, const AffineTransform& transform) {
    if (dirty_) rebuild();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Colours are written on each draw because a change of displayed colour or opacity does not
    // have to mark the grid dirty.
    for (Vertex& v : vertices_) v.color = color;
    context.drawTriangles(frame_->getTexture(), vertices_.data(), vertices_.size(), kGridIndices.data(),
                          kGridIndices.size(), blend_, transform);
}

}  // namespace engine
