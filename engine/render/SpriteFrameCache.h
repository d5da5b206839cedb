#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// Sprite frames by name, added and removed by atlas property list. Adding a list that is loaded does
// nothing; after its removal it can be added again. A missing or unusable list logs ("render: ...",
// naming the file and the reason) and adds nothing. Removing frames never invalidates a live sprite:
// sprites hold their own frame data and texture.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Frames of `plist` with the texture the list names (found beside the list, then through the
    // search paths). Returns whether the list's frames are in the cache afterwards.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given by file.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames (and aliases) that `plist` added; a frame name since replaced by another
    // list or by addSpriteFrame stays.
    void removeSpriteFramesFromFile(const std::string& plist);

    // Null with a log line when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    struct LoadedList {
        std::string requestedName;  // as given, to remove a list whose file has since gone
        // Frames and aliases as added; a name is removed with the list only while it still shows
        // the frame the list added.
        std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> names;
    };

    SpriteFrameCache() = default;
    bool addFrames(const std::string& plist, const std::string& textureFile, bool textureGiven);
    std::map<std::string, LoadedList>::iterator findList(const std::string& plist);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, LoadedList> lists_;  // by the list's full path
};

}  // namespace engine
