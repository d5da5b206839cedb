/*
 * Collects the player's texts from the catalog files into one vector: named texts, story pages,
 * share texts, then area and stage texts. Both languages are taken side by side, Japanese before
 * English, and duplicates stay in. The search paths must already point at the folder under check.
 */
#include "CatalogTexts.h"

#include "engine/core/LogCapture.h"
#include "engine/io/PlistReader.h"

namespace validate {
namespace {

// Adds two entries for each bundle, so the languages alternate in the result.
void addBundle(const engine::PropertyValue& value, std::vector<std::string>& texts) {
    for (const char* language : {"jp", "en"}) texts.push_back(value.asMap().get(language).asString());
}

void addAreaTexts(const std::string& id, std::vector<std::string>& texts) {
    engine::PropertyMap area = engine::readMapFromFile(id + ".plist");
    texts.push_back(area.get("areaName_jp").asString());
    texts.push_back(area.get("areaName_en").asString());
    for (const engine::PropertyValue& stage : area.get("levels").asVector()) {
        texts.push_back(stage.asMap().get("name").asString());
        addBundle(stage.asMap().get("message"), texts);
    }
}

}  // namespace

std::vector<std::string> catalogTexts() {
    // Stays alive to the end of the function, so it also covers the area files read in
    // addAreaTexts().
    engine::LogCapture swallowed;
    std::vector<std::string> texts;
    for (const auto& [key, value] : engine::readMapFromFile("bundle_string.plist")) addBundle(value, texts);
    for (const auto& [key, story] : engine::readMapFromFile("tutorial_str.plist")) {
        for (const char* language : {"jp", "en"}) {
            for (const engine::PropertyValue& page : story.asMap().get(language).asVector()) {
                texts.push_back(page.asString());
            }
        }
    }
    for (const auto& [key, type] : engine::readMapFromFile("mold_type.plist")) {
        addBundle(type.asMap().get("shareText"), texts);
    }
    // Each entry is an area's ID, which names the file with its stages.
    for (const engine::PropertyValue& id : engine::readVectorFromFile("area_data.plist")) {
        addAreaTexts(id.asString(), texts);
    }
    return texts;
}

}  // namespace validate
