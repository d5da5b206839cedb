#pragma once
#include <box2d/b2_world.h>

#include <string_view>

#include "rube/Scene.h"

namespace rube {

// Reads the exported scene `text` into `world` (not locked). All or nothing: throws FormatError after
// destroying whatever it created, and changes the world's settings only on success.
Scene readScene(std::string_view text, b2World& world);

}  // namespace rube
