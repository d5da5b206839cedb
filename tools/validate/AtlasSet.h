#pragma once
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "Report.h"

namespace engine {
class SpriteFrame;
}

namespace validate {

// The sprite-frame lists a screen loads, added to an emptied sprite-frame cache the way the screen
// adds them, so that look-ups answer what the screen would see. A list that cannot be added is a
// fault of "<resolution>/<atlas>.plist". One set at a time: a new set empties the cache again.
class AtlasSet {
public:
    // Points the engine at `folder` for `resolution` first.
    AtlasSet(const ContentFolder& folder, const std::vector<std::string>& atlases,
             const Resolution& resolution, Report& report);

    bool has(const std::string& frame) const;
    // Null when no loaded list has the frame.
    engine::SpriteFrame* frame(const std::string& name) const;
    // The full path of the texture the frame is drawn from; empty when it is missing.
    std::string texturePath(const std::string& frame) const;
    // The frame is there and drawn from the picture file `image` ("friend.png"), as a batch made from
    // that file needs.
    bool drawsFrom(const std::string& frame, const std::string& image) const;
    // "friend, icon, ..." for reasons.
    std::string names() const;

private:
    std::vector<std::string> atlases_;
};

}  // namespace validate
