#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    // The design width is kept; the visible height follows the frame's aspect ratio.
    FixedWidth,
};

// The platform view as the game sees it: a name (the window title), a frame size in pixels, and the
// design resolution that maps pixels to the design points every scene is laid out in.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, const Size& framePixels);

    const std::string& getViewName() const { return name_; }
    void setFrameSize(const Size& framePixels);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy: (design width, frame height / scale) for a fixed width.
    const Size& getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    // Frame pixels per design point.
    float getScale() const { return scale_; }

    // A frame pixel position (origin top left, y down) as a design point (origin bottom left, y up).
    Point convertToDesign(const Point& framePixel) const;

private:
    GLView(const std::string& name, const Size& framePixels);
    void applyPolicy();

    std::string name_;
    Size frameSize_;
    Size requestedDesignSize_;
    Size designSize_;
    float scale_ = 1;
};

}  // namespace engine
