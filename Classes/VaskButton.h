#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ButtonTouchHandler.h"
#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

// A button showing one sprite that reacts to touch downs inside a square of `touchSize` points centred
// on its position, whatever the sprite's size. Without a touch function it takes no touches.
class VaskButton : public engine::Node {
public:
    static VaskButton* create();
    bool init() override;

    virtual std::string getTouchSound() const { return touch->touchSound; }
    virtual void setTouchSound(const std::string& sound) { touch->touchSound = sound; }
    virtual float getTouchSize() const { return touch->touchSize; }
    virtual void setTouchSize(float size) { touch->touchSize = size; }
    virtual bool getTouchEnabled() const { return touch->touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { touch->touchEnabled = enabled; }

    // The first call registers the swallowing touch listener; every call replaces the function.
    void setTouchFunc(std::function<void()> func) { touch->setTouchFunc(std::move(func)); }
    // A copy runs on the button at every hit.
    void setTouchAction(engine::Action* action) { touch->setTouchAction(action); }
    // Replaces the previous sprite, if any; null leaves the button without one.
    void setNormalSprite(engine::Sprite* sprite);
    engine::Sprite* getNormalSprite() const { return normalSprite.get(); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touch->getTouchListener(); }

protected:
    VaskButton();

private:
    std::unique_ptr<ButtonTouchHandler> touch;
    engine::RefPtr<engine::Sprite> normalSprite;
};
