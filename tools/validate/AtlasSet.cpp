/*
 * Loads a list of atlases into the engine's shared sprite-frame cache and answers questions about
 * the frames there. The constructor empties the cache, then compares each list's names with those
 * already loaded before adding it. The look-ups ask the shared cache, not the object, so a set's
 * answers hold just until another set is built or ContentFolder::use() is called.
 */
#include "AtlasSet.h"

#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheet.h"

namespace validate {
namespace {

// A frame name already in the cache would be replaced by the list's own: one of the two pictures
// could never be shown on this screen.
void reportHiddenFrames(const std::string& list, const Resolution& resolution, Report& report) {
    engine::PlistReadResult read = engine::readPlistFile(list, engine::PlistRoot::Map);
    engine::SpriteSheet sheet;
    std::string error;
    // A list that cannot be read is left to the constructor, which reports it when adding it
    // fails.
    if (!read.ok() || !engine::parseSpriteSheet(read.value.asMap(), sheet, error)) return;
    for (const engine::SpriteSheetFrame& frame : sheet.frames) {
        // The cache holds the lists before this one, so the fault is filed under the later of two
        // that share a name.
        if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame.name)) continue;
        report.add(
            resolution.folder + "/" + list, frame.name,
            "another atlas loaded on the same screen has a frame of this name, so one hides the other");
    }
}

}  // namespace

AtlasSet::AtlasSet(const ContentFolder& folder, const std::vector<std::string>& atlases,
                   const Resolution& resolution, Report& report)
    : atlases_(atlases) {
    folder.use(resolution);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    for (const std::string& atlas : atlases_) {
        std::string list = atlas + ".plist";
        engine::LogCapture swallowed;
        // Must run before the list is added, or the list's own frames would count as already
        // there.
        reportHiddenFrames(list, resolution, report);
        if (!cache->addSpriteFramesWithFile(list)) {
            // The newest "render" message captured for this atlas becomes the reason; without one
            // a fixed text stands in.
            std::string reason = swallowed.messages("render").empty() ? "cannot be loaded"
                                                                      : swallowed.messages("render").back();
            report.add(resolution.folder + "/" + list, "-", reason);
        }
    }
}

bool AtlasSet::has(const std::string& frame) const {
    return engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame);
}

engine::SpriteFrame* AtlasSet::frame(const std::string& name) const {
    if (!has(name)) return nullptr;
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

std::string AtlasSet::texturePath(const std::string& name) const {
    engine::SpriteFrame* found = frame(name);
    return found && found->getTexture() ? found->getTexture()->getPath() : std::string();
}

bool AtlasSet::drawsFrom(const std::string& frame, const std::string& image) const {
    std::string path = texturePath(frame);
    // The empty test keeps a missing frame from matching a picture whose own look-up gave an empty
    // path.
    return !path.empty() && path == engine::FileUtils::getInstance()->fullPathForFilename(image);
}

std::string AtlasSet::names() const {
    std::string joined;
    for (const std::string& atlas : atlases_) joined += (joined.empty() ? "" : ", ") + atlas;
    return joined;
}

}  // namespace validate
