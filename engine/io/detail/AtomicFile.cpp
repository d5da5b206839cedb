/*
 * Replaces a file by writing the new contents to a hidden neighbour and renaming that over the
 * target. Control runs from splitPath through createTemporary and fillTemporary to the rename and
 * syncDirectory; once the temporary file exists, a failed step leads to one exit that unlinks it
 * and logs. The flush has to come before the rename, or the new name could reach the disk ahead of
 * its bytes. The cleanup function builds its prefix with the same helper as the writer, so both
 * agree on which names are temporary.
 */
#include "engine/io/detail/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "files";

struct SplitPath {
    std::string directory;  // "." when the path has no folder part
    std::string name;
};

// "a/b/c.txt" gives "a/b" and "c.txt"; "/c.txt" gives "/" rather than an empty directory.
SplitPath splitPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

void logFailure(const std::string& path, const char* step, int error) {
    logError(kTag, "cannot write %s: %s failed: %s", path.c_str(), step, std::strerror(error));
}

std::string temporaryPrefix(const std::string& name) {
    return "." + name + ".tmp.";
}

// Creates a fresh temporary file next to the target; -1 with errno set on failure.
int createTemporary(const SplitPath& target, std::string& temporaryPath) {
    // Threads of one process share the pid, so the counter keeps their names apart when they write
    // the same path at once.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target.directory + "/" + temporaryPrefix(target.name) + std::to_string(::getpid()) +
                        "." + std::to_string(counter++);
        int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Another name only helps when this one is taken; other errors, such as a missing
        // directory, go back at once with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked: with 10 pending and 4 taken, the loop goes on
        // with the last 6.
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Writes and flushes the temporary file; on failure names the step that failed.
const char* fillTemporary(int fd, std::string_view contents) {
    if (!writeAll(fd, contents)) return "write";
    if (::fsync(fd) != 0) return "fsync";
    return nullptr;
}

void syncDirectory(const std::string& directory, const std::string& path) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The new file is already in place; a failed directory flush only weakens durability.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        // EINVAL does not get here: it means that the file system cannot flush a directory.
        logWarning(kTag, "wrote %s but could not flush its directory: %s", path.c_str(),
                   std::strerror(errno));
    }
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    if (path.empty() || path.back() == '/') {
        logError(kTag, "cannot write \"%s\": not a file path", path.c_str());
        return false;
    }
    SplitPath target = splitPath(path);
    std::string temporaryPath;
    int fd = createTemporary(target, temporaryPath);
    if (fd < 0) {
        logFailure(path, "creating a temporary file", errno);
        return false;
    }
    const char* failedStep = fillTemporary(fd, contents);
    // Saved now because the close below may overwrite errno.
    int error = errno;
    // close can report a delayed write error, so its result counts before the rename; an earlier
    // failure keeps its own name and errno.
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        error = errno;
    }
    if (!failedStep && ::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        failedStep = "rename";
        error = errno;
    }
    if (failedStep) {
        ::unlink(temporaryPath.c_str());
        logFailure(path, failedStep, error);
        return false;
    }
    syncDirectory(target.directory, path);
    return true;
}

void removeLeftoverTemporaries(const std::string& path) {
    SplitPath target = splitPath(path);
    std::string prefix = temporaryPrefix(target.name);
    std::error_code error;
    std::filesystem::directory_iterator entry(target.directory, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::error_code ignored;
        // For "a.txt" the prefix is ".a.txt.tmp.", without a pid, so files left by earlier
        // processes match too.
        if (name.compare(0, prefix.size(), prefix) == 0 && std::filesystem::remove(entry->path(), ignored)) {
            logDebug(kTag, "removed %s left by an interrupted write", entry->path().c_str());
        }
    }
}

}  // namespace engine
