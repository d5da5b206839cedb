/*
 * Renames a damaged file to the first free candidate name, and gives up at the first rename that
 * fails instead of trying further names.
 */
#include "engine/io/DamagedFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Uses lstat, so a dangling symbolic link also counts as a taken name.
bool pathExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string keepDamagedFile(const std::string& path) {
    constexpr int kMaxKept = 1000;
    for (int index = 0; index < kMaxKept; ++index) {
        std::string candidate = path + ".bad" + (index == 0 ? std::string() : "." + std::to_string(index));
        // Needed because rename would silently replace a file already at the candidate name.
        if (pathExists(candidate)) continue;
        if (std::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        logError("files", "cannot keep damaged %s as %s: %s", path.c_str(), candidate.c_str(),
                 std::strerror(errno));
        return {};
    }
    logError("files", "cannot keep damaged %s: %d earlier copies are in the way", path.c_str(), kMaxKept);
    return {};
}

}  // namespace engine
