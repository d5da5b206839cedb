/*
 * Turns the fixtures of a Box2D body into two dotted outlines and a tiled pattern texture. The
 * outline pass does double duty: each dot it places also widens the box minX..maxY, and fill then
 * sizes the pattern from that box, so outlines come before fill. The solid shapes go into a
 * drawing of their own, which is rendered to a texture only when getShapeTexture asks for it. The
 * body is borrowed, and it must still be alive whenever updateContent runs.
 */
#include "PatternedBodyNode.h"

#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Box2DUtil.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kTag = "physics";
constexpr float kPointsPerMetre = Box2DUtil::kPointsPerMetre;
constexpr float kDegreesPerRadian = Box2DUtil::kDegreesPerRadian;
// Tied to the 10 degrees in circlePoints: 36 steps of 10 make one full turn, so change both
// together.
constexpr int kCircleSteps = 36;

const engine::Color4F kWhite(1, 1, 1, 1);
const engine::Color4F kBlack(0, 0, 0, 1);
const engine::Color4F kBlue(0, 0, 1, 1);

engine::Point toPoints(const b2Vec2& v) {
    return engine::Point(v.x * kPointsPerMetre, v.y * kPointsPerMetre);
}

// The corners of a circle's outline, every 10 degrees.
std::vector<engine::Point> circlePoints(const b2CircleShape& circle) {
    const float r = circle.m_radius * kPointsPerMetre;
    const engine::Point centre = toPoints(circle.m_p);
    std::vector<engine::Point> points;
    for (int k = 0; k < kCircleSteps; ++k) {
        // k = 9 gives 90 degrees, the point straight above the centre. The last point is at 350
        // degrees; callers wrap round to the first to close the circle.
        float theta = static_cast<float>(k) * 10.0f / kDegreesPerRadian;
        points.emplace_back(r * std::cos(theta) + centre.x, r * std::sin(theta) + centre.y);
    }
    return points;
}

// The largest side, in points, of a texture the renderer makes.
float largestTextureSide() {
    int pixels = engine::RenderDevice::getInstance().getMaxTextureSide();
    // The limit is in pixels while boxes are in points: 4096 pixels at a content scale of 2 allow
    // 2048 points.
    return static_cast<float>(pixels) / engine::Director::getInstance()->getContentScaleFactor();
}

}  // namespace

PatternedBodyNode* PatternedBodyNode::create(b2Body* body, engine::SpriteFrame* patternFrame) {
    auto* node = new PatternedBodyNode();
    if (node->initWithBodyAndPtn(body, patternFrame)) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool PatternedBodyNode::initWithBodyAndPtn(b2Body* newBody, engine::SpriteFrame* frame) {
    if (!newBody) {
        engine::logError(kTag, "PatternedBodyNode needs a body");
        return false;
    }
    if (!Node::init()) return false;
    body = newBody;
    patternFrame = frame;
    // Black is added before white, so the narrower white line lies on top and leaves a black rim.
    blackOutline = engine::DrawNode::create();
    addChild(blackOutline);
    whiteOutline = engine::DrawNode::create();
    addChild(whiteOutline);
    // Held by its RefPtr alone, since it never becomes a child; bakeShapes visits it by hand.
    fillDrawing = engine::DrawNode::create();
    // Box2D angles are radians and the node turns the opposite way in degrees: 0.5 radians becomes
    // about -28.6. This is set only here, so updateContent does not follow a body that has turned
    // since.
    setRotation(-body->GetAngle() * kDegreesPerRadian);
    updateContent();
    return true;
}

// fill has to come last because it reads the box that the two outline passes widen. drawToNode
// leaves the box alone.
void PatternedBodyNode::updateContent() {
    drawToNode(fillDrawing.get());
    drawToLineNode(whiteOutline, 2, kWhite);
    drawToLineNode(blackOutline, 4, kBlack);
    fill();
}

void PatternedBodyNode::drawToNode(engine::DrawNode* node) {
    node->clear();
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Shape* shape = fixture->GetShape();
        // The shape's type is checked before each cast; a shape that is neither circle nor polygon
        // is passed over.
        if (shape->GetType() == b2Shape::e_circle) {
            drawCircle(node, *static_cast<b2CircleShape*>(shape));
        } else if (shape->GetType() == b2Shape::e_polygon) {
            drawPolygon(node, *static_cast<b2PolygonShape*>(shape));
        }
    }
}

