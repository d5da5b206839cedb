/*
 * Gives a test its own temporary copy of the assets folder, which overlay(), edit() and remove()
 * then change on disk. The folder's path keeps a trailing slash, because relative paths are
 * appended to it as they are.
 */
#include "ContentCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

ContentCopy::ContentCopy() {
    std::string pattern = (fs::temp_directory_path() / "zorvel-validate-XXXXXX").string();
    // mkdtemp() creates the folder and overwrites the six X in place, so `pattern` holds the real
    // name afterwards.
    directory_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    fs::copy(fs::path(ZORVEL_SOURCE_DIR) / "assets", directory_, fs::copy_options::recursive);
}

ContentCopy::~ContentCopy() {
    std::error_code ignored;
    if (!directory_.empty()) fs::remove_all(directory_, ignored);
}

void ContentCopy::overlay(const std::string& overlay) const {
    fs::copy(overlay, directory_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ContentCopy::edit(const std::string& relative, const std::string& pattern,
                       const std::string& replacement) const {
    std::string path = directory_ + relative;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string before = text.str();
    // `$1` or `$&` in the replacement inserts matched text. Replacing a match with identical text
    // fails the check below too.
    std::string after =
        std::regex_replace(before, std::regex(pattern), replacement, std::regex_constants::format_first_only);
    ASSERT_NE(before, after) << relative << ": nothing matches " << pattern;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << after;
}

void ContentCopy::remove(const std::string& relative) const {
    ASSERT_TRUE(fs::remove(directory_ + relative)) << relative << " is not there to remove";
}
