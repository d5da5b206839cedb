#pragma once
#include <string>

#include "engine/java/JavaCall.h"

namespace desktop {

// The desktop's stand-in for the Java side: every bridge call becomes one log line under the tag
// "bridge" (`GoogleAnalyticsTracker.sendAppView("stage_select")`). A shared picture is kept as
// shares/share-N.<ext> in the data directory, the path getters answer its "tmp/" and "cache/"; nothing
// else happens (no browser, no notification).
class DesktopBridge {
public:
    // Installs the stand-in for the rest of the process (no JVM is ever started here).
    static void install();

    // One call: logs it and answers a string getter ("" for everything else).
    static std::string handle(const engine::JavaCall& call);

private:
    static void keepSharedPicture(const std::string& imagePath);
    static std::string dataDirectory(const char* name);
};

}  // namespace desktop
