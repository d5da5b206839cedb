/*
 * Turns a rectangle of a texture into a coloured quad for the render context. The setters store
 * texture, rectangle, offset and flips and mark the cached quad dirty; getQuad rebuilds it on the
 * next use, and draw colours a copy of it. Factories end in an init method and hand out
 * autoreleased sprites, or null on failure. Adding a child first asks the nearest sprite batch
 * above, if there is one, whether it takes the child's whole subtree.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Passes the new sprite's reference to the autorelease pool when init succeeds, and drops it when
// init fails, so a half-built sprite does not leak.
template <typename Init>
Sprite* make(Sprite* sprite, Init init) {
    if (init(sprite)) return static_cast<Sprite*>(sprite->autorelease());
    sprite->release();
    return nullptr;
}

// The search starts at the node itself and stops at the nearest batch.
SpriteBatchNode* batchAbove(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (auto* batch = dynamic_cast<const SpriteBatchNode*>(n)) return const_cast<SpriteBatchNode*>(batch);
    }
    return nullptr;
}

}  // namespace

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

// Leaves the offset alone; initWithSpriteFrame fills it in afterwards through setSpriteFrame.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The init above made the content size that of the trimmed picture; this sets the untrimmed
    // size and the offset. A 40 x 30 picture trimmed from 64 x 64 ends with a content size of 64 x
    // 64.
    setSpriteFrame(frame);
    return true;
}

// Null is ignored, so a name the cache does not know leaves the present picture in place.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    offset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// The current content size serves as the untrimmed size, so a size set with setContentSize goes
// into the new frame too.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, getContentSize());
}

// Compares what is drawn and where; the untrimmed size is not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_ && frame->getOffset() == offset_;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_.get()) return;
    bool wasUntextured = !texture_;
    texture_ = texture;
    // A sprite that had no texture gives up its rectangle and offset for the whole picture.
    if (wasUntextured && texture) {
        Size size = texture->getContentSize();
        offset_ = Point();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
    // The rectangle may be the same, but its texture coordinates are fractions of the new
    // texture's size.
    quadDirty_ = true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance()->addImage(file));
}

void Sprite::setTextureRect(const Rect& rect) {
    // The rectangle counts as an untrimmed picture here, so an offset from an earlier frame must
    // not shift it.
    offset_ = Point();
    setTextureRect(rect, false, rect.size);
}

// Keeps offset_ as it is, so callers set it themselves. The qualified call below bypasses
// overrides of setContentSize.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    Node::setContentSize(untrimmedSize);
    quadDirty_ = true;
}

// The picture is not stretched, only centred anew: a 40 x 40 rectangle in a 100 x 100 content size
// covers 30 to 70 on both axes.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    quadDirty_ = true;
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    quadDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    quadDirty_ = true;
}

Color4B Sprite::getVertexColor() const {
    Color3B c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    if (opacityModifyRGB_) {
        // The products are computed as int, so they cannot overflow a byte before the division.
        // White at opacity 128 becomes 255 * 128 / 255 = 128 in each channel, with alpha 128.
        c = Color3B{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                    static_cast<uint8_t>(c.b * a / 255)};
    }
    return Color4B(c, a);
}

// The reference is to the cached quad, whose values change with the next rebuild.
const Quad& Sprite::getQuad() const {
    if (quadDirty_) updateQuad();
    return quad_;
}

void Sprite::updateQuad() const {
    quadDirty_ = false;
    // Where the trimmed picture sits in the untrimmed content, y up.
    const Size& content = getContentSize();
    // A flip mirrors the whole untrimmed picture, so the trimmed part moves to the other side of
    // its centre.
    Point offset(flippedX_ ? -offset_.x : offset_.x, flippedY_ ? -offset_.y : offset_.y);
    // Content 100 x 80, rectangle 60 x 40 and offset (5, -10) give x from 25 to 85 and y from 10
    // to 50; flipped in x, the picture spans 15 to 75.
    float x0 = (content.width - rect_.size.width) * 0.5f + offset.x;
    float y0 = (content.height - rect_.size.height) * 0.5f + offset.y;
    float x1 = x0 + rect_.size.width;
    float y1 = y0 + rect_.size.height;
    quad_[0].position = Point(x0, y0);
    quad_[1].position = Point(x1, y0);
    quad_[2].position = Point(x1, y1);
    quad_[3].position = Point(x0, y1);
    // An untextured sprite needs positions only, and there is no texture size to divide by.
    if (!texture_) return;

    // Texture coordinates of the displayed corners: lower-left, lower-right, upper-right, upper-left.
    Size tex = texture_->getContentSize();
    float u0 = rect_.origin.x / tex.width;
    float v0 = rect_.origin.y / tex.height;
    Point uv[4];
    if (rotated_) {
        // Stored turned 90 degrees clockwise: the region is rect.height wide and rect.width tall.
        float u1 = (rect_.origin.x + rect_.size.height) / tex.width;
        float v1 = (rect_.origin.y + rect_.size.width) / tex.height;
        // The picture's lower-left corner lies at the upper left of the turned region. A 60 x 40
        // rectangle at (10, 20) in a 100 x 100 texture covers u 0.1 to 0.5 and v 0.2 to 0.8, so
        // this corner gets (0.1, 0.2).
        uv[0] = Point(u0, v0);
        uv[1] = Point(u0, v1);
        uv[2] = Point(u1, v1);
        uv[3] = Point(u1, v0);
    } else {
        float u1 = (rect_.origin.x + rect_.size.width) / tex.width;
        float v1 = (rect_.origin.y + rect_.size.height) / tex.height;
        // v grows downwards in the texture while y grows upwards in the sprite, so the lower
        // corners take the larger v.
        uv[0] = Point(u0, v1);
        uv[1] = Point(u1, v1);
        uv[2] = Point(u1, v0);
        uv[3] = Point(u0, v0);
    }
    // The entries are ordered by displayed corner, so the same swaps serve upright and turned
    // frames.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    for (int i = 0; i < 4; ++i) quad_[i].texCoord = uv[i];
}

void Sprite::draw(RenderContext& context, const AffineTransform& transform) {
    const Quad& local = getQuad();
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // Colour goes into a copy at each draw, which is why a change of colour or opacity need not
    // mark the quad dirty.
    Quad quad = local;
    Color4B color = getVertexColor();
    for (Vertex& v : quad) v.color = color;
    context.drawQuad(texture_.get(), quad, blend_, transform);
}

bool Sprite::acceptsChild(Node* child) const {
    SpriteBatchNode* batch = batchAbove(this);
    // A null child passes, which leaves it to Node::addChild.
    if (!batch || !child) return true;
    return batch->acceptsSubtree(child);
}

void Sprite::addChild(Node* child, int localZOrder) {
    if (acceptsChild(child)) Node::addChild(child, localZOrder);
}

void Sprite::addChild(Node* child, int localZOrder, int tag) {
    if (acceptsChild(child)) Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int localZOrder, const std::string& name) {
    if (acceptsChild(child)) Node::addChild(child, localZOrder, name);
}

}  // namespace engine
