#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

// Draws one body from its shapes, for areas that have no picture of their own: each circle and polygon
// outlined by a soft black line 4 points wide with a white line 2 points wide on it, and one sprite
// frame tiled over the outlines' bounding box (not clipped to the shapes). Everything is drawn once, at
// creation, into draw nodes and a render texture, to be baked again by the stage; nothing of it is
// redone per frame. Edge and chain shapes are not drawn.
//
// Node space is the body's space in points (100 per metre); the caller places the node at the body
// position x 100. The pattern texture is in points, so its pixels follow the content scale.
class PatternedBodyNode : public engine::Node {
public:
    // Null when the body is missing. A missing or empty pattern frame leaves only the outlines (logged).
    static PatternedBodyNode* create(b2Body* body, engine::SpriteFrame* patternFrame);
    bool initWithBodyAndPtn(b2Body* body, engine::SpriteFrame* patternFrame);

    // Redraws outlines, fill drawing and pattern from the body's current shapes.
    void updateContent();

    void drawToNode(engine::DrawNode* node);
    void drawCircle(engine::DrawNode* node, const b2CircleShape& circle);
    void drawPolygon(engine::DrawNode* node, const b2PolygonShape& polygon);
    void drawToLineNode(engine::DrawNode* node, int width, const engine::Color4F& color);
    void drawLinePolygon(engine::DrawNode* node, const b2PolygonShape& polygon, int width,
                         const engine::Color4F& color);
    void drawLineCircle(engine::DrawNode* node, const b2CircleShape& circle, int width,
                        const engine::Color4F& color);
    // A row of dots one point apart from `from` up to, not including, `to`; each widens the box.
    void drawLine(engine::DrawNode* node, const engine::Point& from, const engine::Point& to, int width,
                  const engine::Color4F& color);
    // Tiles the pattern over the box; the shape texture is rendered when first asked for.
    void fill();

    // The box of every outline point drawn (points, node space); it always contains the origin.
    float getMinX() const { return minX; }
    float getMinY() const { return minY; }
    float getMaxX() const { return maxX; }
    float getMaxY() const { return maxY; }
    // The tiled pattern (a child), null until a pattern was drawn.
    engine::RenderTexture* getPatternTexture() const { return patternTexture; }
    // The shapes filled solid, over the same box, for a caller that wants to mask the pattern; null
    // without a box. Rendered on the first request after the content was drawn (nothing the node
    // shows needs it), at the content scale of that moment.
    engine::RenderTexture* getShapeTexture();

protected:
    PatternedBodyNode() = default;

private:
    void bakePattern(float width, float height);
    void bakeShapes();
    engine::Point boxCentre(float width, float height) const;
    // The dots drawLine draws from `from` to `to`, and those of all the outlines.
    static size_t dotsOnLine(const engine::Point& from, const engine::Point& to);
    size_t outlineDots() const;

    b2Body* body = nullptr;  // owned by the world
    engine::RefPtr<engine::SpriteFrame> patternFrame;
    engine::RefPtr<engine::DrawNode> fillDrawing;        // not attached
    engine::DrawNode* whiteOutline = nullptr;            // child
    engine::DrawNode* blackOutline = nullptr;            // child
    engine::RenderTexture* patternTexture = nullptr;     // child
    engine::RefPtr<engine::RenderTexture> shapeTexture;  // not attached; made by getShapeTexture
    engine::Size fillSize;                               // the box as baked, cut to the largest texture
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};
