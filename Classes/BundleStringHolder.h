#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "BundleString.h"

// The named texts of "bundle_string.plist", loaded on first use and kept for the process.
class BundleStringHolder {
public:
    static constexpr const char* kFileName = "bundle_string.plist";

    static BundleStringHolder* getInstance();
    // Drops the catalog so that the next getInstance loads it again. Tests only.
    static void resetForTesting();

    // The text under `key` in the current device language. A key the file lacks is a content error:
    // logged with the key, and "" is returned.
    std::string getString(const std::string& key) const;

private:
    BundleStringHolder();

    std::unordered_map<std::string, std::unique_ptr<BundleString>> strings;
};
