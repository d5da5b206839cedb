#pragma once
#include <string>
#include <vector>

#include "engine/media/ArmatureData.h"

namespace engine {

// Reads our armature export (docs/armature-format.md) from JSON text: all or nothing. False with
// the first problem in `error` ("key armatures[0].animations[1].length: ..."), `out` then empty.
bool readArmatureText(const std::string& text, std::vector<ArmatureData>& out, std::string& error);

}  // namespace engine
