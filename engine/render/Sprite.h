#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture: a frame of a texture, a whole file, or no texture at all (a rectangle in the sprite's
// colour; give it a size with setTextureRect). Anchor (0.5, 0.5). The content size is the untrimmed
// picture in points; a trimmed frame is drawn at its offset inside it.
//
// Colour tints the picture (multiplied), opacity is its alpha. With opacity-modifies-colour on, the
// colour is also multiplied by the opacity (a black overlay stays black, a white one darkens as it
// fades). Cascading as in Node.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);  // rect in points
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (with the cache's log line) when no frame has the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another frame; the content size becomes the frame's untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // A new frame describing what is shown now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Changes the texture and keeps the rectangle (for an untextured sprite: shows the whole texture).
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }

    // The part of the texture shown (points, top-left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Offset of the trimmed picture in the untrimmed one, points, y up.
    const Point& getOffsetPosition() const { return offset_; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setOpacityModifyRGB(bool modify) { opacityModifyRGB_ = modify; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    // The colour every vertex gets: displayed colour and opacity, with opacity-modifies-colour applied.
    Color4B getVertexColor() const;
    // The quad in the sprite's own space (points), colours not filled in.
    const Quad& getQuad() const;

    // Inside a sprite batch, a child sprite (or one in the child's subtree) with another texture is
    // refused with a log line.
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void setContentSize(const Size& size) override;

    void draw(RenderContext& context, const AffineTransform& transform) override;

protected:
    Sprite() = default;

private:
    bool acceptsChild(Node* child) const;
    void updateQuad() const;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool opacityModifyRGB_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    mutable Quad quad_{};
    mutable bool quadDirty_ = true;
};

}  // namespace engine
