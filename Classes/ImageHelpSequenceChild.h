#pragma once
#include <string>

#include "ModalSequenceChild.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"

// A step showing one help picture (an image file), 280 points wide, that slides in from above and is
// dismissed by a touch once it has settled.
class ImageHelpSequenceChild : public ModalSequenceChild {
public:
    static constexpr float kShownWidth = 280;

    static ImageHelpSequenceChild* create();

    void startUp() override;
    void end() override {}
    virtual std::string getImgFileName() const { return imgFileName; }
    virtual void setImgFileName(const std::string& file) { imgFileName = file; }

    // Null before startUp, and when the picture could not be shown.
    engine::Sprite* getPicture() const { return picture; }
    bool getTouchEnabled() const { return touchEnabled; }

protected:
    ImageHelpSequenceChild() = default;

private:
    void leave();

    std::string imgFileName;
    bool touchEnabled = false;
    engine::Sprite* picture = nullptr;  // a child of the step
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