void PatternedBodyNode::drawCircle(engine::DrawNode* node, const b2CircleShape& circle) {
    node->drawDot(toPoints(circle.m_p), circle.m_radius * kPointsPerMetre, kBlue);
}

void PatternedBodyNode::drawPolygon(engine::DrawNode* node, const b2PolygonShape& polygon) {
    std::vector<engine::Point> vertices;
    for (int32 i = 0; i < polygon.m_count; ++i) vertices.push_back(toPoints(polygon.m_vertices[i]));
    node->drawPolygon(vertices.data(), vertices.size(), kWhite, 0, kWhite);
}

void PatternedBodyNode::drawToLineNode(engine::DrawNode* node, int width, const engine::Color4F& color) {
    node->clear();
    // Long outlines are tens of thousands of triangles: their room is made once.
    node->reserve(outlineDots() * (engine::DrawNode::dotTriangles(static_cast<float>(width - 1)) +
                                   engine::DrawNode::dotTriangles(static_cast<float>(width))));
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            drawLineCircle(node, *static_cast<b2CircleShape*>(shape), width, color);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            drawLinePolygon(node, *static_cast<b2PolygonShape*>(shape), width, color);
        }
    }
}

// Must walk the same segments as drawLineCircle and drawLinePolygon, or the reserved room would
// not fit. A square with 1 metre sides has four lines of 100 points, so 400 dots. Each is drawn
// twice, which is why the caller adds up the triangles of both dot sizes.
size_t PatternedBodyNode::outlineDots() const {
    size_t dots = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const std::vector<engine::Point> points = circlePoints(*static_cast<const b2CircleShape*>(shape));
            for (int k = 0; k < kCircleSteps; ++k)
                dots += dotsOnLine(points[k], points[(k + 1) % kCircleSteps]);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto& polygon = *static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < polygon.m_count; ++i)
                dots += dotsOnLine(toPoints(polygon.m_vertices[i]),
                                   toPoints(polygon.m_vertices[(i + 1) % polygon.m_count]));
        }
    }
    return dots;
}

size_t PatternedBodyNode::dotsOnLine(const engine::Point& from, const engine::Point& to) {
    const float length = from.distance(to);
    size_t dots = 0;
    for (float t = 0; t < length; t += 1) ++dots;
    return dots;
}

// The index wraps, so the last vertex joins the first. Each line leaves out its end point, which
// the next line draws as its start.
void PatternedBodyNode::drawLinePolygon(engine::DrawNode* node, const b2PolygonShape& polygon, int width,
                                        const engine::Color4F& color) {
    const int32 n = polygon.m_count;
    for (int32 i = 0; i < n; ++i)
        drawLine(node, toPoints(polygon.m_vertices[i]), toPoints(polygon.m_vertices[(i + 1) % n]), width,
                 color);
}

// The circle is drawn as 36 chords. At a radius of 1 metre a chord is about 17.4 points long and
// gets 18 dots.
void PatternedBodyNode::drawLineCircle(engine::DrawNode* node, const b2CircleShape& circle, int width,
                                       const engine::Color4F& color) {
    const std::vector<engine::Point> points = circlePoints(circle);
    for (int k = 0; k < kCircleSteps; ++k)
        drawLine(node, points[k], points[(k + 1) % kCircleSteps], width, color);
}

