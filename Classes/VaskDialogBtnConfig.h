#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/SpriteFrame.h"

// One button of a dialog: its picture, label, event and place. A plain value.
class VaskDialogBtnConfig {
public:
    // Where the button is anchored in the dialog's container (origin: top centre of the body, y up).
    // W is the body's inner width, D its depth below the top edge.
    enum Layout : int {
        BOTTOM_LEFT = 0,    // (-W/2, -D)
        BOTTOM_CENTER = 1,  // (0, -D)
        BOTTOM_RIGHT = 2,   // (W/2, -D)
        TOP_RIGHT = 3,      // (W/2, 0)
        TOP_LEFT = 4,       // (-W/2, 0)
        CENTER = 5,         // (0, -D/2); any other value: (0, 0)
    };
    // TEXT_BUTTON: a VaskTextButton with `label`; every other value: a VaskButton of the picture alone.
    enum ImageType : int { TEXT_BUTTON = 0, IMAGE_BUTTON = 1 };

    virtual ~VaskDialogBtnConfig() = default;

    // A frame of the sprite-frame cache; the configuration keeps it alive while it is held.
    virtual engine::SpriteFrame* getImgFrame() const { return imgFrame.get(); }
    virtual void setImgFrame(engine::SpriteFrame* frame) { imgFrame = frame; }
    virtual std::string getLabel() const { return label; }
    virtual void setLabel(const std::string& text) { label = text; }
    virtual std::string getLabelFont() const { return labelFont; }
    virtual void setLabelFont(const std::string& font) { labelFont = font; }
    virtual float getLabelScale() const { return labelScale; }
    virtual void setLabelScale(float scale) { labelScale = scale; }
    virtual std::string getEventName() const { return eventName; }
    virtual void setEventName(const std::string& name) { eventName = name; }
    virtual bool getCloseOnTouch() const { return closeOnTouch; }
    virtual void setCloseOnTouch(bool close) { closeOnTouch = close; }
    virtual Layout getLayout() const { return layout; }
    virtual void setLayout(Layout value) { layout = value; }
    virtual ImageType getImageType() const { return imageType; }
    virtual void setImageType(ImageType value) { imageType = value; }
    virtual engine::Point getAdjustPos() const { return adjustPos; }
    virtual void setAdjustPos(const engine::Point& offset) { adjustPos = offset; }

private:
    engine::RefPtr<engine::SpriteFrame> imgFrame;
    std::string label;
    std::string labelFont;
    float labelScale = 0;
    std::string eventName;
    bool closeOnTouch = false;
    Layout layout = BOTTOM_LEFT;
    ImageType imageType = TEXT_BUTTON;
    engine::Point adjustPos;
};
