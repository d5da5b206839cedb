/*
 * Loads sprite lists and serves their frames by name. addFrames finds and parses a list, loads its
 * texture and enters each frame and alias in frames_, while lists_ records under the full path
 * what each file added. Removing a file uses that record to take out only the names that still
 * hold its frames. Lookups read frames_ alone.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

// Keeps the final slash, so a file name can be appended directly: "ui/icons.plist" gives "ui/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t slash = file.rfind('/');
    // A dot before the last slash belongs to a directory: "v1.2/icons" becomes "v1.2/icons.png",
    // while "ui/icons.plist" becomes "ui/icons.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + ".png";
    return file.substr(0, dot) + ".png";
}

// The atlas picture the list names: beside the list first, then through the search paths.
Texture* loadAtlasTexture(const std::string& plistPath, const std::string& plistName,
                          const SpriteSheet& sheet) {
    std::string name = sheet.textureFileName.empty() ? withPngExtension(plistName) : sheet.textureFileName;
    std::string beside = directoryOf(plistPath) + name;
    TextureCache* cache = TextureCache::getInstance();
    // An absolute name cannot be put behind the list's directory. The name is not empty here,
    // since the fallback ends in ".png" at least, so front() is valid.
    if (name.front() != '/' && !FileUtils::getInstance()->fullPathForFilename(beside).empty()) {
        return cache->addImage(beside);
    }
    return cache->addImage(name);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Allocated once and not deleted, so no destructor runs at exit while other objects may still
    // use the cache.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFrames(plist, "", false);
}

// An empty texture file counts as not given, and the list's own picture is used.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFrames(plist, textureFile, true);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string& textureFile,
                                 bool textureGiven) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        logError(kTag, "cannot add sprite frames from %s: file not found", plist.c_str());
        return false;
    }
    // A list already loaded is not read again, even when a different texture file is given this
    // time.
    if (lists_.count(path)) return true;
    PlistReadResult read = readPlistFile(path, PlistRoot::Map);
    if (!read.ok()) {
        logError(kTag, "cannot add sprite frames from %s: %s", plist.c_str(), read.error.c_str());
        return false;
    }
    SpriteSheet sheet;
    std::string error;
    if (!parseSpriteSheet(read.value.asMap(), sheet, error)) {
        logError(kTag, "cannot add sprite frames from %s: %s", plist.c_str(), error.c_str());
        return false;
    }
    Texture* texture = textureGiven && !textureFile.empty()
                           ? TextureCache::getInstance()->addImage(textureFile)
                           : loadAtlasTexture(path, plist, sheet);
    if (!texture) {
        logError(kTag, "cannot add sprite frames from %s: its texture cannot be loaded", plist.c_str());
        return false;
    }
    // Every check that can fail lies above, so a failed call leaves both maps unchanged.
    LoadedList& list = lists_[path];
    // Kept so that findList can still match the list when its file no longer resolves to a path.
    list.requestedName = plist;
    for (const SpriteSheetFrame& entry : sheet.frames) {
        RefPtr<SpriteFrame> frame =
            SpriteFrame::createWithPixels(texture, entry.rect, entry.rotated, entry.offset, entry.sourceSize);
        // A name already in use passes to the newer frame; the older list still remembers its own.
        frames_[entry.name] = frame;
        list.names.emplace_back(entry.name, frame);
        for (const std::string& alias : entry.aliases) {
            // An alias shares the frame object instead of getting a copy.
            frames_[alias] = frame;
            list.names.emplace_back(alias, frame);
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return !path.empty() && lists_.count(path) != 0;
}

std::map<std::string, SpriteFrameCache::LoadedList>::iterator SpriteFrameCache::findList(
    const std::string& plist) {
    // A file that is not found gives an empty path, which matches no entry because addFrames
    // refuses empty paths; the search by requested name then takes over.
    auto list = lists_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (list != lists_.end()) return list;
    for (list = lists_.begin(); list != lists_.end(); ++list) {
        if (list->second.requestedName == plist) break;
    }
    return list;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto list = findList(plist);
    if (list == lists_.end()) return;
    for (const auto& [name, frame] : list->second.names) {
        auto found = frames_.find(name);
        // If lists A and B both hold "star" and B was loaded later, the name shows B's frame, and
        // removing A must leave it there.
        if (found != frames_.end() && found->second == frame) frames_.erase(found);
    }
    // Erased last, because the loop reads the list's names. The file can then be loaded afresh.
    lists_.erase(list);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        logError(kTag, "no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    // The cache keeps its reference; a caller that needs the frame beyond its removal must retain
    // it.
    return found->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // The name is recorded in no list, so removing a file leaves it alone unless that file's own
    // frame is stored under it.
    if (frame) frames_[name] = frame;
}

// The list's record stays, so adding the same file again does not bring the name back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Were the lists kept, addFrames would take their files for loaded and add nothing.
    lists_.clear();
}

}  // namespace engine
