/*
 * Reads the catalog files as plain property lists, without the game's holders, and collects the
 * robot kinds and the texts from them. catalogTexts() walks the named texts, story pages, share
 * texts and areas in that order and appends to one vector, which keeps duplicates. The files are
 * found through the engine's search paths, so ContentFolder::use() must have run first.
 */
#include "CatalogFiles.h"

#include "engine/core/LogCapture.h"
#include "engine/io/PlistReader.h"

namespace validate {
namespace {

void addBundle(const engine::PropertyValue& value, std::vector<std::string>& texts) {
    for (const char* language : {"jp", "en"}) texts.push_back(value.asMap().get(language).asString());
}

void addAreaTexts(const std::string& id, std::vector<std::string>& texts) {
    engine::PropertyMap area = readCatalog(id + ".plist");
    texts.push_back(area.get("areaName_jp").asString());
    texts.push_back(area.get("areaName_en").asString());
    // An area adds its two names and then three texts a stage, so one with 10 stages adds 2 + 10 *
    // 3 = 32.
    for (const engine::PropertyValue& stage : area.get("levels").asVector()) {
        texts.push_back(stage.asMap().get("name").asString());
        addBundle(stage.asMap().get("message"), texts);
    }
}

}  // namespace

engine::PropertyMap readCatalog(const std::string& file) {
    // Keeps messages about an unreadable file out of the log, as the catalog check reports them.
    engine::LogCapture swallowed;
    return engine::readMapFromFile(file);
}

std::map<std::string, int> enemyKinds() {
    std::map<std::string, int> kinds;
    for (const auto& [name, entry] : readCatalog("enemyData.plist"))
        kinds[name] = entry.asMap().get("numBroken").asInt();
    return kinds;
}

std::vector<std::string> catalogTexts() {
    std::vector<std::string> texts;
    for (const auto& [key, value] : readCatalog("bundle_string.plist")) addBundle(value, texts);
    for (const auto& [key, story] : readCatalog("tutorial_str.plist")) {
        for (const char* language : {"jp", "en"}) {
            for (const engine::PropertyValue& page : story.asMap().get(language).asVector()) {
                texts.push_back(page.asString());
            }
        }
    }
    for (const auto& [key, type] : readCatalog("mold_type.plist")) {
        addBundle(type.asMap().get("shareText"), texts);
    }
    // readCatalog() captures its own messages, but the area list is read directly and needs this
    // capture.
    engine::LogCapture swallowed;
    // The list holds area IDs, and each leads to a file of its own: "area1" to "area1.plist".
    for (const engine::PropertyValue& id : engine::readVectorFromFile("area_data.plist")) {
        addAreaTexts(id.asString(), texts);
    }
    return texts;
}

}  // namespace validate