void PatternedBodyNode::drawLine(engine::DrawNode* node, const engine::Point& from, const engine::Point& to,
                                 int width, const engine::Color4F& color) {
    const float length = from.distance(to);
    // Two equal points have no direction, and dividing by their zero distance would put invalid
    // coordinates into the dots and the box.
    if (!(length > 0)) return;
    const engine::Point direction = (to - from) / length;
    // The wider dot has a quarter of the alpha, which softens the edge: a width of 4 gives a dot
    // of size 3 in full colour and one of size 4 in the soft colour.
    const engine::Color4F soft(color.r, color.g, color.b, color.a * 0.25f);
    for (float t = 0; t < length; t += 1) {
        engine::Point p = from + direction * t;
        node->drawDot(p, static_cast<float>(width - 1), color);
        node->drawDot(p, static_cast<float>(width), soft);
        // The box starts at 0, 0 and can only widen, which is why it contains the origin. It takes
        // the dots' centres, not their radii, so the outline reaches slightly beyond it.
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
}

void PatternedBodyNode::fill() {
    float width = maxX - minX;
    float height = maxY - minY;
    // With no circle or polygon to outline, the box stays 0 by 0 and nothing is baked.
    if (!(width > 0) || !(height > 0)) return;
    // A body beyond the largest texture is cut at the largest texture, from the box's lower-left.
    const float largest = largestTextureSide();
    if (width > largest || height > largest) {
        engine::logError(kTag, "patterned body of %g x %g points exceeds the largest texture; cut to %g",
                         width, height, largest);
        width = std::min(width, largest);
        height = std::min(height, largest);
    }
    bakePattern(width, height);
    // Keeps the size after any cut, so that the shape texture covers the same area as the pattern.
    // Clearing shapeTexture makes the next getShapeTexture render the new drawing.
    fillSize = engine::Size(width, height);
    shapeTexture = nullptr;
}

engine::RenderTexture* PatternedBodyNode::getShapeTexture() {
    // fillSize is zero until fill has got past its checks. If the render texture could not be
    // made, the pointer stays null and the next request tries again.
    if (!shapeTexture && fillSize.width > 0 && fillSize.height > 0) bakeShapes();
    return shapeTexture.get();
}

// Measured from the lower-left corner with the size passed in, so a cut box keeps that corner:
// from -50, -50 a size of 100 by 60 has its centre at 0, -20.
engine::Point PatternedBodyNode::boxCentre(float width, float height) const {
    return engine::Point(minX + width * 0.5f, minY + height * 0.5f);
}

void PatternedBodyNode::bakePattern(float width, float height) {
    // The pointer does not own the child, so it is cleared along with the removal. The early
    // returns below then leave it null.
    if (patternTexture) {
        removeChild(patternTexture);
        patternTexture = nullptr;
    }
    const engine::Size tile = patternFrame ? patternFrame->getOriginalSize() : engine::Size();
    if (!(tile.width > 0) || !(tile.height > 0)) {
        engine::logError(kTag, "patterned body without a pattern frame of positive size; outlines only");
        return;
    }
    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (!texture) return;
    // Rounded up so that the tiles reach the far edge: a width of 250 with tiles of 64 needs 4
    // columns, and the texture's edge cuts off the last 6 points.
    const int columns = static_cast<int>(std::ceil(width / tile.width));
    const int rows = static_cast<int>(std::ceil(height / tile.height));

    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(patternFrame.get());
    // The frame's texture is a shared atlas: nearest filtering (no seams between tiles) only for this
    // bake. The renderer reads the filter when the drawing is flushed, at the end.
    engine::Texture* atlas = sprite->getTexture();
    const engine::TextureFilter previous = atlas ? atlas->getFilter() : engine::TextureFilter::Linear;
    if (atlas) atlas->setAliasTexParameters();
    // With the anchor in the corner, a position is a tile's lower-left: column 2 of 64-point tiles
    // starts at 128.
    sprite->setAnchorPoint(engine::Point());
    texture->beginWithClear(1, 1, 1, 1);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            sprite->setPosition(static_cast<float>(c) * sprite->getContentSize().width,
                                static_cast<float>(r) * sprite->getContentSize().height);
            texture->visitNode(sprite);
        }
    }
    texture->end();
    // Must follow end, which flushes the drawing; restored any earlier, the old filter would be
    // used for the tiles.
    if (atlas) atlas->setFilter(previous);

    texture->setPosition(boxCentre(width, height));
    patternTexture = texture;
    addChild(patternTexture);
}

void PatternedBodyNode::bakeShapes() {
    const float width = fillSize.width;
    const float height = fillSize.height;
    shapeTexture = engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (!shapeTexture) return;
    // Cleared to transparent, unlike the pattern's opaque white, so that only the shapes have
    // alpha.
    shapeTexture->beginWithClear(0, 0, 0, 0);
    // Moves the box's lower-left corner to the texture's origin: with minX at -50 the drawing
    // shifts 50 to the right.
    fillDrawing->setPosition(-minX, -minY);
    shapeTexture->visitNode(fillDrawing.get());
    shapeTexture->end();
    shapeTexture->setPosition(boxCentre(width, height));
}
