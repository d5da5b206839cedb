#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/core/Geometry.h"
#include "engine/render/BlendMode.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Vertex.h"

namespace engine {

class Texture;

// What a node's `draw` submits geometry through. Submissions are collected and sent to SDL with one
// `SDL_RenderGeometry` call per run of the same texture and blend mode, so a batch of sprites from one
// atlas costs one draw call. Anything that changes SDL state (target, clip, direct SDL drawing) must
// call `flush()` first; the context's own operations do.
//
// Positions are given in the submitting node's space with the transform that `draw` received, which
// maps that space to the current target's points; the context maps points to the target's pixels.
// One context exists per SDL renderer (RenderDevice owns it); buffers are reused between frames.
//
// Geometry goes to the driver in bounded slices: a run is sent whenever it holds
// kVerticesPerSend vertices, and the driver is flushed once as many have been sent since its last
// flush. A software GL (llvmpipe) bins every triangle of a frame before it draws any, so a bake of
// hundreds of thousands of triangles would otherwise hold them all at once, in SDL's command queue,
// the GL's vertex buffers and its bins, and that memory stays with the process.
class RenderContext {
public:
    static constexpr size_t kVerticesPerSend = 12288;

    explicit RenderContext(SDL_Renderer* renderer);
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }

    // `texture` null draws untextured, in the vertex colours.
    void drawQuad(Texture* texture, const Quad& quad, BlendMode blend, const AffineTransform& transform);
    // Every three vertices make a triangle.
    void drawTriangles(Texture* texture, const Vertex* vertices, size_t count, BlendMode blend,
                       const AffineTransform& transform);
    // Indexed triangles; indices refer to `vertices`.
    void drawTriangles(Texture* texture, const Vertex* vertices, size_t count, const int* indices,
                       size_t indexCount, BlendMode blend, const AffineTransform& transform);
    // Sends what is collected to SDL.
    void flush();
    // Sends what is collected and has SDL and the GL driver start on every command given so far.
    void flushDriver();
    // A texture is about to be destroyed: geometry still waiting for it is sent first.
    void textureGoing(SDL_Texture* texture);

    // The target stack; the bottom entry is the frame. Pushing flushes, popping flushes and restores
    // the previous target (with its clip).
    void pushTarget(const RenderTarget& target);
    void popTarget();
    const RenderTarget& getTarget() const { return targets_.back(); }
    float getPixelsPerPoint() const { return getTarget().pixelsPerPoint; }
    Size getTargetSizeInPoints() const;
    Point pointToPixel(const Point& p) const;
    // Replaces the frame entry (the bottom of the stack), e.g. when the frame size changes.
    void setFrameTarget(const RenderTarget& frame);

    // Restricts drawing to a rectangle in the current target's points; nested clips intersect. Each
    // push needs its pop before the target changes back.
    void pushClipRect(const Rect& pointsRect);
    void popClipRect();

    // Sends to SDL since the context was made: one SDL_RenderGeometry per run (per slice of a run
    // beyond kVerticesPerSend vertices), except that on the software renderer a run's exact quads go
    // as copies (see QuadCopy).
    uint64_t getDrawCalls() const { return drawCalls_; }

private:
    struct ClipEntry {
        size_t targetDepth;
        SDL_Rect pixels;
    };

    // Starts or continues the run of `texture` and `blend` for `count` more vertices; sends the run
    // so far first when they would take it past one slice.
    void beginRun(Texture* texture, BlendMode blend, size_t count);
    // Sets the run's blend mode on SDL; a pair the renderer refuses draws as Alpha, logged once.
    void applyBlend();
    void sendTriangles(const int* indices, size_t count);
    // Whether indices_[index..] are the six of one quad as drawQuad makes them.
    bool isQuadAt(size_t index) const;
    void sendCopyingExactQuads();
    void appendVertices(const Vertex* vertices, size_t count, const AffineTransform& transform);
    void applyClip();

    using GlFlush = void (*)();

    SDL_Renderer* renderer_;
    GlFlush flushGl_ = nullptr;  // GL backends only
    size_t verticesSinceDriverFlush_ = 0;
    std::vector<RenderTarget> targets_;
    std::vector<ClipEntry> clips_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* runTexture_ = nullptr;
    BlendMode runBlend_ = BlendMode::Alpha;
    uint64_t drawCalls_ = 0;
    std::set<std::pair<BlendFactor, BlendFactor>> refusedBlends_;
    bool copiesExactQuads_ = false;            // the software renderer
    std::vector<int> trianglesBetweenCopies_;  // reused by sendCopyingExactQuads
};

}  // namespace engine
