/*
 * Answers the engine's Java calls in a process without a JVM. Once install() has registered
 * handle(), each call is logged and then matched by method name: the two path getters return a
 * folder that is created on demand, and a shared picture is copied under a new name. File errors
 * are logged and do not reach the caller.
 */
#include "desktop/DesktopBridge.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/java/JavaBridge.h"

namespace desktop {
namespace {

constexpr const char* kTag = "bridge";

// The first free name share-1, share-2, ... with the picture's extension, so no share replaces an
// earlier one.
std::filesystem::path freeShareName(const std::filesystem::path& folder,
                                    const std::filesystem::path& picture) {
    for (int number = 1;; ++number) {
        std::filesystem::path candidate = folder / ("share-" + std::to_string(number));
        candidate += picture.extension();
        std::error_code error;
        // A missing file is not an error here, so a free name returns at once. A real failure
        // returns an empty path, since counting on might never end.
        if (!std::filesystem::exists(candidate, error) && !error) return candidate;
        if (error) return {};
    }
}

}  // namespace

void DesktopBridge::install() {
    engine::JavaBridge::setNoJvmHandler(&DesktopBridge::handle);
}

std::string DesktopBridge::handle(const engine::JavaCall& call) {
    engine::logDebug(kTag, "%s", call.describe().c_str());
    // The picture's path is the second argument; a call with another argument count is only
    // logged. The answer is still "".
    if (call.method == "sendTweetWithImage" && call.args.size() == 2) keepSharedPicture(call.args[1].text());
    if (call.method == "getTmpDirPath") return dataDirectory("tmp");
    if (call.method == "getCachePath") return dataDirectory("cache");
    return {};
}

void DesktopBridge::keepSharedPicture(const std::string& imagePath) {
    std::filesystem::path folder = std::filesystem::path(dataDirectory("shares"));
    std::filesystem::path target = freeShareName(folder, imagePath);
    std::error_code error;
    if (!target.empty()) std::filesystem::copy_file(imagePath, target, error);
    // With an empty target no copy was tried and `error` is unset, hence the separate text in the
    // log.
    if (target.empty() || error) {
        engine::logError(kTag, "cannot keep the shared picture %s: %s", imagePath.c_str(),
                         error ? error.message().c_str() : "no free name");
        return;
    }
    engine::logDebug(kTag, "shared picture kept as shares/%s", target.filename().string().c_str());
}

// A folder of the data directory, created when missing, ending with "/".
std::string DesktopBridge::dataDirectory(const char* name) {
    std::string folder = engine::FileUtils::getInstance()->getWritablePath() + name + "/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The path is returned even so; the caller's own file access then fails.
    if (error) engine::logError(kTag, "cannot create %s: %s", folder.c_str(), error.message().c_str());
    return folder;
}

}  // namespace desktop
