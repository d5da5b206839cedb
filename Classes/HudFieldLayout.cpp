/*
 * Builds the icon and label of one counter under a field node, measuring the icon to decide where
 * the label starts.
 */
#include "HudFieldLayout.h"

#include "Vask.h"
#include "engine/render/Sprite.h"

engine::BitmapLabel* layOutHudField(engine::Node* field, const std::string& iconFrame,
                                    const std::string& font) {
    engine::Sprite* icon = vask::makeSprite(iconFrame);
    icon->setAnchorPoint(engine::Point(0, 1));
    field->addChild(icon);
    engine::BitmapLabel* label = engine::BitmapLabel::create("0", font, 0, engine::HAlign::Left);
    label->setAnchorPoint(engine::Point(0, 1));
    label->setScale(0.7f);
    // The bounding box includes the icon's scale, so the label begins at the icon's right edge as
    // drawn.
    label->setPosition(icon->getBoundingBox().size.width, -2);
    field->addChild(label);
    return label;
}
