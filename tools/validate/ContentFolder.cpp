/*
 * Points the engine at the assets folder under check and answers where files lie in it. The
 * constructor clears the game's catalogs and shapes so they load afresh, and use() then sets the
 * root, search paths and scale for one resolution. That state is global to the engine, so find()
 * answers for the latest use(), while has() looks at the disk directly.
 */
#include "ContentFolder.h"

#include <filesystem>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "GB2ShapeCache.h"
#include "MoldTypeHolder.h"
#include "TutorialHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace validate {

const std::vector<Resolution>& resolutions() {
    static const std::vector<Resolution> all{{"HD", 2}, {"SD", 1}};
    return all;
}

ContentFolder::ContentFolder(std::string directory) : directory_(std::move(directory)) {
    // The other methods join and strip paths by plain text: "assets" becomes "assets/", so
    // "HD/a.png" gives "assets/HD/a.png".
    if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
    // The catalogs load once per process in the game; a validator run (or a test of one) may look at
    // another folder, so they start afresh.
    AreaHolder::resetForTesting();
    MoldTypeHolder::resetForTesting();
    EnemyDataHolder::resetForTesting();
    BundleStringHolder::resetForTesting();
    TutorialHelper::resetForTesting();
    GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
}

void ContentFolder::use(const Resolution& resolution) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(directory_);
    files->setSearchPaths({resolution.folder, "physics", "gamedata", "stages", "share_mold"});
    engine::Director::getInstance()->setContentScaleFactor(resolution.scale);
    // Frames of the previous resolution would otherwise still be found under the same names.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

bool ContentFolder::has(const std::string& relative) const {
    // With an error code, a path that cannot be examined gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(directory_ + relative, error);
}

std::string ContentFolder::find(const std::string& name) const {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
    // Cuts the folder off when the path starts with it; any other path is returned whole.
    if (full.rfind(directory_, 0) == 0) return full.substr(directory_.size());
    return full;
}

}  // namespace validate
