/*
 * Keeps the settings in one in-memory map that is read from disk on first use and written back by
 * flush. Getters go through find and setters through set, and both load the store before touching
 * the map, so changes land on top of the saved values. The dirty flag links them to flush: set
 * raises it for a real change, and a successful write clears it.
 */
#include "engine/io/Settings.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlayerDataFile.h"
#include "engine/io/PlistWriter.h"

namespace engine {
namespace {

constexpr const char* kTag = "settings";

}  // namespace

Settings* Settings::getInstance() {
    static Settings instance;
    return &instance;
}

void Settings::ensureLoaded() {
    if (!loaded_) load();
}

void Settings::load() {
    // Set before anything can return early, so an empty path is not looked up again on each
    // access. The store then works in memory only, and flush returns false once something has
    // changed.
    loaded_ = true;
    values_.clear();
    path_ = FileUtils::getInstance()->writableFilePath(kFileName);
    if (path_.empty()) return;
    PlayerDataLoad load = loadPlayerData(path_, kTag);
    values_ = std::move(load.values);
    writeRefused_ = !load.mayOverwrite;
}

// The pointer leads into the map and is null for an absent key. The getters read through it at
// once, as a reset or reload would leave it dangling.
const PropertyValue* Settings::find(const std::string& key) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void Settings::set(const std::string& key, PropertyValue value) {
    // Refused here, while the caller can still be named, rather than left out when the store is
    // written: the old value stays.
    bool stringRefused = value.getType() == PropertyValue::Type::String && !isPlistText(value.asString());
    if (!isPlistText(key) || stringRefused) {
        logError(kTag, "not setting \"%s\": a property list cannot hold its %s; the old value is kept",
                 key.c_str(), stringRefused ? "text" : "key");
        return;
    }
    ensureLoaded();
    // A new key starts as null, which differs from whatever the typed setters pass. Storing 0
    // under an absent key therefore counts as a change and is written.
    PropertyValue& slot = values_[key];
    // Skipping equal values spares flush a needless write. Equality includes the type, so integer
    // 1 over a stored true still replaces it.
    if (slot == value) return;
    slot = std::move(value);
    dirty_ = true;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
    const PropertyValue* value = find(key);
    return value ? value->asInt() : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    set(key, PropertyValue(value));
}

bool Settings::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

PropertyValue::Type Settings::getTypeForKey(const std::string& key) {
    const PropertyValue* value = find(key);
    return value ? value->getType() : PropertyValue::Type::Null;
}

int64_t Settings::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    const PropertyValue* value = find(key);
    return value ? value->asInt64() : defaultValue;
}

void Settings::setInteger64ForKey(const std::string& key, int64_t value) {
    set(key, PropertyValue(value));
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) {
    const PropertyValue* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

void Settings::setFloatForKey(const std::string& key, float value) {
    set(key, PropertyValue(value));
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
    const PropertyValue* value = find(key);
    return value ? value->asBool() : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    set(key, PropertyValue(value));
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const PropertyValue* value = find(key);
    return value ? value->asString() : defaultValue;
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    set(key, PropertyValue(value));
}

bool Settings::flush() {
    if (!dirty_) return true;  // also when never loaded: nothing to write, and no folder to touch
    if (writeRefused_) {
        logError(kTag, "not writing %s: the damaged file there was not kept aside", path_.c_str());
        return false;
    }
    // Returning before the flag is cleared keeps the changes pending, so the next flush tries the
    // whole store again.
    if (path_.empty() || !writeMapToFile(values_, path_)) return false;
    dirty_ = false;
    return true;
}

void Settings::resetForTesting() {
    values_.clear();
    path_.clear();
    loaded_ = false;
    dirty_ = false;
    writeRefused_ = false;
}

}  // namespace engine
