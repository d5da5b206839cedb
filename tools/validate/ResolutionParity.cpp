/*
 * Loads the game's atlases at two resolutions and compares their frames by name and by untrimmed
 * size in points. frameSizes() builds one map per resolution; compareAtlas() walks the HD map for
 * missing or differing frames, then the SD map for frames that HD lacks. Both write their faults
 * into the caller's report.
 */
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "AtlasSet.h"
#include "CatalogFiles.h"
#include "Checks.h"
#include "Manifest.h"
#include "engine/core/LogCapture.h"
#include "engine/io/PlistReader.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheet.h"

namespace validate {
namespace {

constexpr float kTolerance = 1;  // points: an odd pixel size at 2x rounds either way

// Every atlas the game loads: each screen's and each robot kind's.
std::set<std::string> gameAtlases() {
    // A set, so an atlas shared by several screens is compared once.
    std::set<std::string> atlases;
    for (const manifest::Screen& screen : manifest::screens())
        atlases.insert(screen.atlases.begin(), screen.atlases.end());
    for (const auto& [name, broken] : enemyKinds()) atlases.insert(name);
    return atlases;
}

// Frame name -> untrimmed size in points, as the cache gives it at that resolution.
std::map<std::string, engine::Size> frameSizes(const ContentFolder& folder, const std::string& atlas,
                                               const Resolution& resolution, Report& report) {
    std::map<std::string, engine::Size> sizes;
    AtlasSet set(folder, {atlas}, resolution, report);
    engine::LogCapture swallowed;
    // The plist is read here for its list of frame names; the sizes come from the loaded set.
    engine::PlistReadResult read = engine::readPlistFile(atlas + ".plist", engine::PlistRoot::Map);
    engine::SpriteSheet sheet;
    std::string error;
    // A plist that can't be read or parsed gives an empty map, so the frames found at the other
    // resolution are then reported as missing from this one.
    if (!read.ok() || !engine::parseSpriteSheet(read.value.asMap(), sheet, error)) return sizes;
    for (const engine::SpriteSheetFrame& frame : sheet.frames) {
        // A listed frame that the set can't supply is left out and so counts as absent.
        if (engine::SpriteFrame* loaded = set.frame(frame.name))
            sizes[frame.name] = loaded->getOriginalSize();
    }
    return sizes;
}

void compareAtlas(const ContentFolder& folder, const std::string& atlas, Report& report) {
    // The order of resolutions() matters: index 0 is taken as HD and index 1 as SD.
    const Resolution& hd = resolutions()[0];
    const Resolution& sd = resolutions()[1];
    std::map<std::string, engine::Size> high = frameSizes(folder, atlas, hd, report);
    std::map<std::string, engine::Size> low = frameSizes(folder, atlas, sd, report);
    for (const auto& [frame, size] : high) {
        auto other = low.find(frame);
        if (other == low.end()) {
            report.add(sd.folder + "/" + atlas + ".plist", frame, "in the HD atlas but not in the SD one");
        } else if (std::fabs(size.width - other->second.width) > kTolerance ||
                   std::fabs(size.height - other->second.height) > kTolerance) {
            char text[128];
            std::snprintf(text, sizeof text, "%g x %g points in HD but %g x %g in SD", size.width,
                          size.height, other->second.width, other->second.height);
            report.add(hd.folder + "/" + atlas + ".plist", frame, text);
        }
    }
    // Sizes of shared frames were compared above, so this pass looks for names alone.
    for (const auto& [frame, size] : low) {
        if (!high.count(frame)) {
            report.add(hd.folder + "/" + atlas + ".plist", frame, "in the SD atlas but not in the HD one");
        }
    }
}

}  // namespace

void checkResolutions(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    for (const std::string& atlas : gameAtlases()) compareAtlas(folder, atlas, report);
}

}  // namespace validate
