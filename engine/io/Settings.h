#pragma once
#include <cstdint>
#include <string>

#include "engine/io/PropertyMap.h"

namespace engine {

// The persistent key-value store for the player's scalar data, kept as the XML property list
// "settings.plist" in the writable directory.
//
// Loading is lazy: the first call reads the file of the writable path of that moment. Setters change
// memory only; `flush` writes the whole store atomically (writeFileAtomically), so the file on disk
// is always either the previous or the new complete store. Callers flush after every change that
// must survive a crash (the game does, after each important write); the application should also
// flush when it goes to the background.
//
// A getter gives the default when the key is absent and otherwise converts the stored value the
// PropertyValue way (an integer stored under a key read as a float gives that number). Floats are
// stored so that they read back exactly. A key or string that a property list cannot hold (see
// isPlistText) is refused with a log line, and the key keeps its old value.
//
// A damaged store file (not a property list, or not a dictionary) is logged with the file and the
// reason and kept aside as "settings.plist.bad" (or ".bad.1", ".bad.2", ... when an earlier one is
// there); the game then starts from the defaults. If the file cannot be moved aside, `flush` refuses
// to write over it. Temporary files left by a write that was killed are removed on load.
// Main thread only.
class Settings {
public:
    static constexpr const char* kFileName = "settings.plist";

    static Settings* getInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    // Whole 64-bit integers, for values such as seconds since the epoch.
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    void setInteger64ForKey(const std::string& key, int64_t value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    void setFloatForKey(const std::string& key, float value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);

    // Whether the store holds the key, and the kind of its value (Null when it does not), so a caller
    // can tell a value of another kind from an absent one.
    bool hasKey(const std::string& key);
    PropertyValue::Type getTypeForKey(const std::string& key);

    // Writes the store if anything changed since the last successful flush. False (logged) when it
    // could not be written; the changes then stay pending for the next flush.
    bool flush();

    // Forgets everything in memory (unflushed changes too); the next call loads afresh from the
    // writable path of that moment. For tests.
    void resetForTesting();

private:
    Settings() = default;
    void ensureLoaded();
    void load();
    const PropertyValue* find(const std::string& key);
    void set(const std::string& key, PropertyValue value);

    PropertyMap values_;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool writeRefused_ = false;  // a damaged file could not be kept aside: never write over it
};

}  // namespace engine
