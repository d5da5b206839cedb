#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where the game's files are: content found through ordered search paths beneath a resource root,
// and the writable directory that holds player data. Nothing here throws: a missing file reads as
// empty and a lookup that finds nothing gives an empty path. Main thread only.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The directory search paths are relative to (the runner sets it to the assets folder). Empty by
    // default, which means the current directory; a trailing "/" is added when missing.
    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Folders searched in order, relative to the resource root unless absolute ("HD", "gamedata").
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The first existing regular file `name` beneath the search paths in order, then beneath the
    // resource root itself; names may have folder parts ("fonts/x.ttf"). An absolute name is returned
    // as it is when the file exists. Empty when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // The whole file found for `name` (see fullPathForFilename); empty when missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // The whole file at `fullPath` into `contents`; false (and a log line with the reason) when it
    // cannot be opened or read. A missing file is reported without a log line.
    static bool readFile(const std::string& fullPath, std::string& contents);

    // The directory for player data, ending with "/", created when missing. Desktop default:
    // $XDG_DATA_HOME/zorvel/, else ~/.local/share/zorvel/.
    std::string getWritablePath();
    void setWritablePath(const std::string& directory);
    // Creates the writable directory when missing and checks that it takes new files, without
    // logging. Empty when it can be used; otherwise why not, naming the directory ("cannot create
    // /x/zorvel/: Permission denied"), so a runner can stop at once instead of losing every save.
    std::string checkWritablePath();
    // The writable path followed by `name`, which must be a plain file name ("flags.plist"): an
    // empty, absolute or "."/".." name or one with a folder part is refused with a log line and an
    // empty result, so no name can reach outside the writable directory.
    std::string writableFilePath(const std::string& name);

private:
    FileUtils();
    std::string findBeneath(const std::string& directory, const std::string& name) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
