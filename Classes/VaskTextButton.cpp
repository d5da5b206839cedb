/*
 * Builds a button from two holder nodes that init creates and the setters fill, so init must come
 * first, while a ButtonTouchHandler takes the touches and is given hitArea for the rectangle they
 * must fall in.
 */
#include "VaskTextButton.h"

VaskTextButton::VaskTextButton()
    : touch(std::make_unique<ButtonTouchHandler>(this,
                                                 [this](const engine::Point& p) { return hitArea(p); })) {}

VaskTextButton* VaskTextButton::create() {
    auto* button = new VaskTextButton();
    if (button->init()) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

bool VaskTextButton::init() {
    if (!Node::init()) return false;
    bgHolder = engine::Node::create();
    addChild(bgHolder);
    labelHolder = engine::Node::create();
    addChild(labelHolder);
    return true;
}

void VaskTextButton::setBGSprite(engine::Sprite* sprite) {
    if (bgSprite) bgSprite->removeFromParent();
    bgSprite = sprite;
    if (sprite) bgHolder->addChild(sprite);
}

void VaskTextButton::setLabel(const std::string& text, const std::string& font, float scale) {
    if (label) return;
    label = engine::BitmapLabel::create(text, font, 0, engine::HAlign::Left);
    label->setScale(scale);
    labelHolder->addChild(label.get());
}

engine::Rect VaskTextButton::hitArea(const engine::Point& p) const {
    // Without a background there is nothing to touch.
    if (!bgSprite) return engine::Rect(p.x, p.y, -1, -1);
    // The background's box is used for its size only and is centred on p: a 100 by 40 background
    // with p at (200, 50) gives x 150, y 30, width 100, height 40.
    engine::Size size = bgSprite->getBoundingBox().size;
    return engine::Rect(p.x - size.width * 0.5f, p.y - size.height * 0.5f, size.width, size.height);
}
