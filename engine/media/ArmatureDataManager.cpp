/*
 * Keeps the parsed armatures of registered files and records which file each came from.
 * Registration reads and parses the whole file before it touches the maps, and removal uses the
 * recorded file to decide which armatures go.
 */
#include "engine/media/ArmatureDataManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/media/ArmatureFileReader.h"

namespace engine {
namespace {

constexpr const char* kTag = "armature";

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (isArmatureFileInfoAdded(file)) return true;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    std::string text;
    if (path.empty() || !FileUtils::readFile(path, text)) {
        logError(kTag, "%s: the armature file is missing", file.c_str());
        return false;
    }
    std::vector<ArmatureData> armatures;
    std::string error;
    if (!readArmatureText(text, armatures, error)) {
        logError(kTag, "%s: %s", file.c_str(), error.c_str());
        return false;
    }
    for (ArmatureData& armature : armatures) {
        // Copied first, because the move below takes the name out of the armature.
        std::string name = armature.name;
        armatures_[name] = std::make_shared<const ArmatureData>(std::move(armature));
        // A replaced armature now belongs to the later file, so removing the earlier file leaves
        // it registered.
        fileOfArmature_[name] = file;
    }
    files_.insert(file);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    files_.erase(file);
    for (auto it = fileOfArmature_.begin(); it != fileOfArmature_.end();) {
        if (it->second == file) {
            // Drops only the manager's share; the key is read before the next line erases its
            // entry.
            armatures_.erase(it->first);
            it = fileOfArmature_.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

}  // namespace engine
