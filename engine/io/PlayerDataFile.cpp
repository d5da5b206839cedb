#include "engine/io/PlayerDataFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/io/detail/AtomicFile.h"

namespace engine {
namespace {

bool pathExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string keepDamagedFile(const std::string& path) {
    constexpr int kMaxKept = 1000;
    for (int index = 0; index < kMaxKept; ++index) {
        // Appended piece by piece: GCC 12 at -O3 wrongly reports an overlapping copy (-Wrestrict)
        // when a literal is put in front of a temporary string ("." + std::to_string(index)).
        std::string candidate = path + ".bad";
        if (index > 0) candidate.append(".").append(std::to_string(index));
        if (pathExists(candidate)) continue;
        if (std::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        logError("files", "cannot keep damaged %s as %s: %s", path.c_str(), candidate.c_str(),
                 std::strerror(errno));
        return {};
    }
    logError("files", "cannot keep damaged %s: %d earlier copies are in the way", path.c_str(), kMaxKept);
    return {};
}

namespace {

// Moves the unreadable file at `path` aside, so that saves can go on, and says so.
void keepAside(PlayerDataLoad& load, const std::string& path, const std::string& reason, const char* tag) {
    load.keptAs = keepDamagedFile(path);
    if (load.keptAs.empty()) {
        load.mayOverwrite = false;
        logError(tag, "%s is damaged (%s) and could not be kept aside; it will not be overwritten",
                 path.c_str(), reason.c_str());
    } else {
        logError(tag, "%s is damaged (%s); kept as %s, starting from the defaults", path.c_str(),
                 reason.c_str(), load.keptAs.c_str());
    }
}

}  // namespace

PlayerDataLoad loadPlayerData(const std::string& path, const char* tag) {
    PlayerDataLoad load;
    removeLeftoverTemporaries(path);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return load;  // missing: a first start
    if (!S_ISREG(info.st_mode)) {
        keepAside(load, path, S_ISDIR(info.st_mode) ? "a directory, not a file" : "not a regular file", tag);
        return load;
    }
    PlistReadResult result = readPlistFile(path, PlistRoot::Map);
    if (!result.damaged()) {
        load.values = result.value.takeMap();
        return load;
    }
    keepAside(load, path, result.error, tag);
    return load;
}

}  // namespace engine
