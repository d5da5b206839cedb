#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ButtonTouchHandler.h"
#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

// A button made of a background sprite with a bitmap-font label on top; it reacts to touch downs
// inside the background's bounding box centred on its position (`touchSize` is not used).
class VaskTextButton : public engine::Node {
public:
    static VaskTextButton* create();
    bool init() override;

    virtual std::string getTouchSound() const { return touch->touchSound; }
    virtual void setTouchSound(const std::string& sound) { touch->touchSound = sound; }
    virtual float getTouchSize() const { return touch->touchSize; }
    virtual void setTouchSize(float size) { touch->touchSize = size; }
    virtual bool getTouchEnabled() const { return touch->touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { touch->touchEnabled = enabled; }

    void setTouchFunc(std::function<void()> func) { touch->setTouchFunc(std::move(func)); }
    void setTouchAction(engine::Action* action) { touch->setTouchAction(action); }
    // Replaces the previous background sprite, if any.
    void setBGSprite(engine::Sprite* sprite);
    // Only the first call makes the label: `text` in the bitmap font `font`, left aligned, scaled.
    void setLabel(const std::string& text, const std::string& font, float scale);
    engine::Sprite* getBGSprite() const { return bgSprite.get(); }
    engine::BitmapLabel* getLabel() const { return label.get(); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touch->getTouchListener(); }

protected:
    VaskTextButton();

private:
    engine::Rect hitArea(const engine::Point& worldPosition) const;

    std::unique_ptr<ButtonTouchHandler> touch;
    // Children of the button: the background holder first, so the label draws over it.
    engine::Node* labelHolder = nullptr;
    engine::Node* bgHolder = nullptr;
    engine::RefPtr<engine::Sprite> bgSprite;    // a child of bgHolder
    engine::RefPtr<engine::BitmapLabel> label;  // a child of labelHolder
};
