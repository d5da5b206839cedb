/*
 * Makes a uniquely named temporary folder and deletes it on destruction, unless path_ is empty.
 */
#include "desktop/ScratchFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace desktop {

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

const std::string& ScratchFolder::create(const std::string& prefix) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (!error && mkdtemp(pattern.data())) path_ = pattern + "/";
    return path_;
}

}  // namespace desktop
