/*
 * Checks that the frames one batch draws come from that batch's picture, for the friend batches
 * and for each robot kind. For each resolution a screen's atlases are loaded as an AtlasSet, and
 * checkBatch reports the frames that are absent or drawn from another picture. The sets share one
 * cache, so each must be checked before the next is built.
 */
#include "AtlasSet.h"
#include "CatalogFiles.h"
#include "Checks.h"
#include "Manifest.h"
#include "MoldTypeHolder.h"
#include "engine/core/LogCapture.h"

namespace validate {
namespace {

// A batch refuses a child from another texture, so each frame it draws must be from its picture.
void checkBatch(const AtlasSet& set, const std::vector<std::string>& frames, const std::string& image,
                const std::string& file, const std::string& batch, Report& report) {
    for (const std::string& frame : frames) {
        if (set.drawsFrom(frame, image)) continue;
        // A frame found in some other loaded atlas "is not in" the picture; one found in none "is
        // missing from" it.
        report.add(file, frame,
                   (set.has(frame) ? "is not in " : "is missing from ") + image + ", which " + batch +
                       " is made from");
    }
}

std::vector<std::string> moldPictures() {
    engine::LogCapture loading;  // content errors of the catalogs are the catalog check's
    std::vector<std::string> frames;
    for (const auto& [key, type] : MoldTypeHolder::getInstance()->getTypes())
        frames.push_back(type->getFileName());
    return frames;
}

void checkFriendBatches(const ContentFolder& folder, const Resolution& resolution, Report& report) {
    std::string file = resolution.folder + "/friend.plist";
    std::vector<std::string> effects = manifest::friendBatchFrames();
    std::vector<std::string> molds = moldPictures();
    // The molds are copied here, before "mold_light.png" joins them, so that frame is asked of the
    // title alone.
    effects.insert(effects.end(), molds.begin(), molds.end());
    AtlasSet stage(folder, manifest::screen("stage").atlases, resolution, report);
    checkBatch(stage, effects, "friend.png", file, "the stage's effect batch", report);
    molds.push_back("mold_light.png");
    // Building this set empties the cache `stage` looks into, so the stage's check has to be
    // finished by now.
    AtlasSet title(folder, manifest::screen("title").atlases, resolution, report);
    checkBatch(title, molds, "friend.png", file, "the title's mold batches", report);
}

// Each kind N is drawn by a batch of "N.png": its outline, its broken pieces.
void checkEnemyBatches(const ContentFolder& folder, const Resolution& resolution, Report& report) {
    for (const auto& [name, broken] : enemyKinds()) {
        std::vector<std::string> frames{name + "_shape.png"};
        // Pieces count from 1: a kind "N" with 2 pieces needs N_shape.png, N_broken1.png and
        // N_broken2.png; with 0 it needs just the outline.
        for (int i = 1; i <= broken; ++i) frames.push_back(name + "_broken" + std::to_string(i) + ".png");
        std::vector<std::string> atlases = manifest::screen("stage").atlases;
        // The kind's atlas is loaded on top of the stage's, so a frame name it shares with them is
        // reported as well.
        atlases.push_back(name);
        AtlasSet set(folder, atlases, resolution, report);
        checkBatch(set, frames, name + ".png", resolution.folder + "/" + name + ".plist",
                   "the batch of the robot kind " + name, report);
    }
}

}  // namespace

void checkBatches(const ContentFolder& folder, Report& report) {
    for (const Resolution& resolution : resolutions()) {
        // The mold and enemy catalogs are read through the search paths, the molds even before the
        // first AtlasSet sets them.
        folder.use(resolution);
        checkFriendBatches(folder, resolution, report);
        checkEnemyBatches(folder, resolution, report);
    }
}

}  // namespace validate
