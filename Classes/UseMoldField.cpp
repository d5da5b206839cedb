/*
 * Shows a number beside an icon in the HUD. init() must succeed before setNum() is called, because
 * label is null until layOutHudField() has supplied it.
 */
#include "UseMoldField.h"

#include <string>

#include "HudFieldLayout.h"

UseMoldField* UseMoldField::create() {
    auto* field = new UseMoldField();
    if (field->init()) {
        field->autorelease();
        return field;
    }
    field->release();
    return nullptr;
}

bool UseMoldField::init() {
    if (!Node::init()) return false;
    // Font colours, no outline.
    label = layOutHudField(this, "icon_mold_use.png", "RM_32_WH_R.fnt");
    return true;
}

void UseMoldField::setNum(int n) {
    label->setString(std::to_string(n));
}
