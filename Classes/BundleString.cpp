/*
 * Keeps one text per language code and chooses between them at each read, so a changed device
 * language shows in the next getString.
 */
#include "BundleString.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"

void BundleString::setStringForJP(const std::string& text) {
    strings.try_emplace("jp", text);
}

void BundleString::setStringForEN(const std::string& text) {
    strings.try_emplace("en", text);
}

bool BundleString::take(const engine::PropertyMap* map, const char* language) {
    const engine::PropertyValue& value = map->get(language);
    if (!value.isString()) return false;
    // True means the dictionary has the string, even if an earlier text keeps its place and this
    // one is dropped.
    strings.try_emplace(language, value.asString());
    return true;
}

bool BundleString::init(const engine::PropertyMap* map) {
    // Two separate statements, because joining the calls with && would skip the English text
    // whenever the Japanese one is missing.
    bool hasJapanese = take(map, "jp");
    bool hasEnglish = take(map, "en");
    return hasJapanese && hasEnglish;
}

std::string BundleString::getString() const {
    std::string language = languageCode();
    auto found = strings.find(language);
    if (found != strings.end()) return found->second;
    engine::logError("catalog", "a text has no \"%s\" version", language.c_str());
    return {};
}

std::string BundleString::languageCode() {
    return engine::Device::getLanguage() == engine::Language::Japanese ? "jp" : "en";
}
