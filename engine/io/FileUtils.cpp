/*
 * Resolves content names to full paths, reads whole files and manages the directory for player
 * data. Lookups build candidate paths from the search paths and the resource root and accept the
 * first regular file; the content readers go through that lookup. The writable side is separate:
 * its path starts from the environment, can be replaced, and its directory is created when the
 * path is asked for, not when it is set.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "files";

// An empty directory stays empty: adding a slash would turn "the current directory" into the file
// system root.
std::string withTrailingSlash(std::string directory) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// Follows symbolic links, so a link to a regular file is accepted, while a directory is not.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A relative value in either variable is passed over. With HOME=/home/u and no XDG_DATA_HOME the
// result is /home/u/.local/share/zorvel/; with neither usable, a folder in the current directory.
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + "zorvel/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withTrailingSlash(home) + ".local/share/zorvel/";
    return "zorvel-data/";
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set. A name with an embedded NUL would be cut
    // short once the path is passed on as a C string.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

void FileUtils::setResourceRoot(const std::string& directory) {
    resourceRoot_ = withTrailingSlash(directory);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

std::string FileUtils::findBeneath(const std::string& directory, const std::string& name) const {
    std::string candidate = withTrailingSlash(directory) + name;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const std::string& path : searchPaths_) {
        // With root "assets/", search path "HD" and name "a.png" this tries "assets/HD/a.png"; an
        // absolute search path is used without the root.
        std::string found = findBeneath(isAbsolute(path) ? path : resourceRoot_ + path, name);
        if (!found.empty()) return found;
    }
    return findBeneath(resourceRoot_, name);
}

bool FileUtils::readFile(const std::string& fullPath, std::string& contents) {
    contents.clear();
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) logError(kTag, "cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    // A read may return less than the buffer holds, so only a count of 0 ends the loop. An
    // interrupted read (EINTR) matches no branch and is tried again.
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            contents.append(buffer, static_cast<size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            logError(kTag, "cannot read %s: %s", fullPath.c_str(), std::strerror(errno));
            ::close(fd);
            // Drops what was read so far, so a caller never takes a partial file for a whole one.
            contents.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string contents;
    std::string path = fullPathForFilename(name);
    if (!path.empty()) readFile(path, contents);
    return contents;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string contents = getStringFromFile(name);
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

std::string FileUtils::getWritablePath() {
    std::error_code error;
    std::filesystem::create_directories(writablePath_, error);
    // The path is returned even when creation failed; the caller then meets the failure when it
    // opens a file there.
    if (error) logError(kTag, "cannot create %s: %s", writablePath_.c_str(), error.message().c_str());
    return writablePath_;
}

std::string FileUtils::checkWritablePath() {
    std::error_code error;
    std::filesystem::create_directories(writablePath_, error);
    if (error) return "cannot create " + writablePath_ + ": " + error.message();
    if (!std::filesystem::is_directory(writablePath_, error)) return writablePath_ + " is not a directory";
    std::string probe = writablePath_ + ".zorvel-write-check." + std::to_string(::getpid());
    // O_EXCL makes the open fail if the name exists, so the probe never truncates or deletes a
    // file it did not create. The process id keeps two running instances from colliding.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write in " + writablePath_ + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

void FileUtils::setWritablePath(const std::string& directory) {
    // An empty argument restores the default, which is worked out again from the current
    // environment.
    writablePath_ = directory.empty() ? defaultWritablePath() : withTrailingSlash(directory);
}

std::string FileUtils::writableFilePath(const std::string& name) {
    if (!isPlainFileName(name)) {
        logError(kTag, "refused writable file name \"%s\": not a plain file name", name.c_str());
        return {};
    }
    return getWritablePath() + name;
}

}  // namespace engine
