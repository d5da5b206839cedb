/*
 * Maps frame pixels to design points. Both setters store their input and rerun applyPolicy(),
 * which derives the scale and design size that convertToDesign() relies on, so they may be called
 * in either order.
 */
#include "engine/app/GLView.h"

namespace engine {

namespace {
// What a phone of the original target reports when no frame size is given.
constexpr Size kDefaultFrameSize(640, 1136);
}  // namespace

GLView::GLView(const std::string& name, const Size& framePixels)
    : name_(name), frameSize_(framePixels), requestedDesignSize_(framePixels), designSize_(framePixels) {}

GLView* GLView::create(const std::string& name) {
    return createWithFrameSize(name, kDefaultFrameSize);
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& framePixels) {
    return static_cast<GLView*>((new GLView(name, framePixels))->autorelease());
}

void GLView::setFrameSize(const Size& framePixels) {
    frameSize_ = framePixels;
    applyPolicy();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    requestedDesignSize_ = Size(width, height);
    applyPolicy();
}

void GLView::applyPolicy() {
    // A zero width would make the scale zero or infinite, so the previous values stay.
    if (requestedDesignSize_.width <= 0 || frameSize_.width <= 0) return;
    // Frame 640x1136 with design width 320 gives scale 2 and design size 320x568; the requested
    // height is not used.
    scale_ = frameSize_.width / requestedDesignSize_.width;
    designSize_ = Size(requestedDesignSize_.width, frameSize_.height / scale_);
}

Point GLView::convertToDesign(const Point& framePixel) const {
    // With that frame, pixel (100, 136) becomes point (50, 500).
    return Point(framePixel.x / scale_, (frameSize_.height - framePixel.y) / scale_);
}

}  // namespace engine
