/*
 * Loads the story catalog once, through a lazily created single instance, and picks out one story
 * in the device language on each request. The constructor does the file reading, so the first
 * getInstance() call pays for it.
 */
#include "TutorialHelper.h"

#include <memory>

#include "BundleString.h"
#include "CatalogReader.h"
#include "engine/core/Log.h"

namespace {

std::unique_ptr<TutorialHelper> instance;

}  // namespace

TutorialHelper* TutorialHelper::getInstance() {
    if (!instance) instance.reset(new TutorialHelper());
    return instance.get();
}

void TutorialHelper::resetForTesting() {
    // Pointers obtained earlier from getInstance() dangle after this.
    instance.reset();
}

TutorialHelper::TutorialHelper() {
    engine::PropertyValue root;
    // If reading fails, stories stays empty, and each getStory() call then reports its key as
    // missing and returns no lines.
    if (CatalogReader::readFile(kFileName, engine::PlistRoot::Map, root)) stories = root.takeMap();
}

std::vector<std::string> TutorialHelper::getStory(const std::string& key) const {
    std::vector<std::string> lines;
    if (!stories.contains(key)) {
        CatalogReader::reportIn(kFileName, "no story under the key \"" + key + "\"");
        return lines;
    }
    std::string language = BundleString::languageCode();
    const engine::PropertyValue& story = stories.get(key).asMap().get(language);
    if (!story.isVector()) {
        CatalogReader::reportIn(kFileName, "story \"" + key + "\" has no \"" + language + "\" array");
        return lines;
    }
    for (const engine::PropertyValue& line : story.asVector()) {
        lines.push_back(line.asString());
        engine::logDebug("catalog", "%s", lines.back().c_str());
    }
    return lines;
}
