/*
 * Wraps a sprite and a touch handler in one node; touch settings go straight to the handler.
 */
#include "VaskButton.h"

#include "Vask.h"

VaskButton::VaskButton()
    : touch(std::make_unique<ButtonTouchHandler>(this, [this](const engine::Point& p) {
          // Reads touchSize at each call, so later size changes count; the cast drops any
          // fraction.
          return vask::getSquareFrompPt(p, static_cast<int>(touch->touchSize));
      })) {}

VaskButton* VaskButton::create() {
    auto* button = new VaskButton();
    if (button->init()) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

bool VaskButton::init() {
    return Node::init();
}

void VaskButton::setNormalSprite(engine::Sprite* sprite) {
    // The strong reference keeps the old sprite alive until the assignment below, so passing the
    // current sprite again also works.
    if (normalSprite) normalSprite->removeFromParent();
    normalSprite = sprite;
    if (sprite) addChild(sprite);
}
