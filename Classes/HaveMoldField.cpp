/*
 * Shows a mold count with an icon. layOutHudField supplies the label in init, and setNum rewrites
 * its text, 7 giving "7/50"; n is not clamped.
 */
#include "HaveMoldField.h"

#include <string>

#include "HudFieldLayout.h"

HaveMoldField* HaveMoldField::create() {
    auto* field = new HaveMoldField();
    if (field->init()) {
        field->autorelease();
        return field;
    }
    field->release();
    return nullptr;
}

bool HaveMoldField::init() {
    if (!Node::init()) return false;
    label = layOutHudField(this, "icon_mold.png", "RM_32_WH_Y.fnt");
    label->enableOutline(engine::Color4B(0, 0, 0, 255), -1);
    return true;
}

void HaveMoldField::setNum(int n) {
    label->setString(std::to_string(n) + "/50");
}
