#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/media/ArmatureData.h"

namespace engine {

// The armatures of registered export files, by armature name. Registering a file that is registered
// does nothing (several screens register the same file). Registration reads only the file: sprite
// frames are looked up when an armature plays, and no atlas is ever loaded or unloaded here.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Reads `file` (through the search paths) and adds its armatures; a later file's armature of the
    // same name replaces the earlier one. False, with a log line ("armature: ...", the file, the key
    // and the reason), when the file is missing or malformed; nothing is added then.
    bool addArmatureFileInfo(const std::string& file);
    bool isArmatureFileInfoAdded(const std::string& file) const { return files_.count(file) != 0; }
    // Forgets the file and the armatures it added; live armatures keep their data.
    void removeArmatureFileInfo(const std::string& file);

    // Null when no registered file has the armature.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

private:
    ArmatureDataManager() = default;

    std::set<std::string> files_;  // as given to addArmatureFileInfo
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::map<std::string, std::string> fileOfArmature_;
};

}  // namespace engine
