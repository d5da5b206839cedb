/*
 * Turns the root dictionary of an atlas property list into a SpriteSheet. parseSpriteSheet checks
 * the frames dictionary and the format, picks the key names for that format, then passes each
 * frame to readFrame, which fills one SpriteSheetFrame or sets the error. The first bad frame ends
 * the parse, and the caller's sheet is filled only after the last frame has been read.
 */
#include "engine/render/SpriteSheet.h"

#include <algorithm>

#include "engine/core/GeometryStrings.h"

namespace engine {
namespace {

// The key names of one format's frame dictionary.
struct FrameKeys {
    const char* rect;
    const char* rotated;
    const char* offset;
    const char* sourceSize;
};

constexpr FrameKeys kFormat2Keys{"frame", "rotated", "offset", "sourceSize"};
constexpr FrameKeys kFormat3Keys{"textureRect", "textureRotated", "spriteOffset", "spriteSourceSize"};

// On false, `frame` may be half filled, so the caller must drop it.
bool readFrame(const std::string& name, const PropertyMap& dict, const FrameKeys& keys,
               SpriteSheetFrame& frame, std::string& error) {
    frame.name = name;
    std::optional<Rect> rect = parseRect(dict.get(keys.rect).asString());
    if (!rect || rect->size.width < 0 || rect->size.height < 0) {
        error =
            "frame \"" + name + "\": key \"" + keys.rect + "\" is missing or not a rectangle {{x,y},{w,h}}";
        return false;
    }
    frame.rect = *rect;
    frame.rotated = dict.get(keys.rotated).asBool();
    // A missing optional key keeps its default, but one that is present and unreadable refuses the
    // whole list.
    if (dict.contains(keys.offset)) {
        std::optional<Point> offset = parsePoint(dict.get(keys.offset).asString());
        if (!offset) {
            error = "frame \"" + name + "\": key \"" + keys.offset + "\" is not a point {x,y}";
            return false;
        }
        frame.offset = *offset;
    }
    // Set before the key is looked up, so a 40x30 frame without it counts as an untrimmed 40x30
    // picture.
    frame.sourceSize = frame.rect.size;
    if (dict.contains(keys.sourceSize)) {
        std::optional<Size> size = parseSize(dict.get(keys.sourceSize).asString());
        if (!size || size->width < 0 || size->height < 0) {
            error = "frame \"" + name + "\": key \"" + keys.sourceSize + "\" is not a size {w,h}";
            return false;
        }
        frame.sourceSize = *size;
    }
    // An alias that is empty or no string is skipped and does not fail the frame.
    for (const PropertyValue& alias : dict.get("aliases").asVector()) {
        if (alias.isString() && !alias.asString().empty()) frame.aliases.push_back(alias.asString());
    }
    return true;
}

}  // namespace

bool parseSpriteSheet(const PropertyMap& root, SpriteSheet& sheet, std::string& error) {
    // Cleared before the first check so that each failing return leaves it empty; frames gather in
    // `result` until the end.
    sheet = SpriteSheet();
    const PropertyValue& frames = root.get("frames");
    if (!frames.isMap()) {
        error = "key \"frames\" is missing or not a dictionary";
        return false;
    }
    const PropertyMap& metadata = root.get("metadata").asMap();
    SpriteSheet result;
    result.format = metadata.get("format").asInt();
    if (result.format != 2 && result.format != 3) {
        error =
            "metadata key \"format\" is " + metadata.get("format").asString() + "; formats 2 and 3 are read";
        return false;
    }
    result.textureFileName = metadata.get("realTextureFileName").asString();
    if (result.textureFileName.empty()) result.textureFileName = metadata.get("textureFileName").asString();
    // The check above lets only 2 and 3 through, so anything but 3 is 2 here.
    const FrameKeys& keys = result.format == 3 ? kFormat3Keys : kFormat2Keys;
    for (const auto& [name, value] : frames.asMap()) {
        if (!value.isMap()) {
            error = "frame \"" + name + "\" is not a dictionary";
            return false;
        }
        SpriteSheetFrame frame;
        if (!readFrame(name, value.asMap(), keys, frame, error)) return false;
        result.frames.push_back(std::move(frame));
    }
    sheet = std::move(result);
    return true;
}

}  // namespace engine
