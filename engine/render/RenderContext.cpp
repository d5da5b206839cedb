/*
 * Gathers triangles into runs that share a texture and blend mode and sends each run to SDL as one
 * batch. The draw methods call beginRun, which flushes when the new triangles cannot join the
 * waiting run, then append vertices converted to target pixels and indices offset to match.
 * Changing the target or the clip flushes first, so waiting triangles are drawn under the state
 * they were issued in. Targets and clips are stacks, and each clip records the target depth it
 * belongs to.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/QuadCopy.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

struct FactorInfo {
    SDL_BlendFactor sdl;
    const char* name;
};

// By BlendFactor, in its order.
constexpr FactorInfo kFactors[] = {
    {SDL_BLENDFACTOR_ZERO, "zero"},
    {SDL_BLENDFACTOR_ONE, "one"},
    {SDL_BLENDFACTOR_SRC_COLOR, "source colour"},
    {SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, "one minus source colour"},
    {SDL_BLENDFACTOR_SRC_ALPHA, "source alpha"},
    {SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, "one minus source alpha"},
    {SDL_BLENDFACTOR_DST_COLOR, "destination colour"},
    {SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, "one minus destination colour"},
    {SDL_BLENDFACTOR_DST_ALPHA, "destination alpha"},
    {SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA, "one minus destination alpha"},
};

const FactorInfo& infoOf(BlendFactor factor) {
    // The enum value is the index, unchecked, so a new BlendFactor needs its row in kFactors at
    // the same position.
    return kFactors[static_cast<int>(factor)];
}

// SDL's own modes draw on every renderer (the software one too); any other pair is composed.
SDL_BlendMode toSdl(BlendMode blend) {
    if (blend == BlendMode::Alpha) return SDL_BLENDMODE_BLEND;
    if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    if (blend == BlendMode::Opaque) return SDL_BLENDMODE_NONE;
    SDL_BlendFactor source = infoOf(blend.source).sdl;
    SDL_BlendFactor destination = infoOf(blend.destination).sdl;
    return SDL_ComposeCustomBlendMode(source, destination, SDL_BLENDOPERATION_ADD, source, destination,
                                      SDL_BLENDOPERATION_ADD);
}

// Shared by drawQuad, which writes this pattern, and isQuadAt, which looks for it; the two must
// agree for quads to be found again.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer) {
    int w = 0;
    int h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The bottom entry stands for the renderer's default target. popTarget never removes it, so
    // getTarget has an entry to return, and setFrameTarget can replace it.
    targets_.push_back(RenderTarget{nullptr, w, h, 1});
    SDL_RendererInfo info{};
    bool software =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Only the software renderer gets exact quads as copies; the others take every run as
    // triangles.
    copiesExactQuads_ = software;
    if (renderer_ && !software) {
        flushGl_ = reinterpret_cast<GlFlush>(SDL_GL_GetProcAddress("glFlush"));
        if (!flushGl_) logWarning(kTag, "glFlush is not found; drawing may pile up in the driver");
    }
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void RenderContext::drawQuad(Texture* texture, const Quad& quad, BlendMode blend,
                             const AffineTransform& transform) {
    beginRun(texture, blend, quad.size());
    // A texture was given but has no SDL texture. Going on would draw its quad as plain colour.
    // The same check follows beginRun in both drawTriangles.
    if (texture && !runTexture_) return;
    // Read after beginRun, which may have flushed and emptied vertices_; an earlier value would
    // point past the new run's vertices.
    int base = static_cast<int>(vertices_.size());
    appendVertices(quad.data(), quad.size(), transform);
    for (int index : kQuadIndices) indices_.push_back(base + index);
}

void RenderContext::drawTriangles(Texture* texture, const Vertex* vertices, size_t count, BlendMode blend,
                                  const AffineTransform& transform) {
    // Leftover vertices that make no whole triangle are dropped: 7 become 6. Slices end between
    // triangles only as long as kVerticesPerSend is a multiple of 3.
    const size_t used = count - count % 3;
    // Whole triangles, one slice at a time.
    for (size_t first = 0; first < used; first += kVerticesPerSend) {
        const size_t slice = std::min(kVerticesPerSend, used - first);
        beginRun(texture, blend, slice);
        if (texture && !runTexture_) return;
        int base = static_cast<int>(vertices_.size());
        appendVertices(vertices + first, slice, transform);
        for (size_t i = 0; i < slice; ++i) indices_.push_back(base + static_cast<int>(i));
    }
}

void RenderContext::drawTriangles(Texture* texture, const Vertex* vertices, size_t count, const int* indices,
                                  size_t indexCount, BlendMode blend, const AffineTransform& transform) {
    if (count == 0 || indexCount < 3) return;
    size_t used = indexCount - indexCount % 3;
    // All used indices are checked before anything is queued, so a bad one leaves the waiting run
    // as it was.
    for (size_t i = 0; i < used; ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= count) {
            ENGINE_ASSERT(false, "render: drawTriangles index out of range; nothing drawn");
            return;
        }
    }
    // Unlike the version without indices this is not sliced, since an index may refer to any of
    // the vertices; a large mesh goes out as a single run.
    beginRun(texture, blend, count);
    if (texture && !runTexture_) return;
    int base = static_cast<int>(vertices_.size());
    appendVertices(vertices, count, transform);
    for (size_t i = 0; i < used; ++i) indices_.push_back(base + indices[i]);
}

void RenderContext::beginRun(Texture* texture, BlendMode blend, size_t count) {
    SDL_Texture* sdlTexture = texture ? texture->getSdlTexture() : nullptr;
    const bool sameRun = sdlTexture == runTexture_ && blend == runBlend_;
    // Must come before the new texture and blend are stored, because flush draws the waiting
    // vertices with runTexture_ and runBlend_.
    if (!vertices_.empty() && (!sameRun || vertices_.size() + count > kVerticesPerSend)) flush();
    runTexture_ = sdlTexture;
    runBlend_ = blend;
}

void RenderContext::appendVertices(const Vertex* vertices, size_t count, const AffineTransform& transform) {
    // Points of the target to its pixels in one transform: y flips about the target's top.
    const RenderTarget& target = getTarget();
    float s = target.pixelsPerPoint;
    // Applied after the caller's transform. On a target 200 pixels high with 2 pixels per point, y
    // = 30 becomes 200 - 60 = 140.
    AffineTransform toPixels{s, 0, 0, -s, 0, static_cast<float>(target.pixelsHigh)};
    AffineTransform t = toPixels.concat(transform);
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = t.a * v.position.x + t.c * v.position.y + t.tx;
        out.position.y = t.b * v.position.x + t.d * v.position.y + t.ty;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.texCoord.x;
        out.tex_coord.y = v.texCoord.y;
        vertices_.push_back(out);
    }
}

void RenderContext::flush() {
    if (vertices_.empty()) return;
    applyBlend();
    if (copiesExactQuads_ && runTexture_) {
        sendCopyingExactQuads();
    } else {
        sendTriangles(indices_.data(), indices_.size());
    }
    ++drawCalls_;
    // SDL and the GL draw one vertex per index.
    verticesSinceDriverFlush_ += indices_.size();
    vertices_.clear();
    indices_.clear();
    // flushDriver calls flush again; the vertices are already cleared, so that inner call returns
    // at once and the recursion ends there.
    if (verticesSinceDriverFlush_ >= kVerticesPerSend) flushDriver();
}

// Empties three queues in order: this run into SDL, SDL's queued commands into the graphics API,
// and the GL's own buffer into execution. Another order would leave the later triangles waiting.
void RenderContext::flushDriver() {
    flush();
    if (renderer_) SDL_RenderFlush(renderer_);  // SDL checks no renderer here
    if (flushGl_) flushGl_();
    verticesSinceDriverFlush_ = 0;
}

void RenderContext::sendTriangles(const int* indices, size_t count) {
    if (count == 0) return;
    // The whole vertex list goes along even when only some indices are sent, as those indices
    // count from the start of the run.
    SDL_RenderGeometry(renderer_, runTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices,
                       static_cast<int>(count));
}

// True when six indices from `index` on follow kQuadIndices above a common base, for example 8, 9,
// 10, 8, 10, 11 with base 8, and the four vertices exist.
bool RenderContext::isQuadAt(size_t index) const {
    if (index + 6 > indices_.size()) return false;
    int base = indices_[index];
    if (base < 0 || static_cast<size_t>(base) + 4 > vertices_.size()) return false;
    for (int i = 0; i < 6; ++i) {
        if (indices_[index + static_cast<size_t>(i)] != base + kQuadIndices[i]) return false;
    }
    return true;
}

// The run's triangles in order, its exact quads as copies between them.
void RenderContext::sendCopyingExactQuads() {
    trianglesBetweenCopies_.clear();
    for (size_t i = 0; i < indices_.size();) {
        QuadCopy copy;
        if (isQuadAt(i) && planQuadCopy(runTexture_, &vertices_[static_cast<size_t>(indices_[i])], copy)) {
            // Triangles gathered so far lie beneath this quad, so they are sent before the copy to
            // keep the drawing order.
            sendTriangles(trianglesBetweenCopies_.data(), trianglesBetweenCopies_.size());
            trianglesBetweenCopies_.clear();
            drawQuadCopy(renderer_, runTexture_, copy);
            i += 6;
        } else {
            // A quad that cannot be copied comes through here as two triangles: after the first,
            // the remaining 0, 2, 3 does not match the quad pattern, so it is added in the next
            // round.
            trianglesBetweenCopies_.insert(
                trianglesBetweenCopies_.end(), indices_.begin() + static_cast<long>(i),
                indices_.begin() + static_cast<long>(std::min(i + 3, indices_.size())));
            i += 3;
        }
    }
    // Sends what followed the last copy, or the whole run when nothing could be copied.
    sendTriangles(trianglesBetweenCopies_.data(), trianglesBetweenCopies_.size());
}

void RenderContext::applyBlend() {
    auto pair = std::make_pair(runBlend_.source, runBlend_.destination);
    // A pair the renderer refused before goes straight to normal blending, so the warning below
    // appears once per pair for this context.
    SDL_BlendMode mode = refusedBlends_.count(pair) ? SDL_BLENDMODE_BLEND : toSdl(runBlend_);
    // The texture's mode governs textured triangles and the renderer's draw mode untextured ones,
    // so both are set. If either is refused, both are put back to normal blending below.
    bool accepted = (!runTexture_ || SDL_SetTextureBlendMode(runTexture_, mode) == 0) &&
                    SDL_SetRenderDrawBlendMode(renderer_, mode) == 0;
    if (accepted) return;
    refusedBlends_.insert(pair);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    logWarning(kTag, "the %s renderer cannot blend %s with %s; drawing with normal blending",
               info.name ? info.name : "current", infoOf(runBlend_.source).name,
               infoOf(runBlend_.destination).name);
    if (runTexture_) SDL_SetTextureBlendMode(runTexture_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Has to be called while the texture is still alive, since the flush draws the waiting triangles
// with it. The handle is then dropped so that no later step uses it.
void RenderContext::textureGoing(SDL_Texture* texture) {
    if (texture && texture == runTexture_) {
        flush();
        runTexture_ = nullptr;
    }
}

void RenderContext::pushTarget(const RenderTarget& target) {
    flush();
    targets_.push_back(target);
    SDL_SetRenderTarget(renderer_, target.texture);
    // Clips pushed on the outer target have a smaller depth, so the new target starts without a
    // clip.
    applyClip();
}

void RenderContext::popTarget() {
    ENGINE_ASSERT(targets_.size() > 1, "render: popTarget without pushTarget");
    if (targets_.size() <= 1) return;
    flush();
    while (!clips_.empty() && clips_.back().targetDepth >= targets_.size()) clips_.pop_back();
    // Comes after the clips of this target are dropped, as their depth is compared with the stack
    // size that still includes it. applyClip then brings back the outer target's clip.
    targets_.pop_back();
    SDL_SetRenderTarget(renderer_, targets_.back().texture);
    applyClip();
}

Size RenderContext::getTargetSizeInPoints() const {
    const RenderTarget& target = getTarget();
    return Size(target.pixelsWide / target.pixelsPerPoint, target.pixelsHigh / target.pixelsPerPoint);
}

Point RenderContext::pointToPixel(const Point& p) const {
    const RenderTarget& target = getTarget();
    return Point(p.x * target.pixelsPerPoint, target.pixelsHigh - p.y * target.pixelsPerPoint);
}

void RenderContext::setFrameTarget(const RenderTarget& frame) {
    flush();
    targets_.front() = frame;
    // With other targets pushed on top, the new frame is only stored here; popTarget binds it when
    // it becomes the top again.
    if (targets_.size() == 1) SDL_SetRenderTarget(renderer_, frame.texture);
}

void RenderContext::pushClipRect(const Rect& pointsRect) {
    flush();
    // Since y flips, the rectangle's top edge (max y) gives the smaller pixel row. At 1 pixel per
    // point on a target 100 high, x 10 to 30 and y 20 to 50 become x 10, y 50, w 20, h 30.
    Point a = pointToPixel(Point(pointsRect.getMinX(), pointsRect.getMaxY()));
    Point b = pointToPixel(Point(pointsRect.getMaxX(), pointsRect.getMinY()));
    SDL_Rect pixels{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
    // Rounding the edges and taking their difference, instead of rounding the size, makes clips
    // that share an edge in points share it in pixels.
    pixels.w = std::max(0, static_cast<int>(std::lround(b.x)) - pixels.x);
    pixels.h = std::max(0, static_cast<int>(std::lround(b.y)) - pixels.y);
    // A nested clip can only shrink the one around it, but only on the same target, as the pixels
    // of another target mean something else. Without overlap the size becomes 0, which applyClip
    // turns into a clip that hides everything.
    if (!clips_.empty() && clips_.back().targetDepth == targets_.size()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clips_.back().pixels, &pixels, &both))
            both = SDL_Rect{pixels.x, pixels.y, 0, 0};
        pixels = both;
    }
    // Stored already intersected, so applyClip needs just the top entry and popping restores the
    // outer clip.
    clips_.push_back(ClipEntry{targets_.size(), pixels});
    applyClip();
}

void RenderContext::popClipRect() {
    ENGINE_ASSERT(!clips_.empty() && clips_.back().targetDepth == targets_.size(),
                  "render: popClipRect without pushClipRect on this target");
    if (clips_.empty() || clips_.back().targetDepth != targets_.size()) return;
    // Triangles still waiting were drawn inside the clip, so they must go out before it is lifted.
    flush();
    clips_.pop_back();
    applyClip();
}

void RenderContext::applyClip() {
    if (!clips_.empty() && clips_.back().targetDepth == targets_.size()) {
        const SDL_Rect& r = clips_.back().pixels;
        if (r.w <= 0 || r.h <= 0) {
            // SDL treats an empty clip as none; a 1-pixel clip outside the target hides everything.
            SDL_Rect nothing{-2, -2, 1, 1};
            SDL_RenderSetClipRect(renderer_, &nothing);
        } else {
            SDL_RenderSetClipRect(renderer_, &r);
        }
    } else {
        // A null rectangle turns clipping off for a target that has no clip of its own.
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

}  // namespace engine
