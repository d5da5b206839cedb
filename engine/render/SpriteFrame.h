#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture inside a texture. Every value is in points (pixels / content scale factor), the pixel
// forms aside:
// - rect: where the picture sits in the texture, top-left origin, y down; its size is the picture as
//   displayed (for a rotated frame the texture region is rect.height wide and rect.width tall);
// - rotated: stored turned 90 degrees clockwise in the texture;
// - offset: centre of the trimmed picture minus centre of the untrimmed one, y up;
// - originalSize: the untrimmed size, which is a sprite's content size.
// A frame retains its texture.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    // The same from pixel values (what atlas property lists give).
    static SpriteFrame* createWithPixels(Texture* texture, const Rect& rectInPixels, bool rotated,
                                         const Point& offsetInPixels, const Size& originalSizeInPixels);
    // A frame of a whole file, or of `rect` (points) in it; null when the file cannot be loaded.
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Rect getRectInPixels() const;
    bool isRotated() const { return rotated_; }
    const Point& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace engine
