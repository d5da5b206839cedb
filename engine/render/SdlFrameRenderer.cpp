/*
 * Runs each frame on an SDL window: beginFrame chooses and clears the target, quads then go
 * through the RenderDevice's context, and endFrame flushes, captures if asked and presents. While
 * the window's output has the frame's size, drawing goes straight to it; otherwise it goes to a
 * frame texture that is scaled onto the window at the end. Calls must come in the order
 * beginFrame, drawing, endFrame, because pixels can be read and draw calls counted only between
 * the two.
 */
#include "engine/render/SdlFrameRenderer.h"

#include <algorithm>

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

float designScale() {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getScale() : 1.0f;
}

// Reads from SDL's current target. The caller owns the returned surface; a failed read frees it
// here and gives null.
SDL_Surface* readTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!image) return nullptr;
    SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, image->pixels, image->pitch) != 0) {
        logError(kTag, "cannot read the frame's pixels: %s", SDL_GetError());
        SDL_FreeSurface(image);
        return nullptr;
    }
    return image;
}

}  // namespace

// The constructor is private, so make_unique could not reach it.
std::unique_ptr<SdlFrameRenderer> SdlFrameRenderer::create(const RendererOptions& options) {
    StartedRenderer started;
    if (!startRenderer(options, started)) return nullptr;
    return std::unique_ptr<SdlFrameRenderer>(new SdlFrameRenderer(started, options));
}

// Takes over the started window and renderer; the destructor destroys both.
SdlFrameRenderer::SdlFrameRenderer(const StartedRenderer& started, const RendererOptions& options)
    : window_(started.window),
      renderer_(started.renderer),
      backend_(started.backend),
      framePixels_(options.framePixels) {
    RenderDevice::getInstance().install(renderer_);
}

// The order matters: the device lets go of the renderer while it still exists, and the frame
// texture goes before the renderer, which would destroy its textures itself and leave this pointer
// dangling.
SdlFrameRenderer::~SdlFrameRenderer() {
    if (capture_) SDL_FreeSurface(capture_);
    RenderDevice::getInstance().uninstall(renderer_);
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

// A texture of the old size is useless now; the next beginFrame that needs one creates it in the
// new size.
void SdlFrameRenderer::setFrameSize(const Size& framePixels) {
    framePixels_ = framePixels;
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
}

// False also when the texture cannot be created; the frame is then drawn straight to the window.
// With a 1280 x 720 frame, a 1280 x 720 output gives false and a 1920 x 1080 one gives true.
bool SdlFrameRenderer::drawsThroughFrameTexture() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w == static_cast<int>(framePixels_.width) && h == static_cast<int>(framePixels_.height)) return false;
    // Created on first need and reused by later frames. After a failure the pointer stays null, so
    // the next frame tries again.
    if (!frameTexture_) {
        frameTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              static_cast<int>(framePixels_.width), static_cast<int>(framePixels_.height));
        if (!frameTexture_)
            logError(kTag, "cannot create the frame texture: %s", SDL_GetError());
        else
            SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeLinear);
    }
    return frameTexture_ != nullptr;
}

void SdlFrameRenderer::beginFrame() {
    RenderContext& ctx = context();
    SDL_Texture* target = drawsThroughFrameTexture() ? frameTexture_ : nullptr;
    ctx.setFrameTarget(RenderTarget{target, static_cast<int>(framePixels_.width),
                                    static_cast<int>(framePixels_.height), designScale()});
    // A clip rectangle left set would cut off what this frame draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    // The context's counter runs on across frames, so endFrame subtracts this start: 500 here and
    // 512 there make 12 calls.
    drawCallsAtBegin_ = ctx.getDrawCalls();
    inFrame_ = true;
}

RenderContext& SdlFrameRenderer::context() {
    return RenderDevice::getInstance().getContext();
}

// Without a texture the quad is plain colour, so the texture coordinates stay empty; the colour's
// alpha sets how much of the frame shows through.
void SdlFrameRenderer::drawOverlay(const Color4B& color) {
    RenderContext& ctx = context();
    Size size = ctx.getTargetSizeInPoints();
    Quad quad{{
        {Point(0, 0), color, Point()},
        {Point(size.width, 0), color, Point()},
        {Point(size.width, size.height), color, Point()},
        {Point(0, size.height), color, Point()},
    }};
    ctx.drawQuad(nullptr, quad, BlendMode::Alpha, AffineTransform::identity());
}

SDL_Surface* SdlFrameRenderer::readPixels() {
    if (!inFrame_) {
        logError(kTag, "readPixels outside a frame");
        return nullptr;
    }
    // Quads still waiting in the context would be absent from the pixels.
    context().flush();
    return readTarget(renderer_, static_cast<int>(framePixels_.width), static_cast<int>(framePixels_.height));
}

void SdlFrameRenderer::endFrame() {
    RenderContext& ctx = context();
    // Flushed before counting, so the last merged quads are in the frame's number.
    ctx.flush();
    frameDrawCalls_ = ctx.getDrawCalls() - drawCallsAtBegin_;
    if (captureRequested_) {
        captureRequested_ = false;
        if (capture_) SDL_FreeSurface(capture_);
        // Must run before inFrame_ is cleared, since readPixels refuses outside a frame. A failed
        // read leaves null, and the earlier capture is gone.
        capture_ = readPixels();
    }
    inFrame_ = false;
    if (ctx.getTarget().texture) presentFrameTexture();
    SDL_RenderPresent(renderer_);
    // Headless (SDL's offscreen driver) the present swaps a pbuffer, which flushes nothing, and the GL
    // driver would keep every frame's commands and buffers; a window's swap flushes anyway.
    ctx.flushDriver();
}

void SdlFrameRenderer::presentFrameTexture() {
    // Letterboxed: the whole frame, as large as the window allows at the frame's aspect ratio.
    SDL_SetRenderTarget(renderer_, nullptr);
    // The target is the window again, so the size and the clear below concern the window and not
    // the frame texture.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The smaller ratio keeps the whole frame visible. A 960 x 640 frame in a 1920 x 1080 window
    // gets min(2, 1.6875) = 1.6875 and is shown 1620 x 1080, with a black bar of 150 on the left
    // and right.
    float scale = std::min(w / framePixels_.width, h / framePixels_.height);
    SDL_FRect shown{(w - framePixels_.width * scale) / 2, (h - framePixels_.height * scale) / 2,
                    framePixels_.width * scale, framePixels_.height * scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Copied without blending, or alpha left in the frame would mix it with the black behind.
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, frameTexture_, nullptr, &shown);
}

bool SdlFrameRenderer::saveCapture(const std::string& path) const {
    if (!capture_) {
        logError(kTag, "cannot save %s: no frame was captured", path.c_str());
        return false;
    }
    if (IMG_SavePNG(capture_, path.c_str()) != 0) {
        logError(kTag, "cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
