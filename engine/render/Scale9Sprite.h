#pragma once
#include <array>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the centre
// along both, to fill the content size. Anchor (0.5, 0.5).
//
// Units: both rectangles are in the texture's points (pixels / content scale), top-left origin, so a
// border of 10 looks the same with SD and HD pictures. `rect` is the part of the texture used; the
// cap insets are the stretchable centre, relative to `rect`'s origin. Empty insets stretch the middle
// third. A content size smaller than the corners shrinks the corners proportionally.
class Scale9Sprite : public Node {
public:
    // Null (logged) when the file cannot be loaded.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The size of `rect`, points.
    Size getOriginalSize() const { return frame_->getRect().size; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    void setContentSize(const Size& size) override;
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    void draw(RenderContext& context, const AffineTransform& transform) override;

private:
    Scale9Sprite() = default;
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);
    void rebuild();
    Point texCoordAt(float x, float y) const;

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendMode blend_ = BlendMode::Alpha;
    std::array<Vertex, 16> vertices_{};  // 4 x 4 grid, row by row from the bottom
    bool dirty_ = true;
};

}  // namespace engine
