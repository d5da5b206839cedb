/*
 * Draws nodes into a target texture, then shows, reads back or saves the result. begin pushes the
 * texture on the render context's target stack, visitNode draws into it and end pops it; drawing_
 * records that state for the other methods. clearTarget (outside begin/end) and newImage push the
 * texture themselves for one operation. Saving goes from newImage through an encoder to an atomic
 * file write.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/detail/AtomicFile.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/ImageEncoding.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";
constexpr int kJpegQuality = 90;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

uint8_t toByte(float component) {
    // Clamping comes before scaling, so the result always fits a byte; halves round up, so 0.5
    // gives 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255));
}

std::string lowerExtension(const std::string& name) {
    // Takes the part from the last dot on, dot included: "a.b.PNG" gives ".png". A name without a
    // dot gives an empty string, which matches no format in saveToFile.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = name.substr(dot);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Written like every other save (a unique temporary file, flushed and renamed over the target), so a
// crash leaves the earlier picture or the new one, never half a picture.
bool writeImage(SDL_Surface* image, const std::string& path, ImageFormat format) {
    std::optional<std::string> bytes =
        format == ImageFormat::PNG ? encodePng(image) : encodeJpeg(image, kJpegQuality);
    if (!bytes) {
        logError(kTag, "cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return writeFileAtomically(path, *bytes);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0) {
        logError(kTag, "cannot create a render texture of %d x %d points", width, height);
        return nullptr;
    }
    float scale = Director::getInstance()->getContentScaleFactor();
    // Pixel sizes are rounded to whole pixels while the node keeps its size in points: 33 points
    // at a scale of 1.5 are 49.5, so 50 pixels.
    int pixelsWide = static_cast<int>(std::lround(width * scale));
    int pixelsHigh = static_cast<int>(std::lround(height * scale));
    Texture* texture = Texture::createRenderTarget(pixelsWide, pixelsHigh, format);
    if (!texture) return nullptr;
    auto* node = new RenderTexture();
    node->init();
    node->texture_ = texture;
    node->format_ = format;
    node->sprite_ = Sprite::createWithTexture(texture);
    // The sprite's lower-left corner sits on the node's origin. Centring is left to the node's own
    // anchor, so the picture is not shifted twice.
    node->sprite_->setAnchorPoint(Point());
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    // SDL leaves the contents of a new target texture undefined, so it starts out transparent.
    // texture_ must be set by now, because clearTarget reads it.
    node->clearTarget(0, 0, 0, 0);
    return static_cast<RenderTexture*>(node->autorelease());
}

RenderTexture::~RenderTexture() {
    // Members are released after this body, so the target is popped while the node still holds its
    // texture.
    if (drawing_) end();
}

void RenderTexture::begin() {
    if (drawing_) {
        logError(kTag, "render texture: begin while already drawing");
        return;
    }
    SDL_Texture* target = texture_->getSdlTexture();
    // Without an SDL texture drawing_ stays false, so a following visitNode draws nothing and end
    // pops nothing.
    if (!target) return;
    RenderContext& context = RenderDevice::getInstance().getContext();
    float scale = Director::getInstance()->getContentScaleFactor();
    context.pushTarget(RenderTarget{target, texture_->getPixelsWide(), texture_->getPixelsHigh(), scale});
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawing_) clearTarget(r, g, b, a);
}

void RenderTexture::visitNode(Node* node) {
    if (!drawing_) {
        logError(kTag, "render texture: a node visited outside begin/end is not drawn");
        return;
    }
    if (node) node->visit(RenderDevice::getInstance().getContext(), AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawing_) return;
    // popTarget takes whatever is on top of the stack, so a target pushed after begin has to be
    // popped before end is called.
    RenderDevice::getInstance().getContext().popTarget();
    drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    clearTarget(r, g, b, a);
}

void RenderTexture::clearTarget(float r, float g, float b, float a) {
    RenderContext& context = RenderDevice::getInstance().getContext();
    SDL_Renderer* renderer = context.getSdlRenderer();
    SDL_Texture* target = texture_->getSdlTexture();
    if (!renderer || !target) return;
    // Between begin and end the texture is expected to be the current target already, so it is
    // pushed only outside that pair.
    bool pushed = !drawing_;
    if (pushed) {
        context.pushTarget(RenderTarget{target, texture_->getPixelsWide(), texture_->getPixelsHigh(),
                                        Director::getInstance()->getContentScaleFactor()});
    }
    // Geometry collected earlier must reach SDL before the direct clear below; sent later, it
    // would show up on top of the cleared texture.
    context.flush();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, toByte(r), toByte(g), toByte(b), toByte(a));
    SDL_RenderClear(renderer);
    if (pushed) context.popTarget();
}

SDL_Surface* RenderTexture::newImage() {
    RenderContext& context = RenderDevice::getInstance().getContext();
    SDL_Renderer* renderer = context.getSdlRenderer();
    SDL_Texture* target = texture_->getSdlTexture();
    if (!renderer || !target) return nullptr;
    // The smart pointer frees the surface if reading fails; on success release() passes ownership
    // to the caller.
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, texture_->getPixelsWide(), texture_->getPixelsHigh(),
                                                    32, SDL_PIXELFORMAT_ARGB8888));
    if (!image) return nullptr;
    // Pushing flushes, so geometry still collected for this texture lands in it before the pixels
    // are read. This also works between begin and end, since popTarget restores the target that
    // was current.
    context.pushTarget(RenderTarget{target, texture_->getPixelsWide(), texture_->getPixelsHigh(),
                                    Director::getInstance()->getContentScaleFactor()});
    int result =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image->pixels, image->pitch);
    context.popTarget();
    if (result != 0) {
        logError(kTag, "cannot read the render texture's pixels: %s", SDL_GetError());
        return nullptr;
    }
    return image.release();
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    std::string ext = lowerExtension(fileName);
    if (ext == ".png") return saveToFile(fileName, ImageFormat::PNG);
    if (ext == ".jpg" || ext == ".jpeg") return saveToFile(fileName, ImageFormat::JPEG);
    logError(kTag, "cannot save %s: the extension must be .png, .jpg or .jpeg", fileName.c_str());
    return false;
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format) {
    // The format argument alone decides the encoding here; the extension is not checked. The path
    // is resolved first, so a refused name costs no pixel readback.
    std::string path = FileUtils::getInstance()->writableFilePath(fileName);
    if (path.empty()) return false;  // FileUtils said why
    SurfacePtr image(newImage());
    if (!image) {
        logError(kTag, "cannot save %s: the render texture cannot be read", fileName.c_str());
        return false;
    }
    return writeImage(image.get(), path, format);
}

void RenderTexture::draw(RenderContext& context, const AffineTransform& transform) {
    // While drawing_ is set the texture is a render target, and sampling it at the same time has
    // no defined result on GL.
    if (drawing_) {
        logError(kTag, "render texture: cannot draw a render texture into itself");
        return;
    }
    sprite_->visit(context, transform);
}

}  // namespace engine
