/*
 * Builds the records that say where a picture sits in a texture. Every factory ends in the
 * five-argument create, which stores its values unchanged in points; the pixel forms convert with
 * the director's content scale factor.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

float contentScale() {
    return Director::getInstance()->getContentScaleFactor();
}

}  // namespace

// The picture counts as untrimmed: no offset, and its own size as the original one.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    // The frame is autoreleased, so a caller that keeps it must retain it.
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    return static_cast<SpriteFrame*>(frame->autorelease());
}

SpriteFrame* SpriteFrame::createWithPixels(Texture* texture, const Rect& rectInPixels, bool rotated,
                                           const Point& offsetInPixels, const Size& originalSizeInPixels) {
    float s = contentScale();
    // With a scale factor of 2, a pixel rectangle at (20, 40) of 128 x 64 becomes (10, 20) and 64
    // x 32 in points.
    Rect rect(rectInPixels.origin / s, rectInPixels.size / s);
    return create(texture, rect, rotated, offsetInPixels / s, originalSizeInPixels / s);
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return create(texture, Rect(0, 0, size.width, size.height));
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture ? create(texture, rect) : nullptr;
}

// Uses the factor at the time of this call, so the pixels match those given to createWithPixels
// only while the factor is the same.
Rect SpriteFrame::getRectInPixels() const {
    float s = contentScale();
    return Rect(rect_.origin * s, rect_.size * s);
}

}  // namespace engine
