/*
 * Shows a star count with an icon, as a plain number without a maximum. init gets the label from
 * layOutHudField and sets its colour and outline; setNum replaces the text.
 */
#include "HaveStarField.h"

#include <string>

#include "HudFieldLayout.h"

HaveStarField* HaveStarField::create() {
    auto* field = new HaveStarField();
    if (field->init()) {
        field->autorelease();
        return field;
    }
    field->release();
    return nullptr;
}

bool HaveStarField::init() {
    if (!Node::init()) return false;
    label = layOutHudField(this, "icon_star.png", "RM_32_WH_BK.fnt");
    label->setColor(engine::Color3B::white());
    label->enableOutline(engine::Color4B(0, 0, 0, 255), -1);
    return true;
}

void HaveStarField::setNum(int n) {
    label->setString(std::to_string(n));
}
