#pragma once
#include <string>
#include <unordered_map>

#include "engine/io/PropertyMap.h"

// A text in Japanese ("jp") and English ("en"). Which one is read is decided by the device language
// at the moment of reading: Japanese gives "jp", every other language "en".
class BundleString {
public:
    BundleString() = default;

    // Each language keeps the first text it is given; later calls leave it in place.
    void setStringForJP(const std::string& text);
    void setStringForEN(const std::string& text);
    // Takes the dictionary's "jp" and then "en" strings. False when either is missing or not a string
    // (the other is still taken); the caller reports it, since only the caller knows the file and key.
    bool init(const engine::PropertyMap* map);

    // The text for the current device language; "" (and a logged content error) when that language
    // has none.
    std::string getString() const;

    // "jp" when the device language is Japanese, otherwise "en".
    static std::string languageCode();

private:
    bool take(const engine::PropertyMap* map, const char* language);

    std::unordered_map<std::string, std::string> strings;
};
