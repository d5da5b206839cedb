#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/io/PropertyMap.h"

namespace engine {

// One frame of an atlas property list, in the list's own units (pixels).
struct SpriteSheetFrame {
    std::string name;
    std::vector<std::string> aliases;
    Rect rect;  // in the atlas, top-left origin, size as displayed (before rotation)
    bool rotated = false;
    Point offset;  // y up
    Size sourceSize;
};

// TexturePacker's sprite-sheet property list, formats 2 and 3 (other formats are refused).
struct SpriteSheet {
    std::string textureFileName;  // beside the list; may be empty (then: the list's name with .png)
    int format = 0;
    std::vector<SpriteSheetFrame> frames;  // sorted by name
};

// Reads the root dictionary of an atlas list. Returns false with `error` naming the frame, the key and
// the reason for a list that cannot be used (no frames dictionary, an unknown format, a frame without
// a readable rectangle); then `sheet` is left empty. Frames whose optional keys are missing get
// defaults (no offset, untrimmed size = displayed size).
bool parseSpriteSheet(const PropertyMap& root, SpriteSheet& sheet, std::string& error);

}  // namespace engine
