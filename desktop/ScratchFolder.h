#pragma once
#include <string>

namespace desktop {

// A new empty folder under the system's temporary directory, removed with everything in it when this
// goes. For runs whose saves must not touch the player's own.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path ending with "/"; empty when it could not be made.
    const std::string& create(const std::string& prefix);

private:
    std::string path_;
};

}  // namespace desktop
