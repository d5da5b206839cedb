#pragma once
#include <string>

#include "engine/render/BitmapLabel.h"
#include "engine/scene/Node.h"

// The inner layout the four HUD counters share: the icon with its top-left corner at the field's
// origin, and the label "0" at scale 0.7 with its top-left corner right of the icon, 2 points below
// the icon's top edge. Returns the label (a child of `field`).
engine::BitmapLabel* layOutHudField(engine::Node* field, const std::string& iconFrame,
                                    const std::string& font);
