#pragma once
#include <string>
#include <vector>

#include "engine/io/PropertyMap.h"

// The story texts of the one-time explanation sequences ("tutorial_str.plist"), loaded on first use
// and kept for the process; stories are turned into lines on each request.
class TutorialHelper {
public:
    static constexpr const char* kFileName = "tutorial_str.plist";

    static TutorialHelper* getInstance();
    // Drops the catalog so that the next getInstance loads it again. Tests only.
    static void resetForTesting();

    // The story's lines for the current device language, in order, each also logged. A story or
    // language array the file lacks is a content error: logged with the key, and no lines are returned.
    std::vector<std::string> getStory(const std::string& key) const;

private:
    TutorialHelper();

    engine::PropertyMap stories;
};
