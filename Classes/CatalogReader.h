#pragma once
#include <string>

#include "engine/io/PlistReader.h"
#include "engine/io/PropertyMap.h"
#include "engine/io/PropertyValue.h"

class BundleString;

// Reads the values of one dictionary of a content file. The game trusts its content, so a missing or
// mistyped value is a content error: it is logged under the tag "catalog" with the place ("area1.plist:
// levels[2]") and the key, and a neutral value (0, false, "", empty) is handed back so that loading
// goes on and the game never runs into undefined behaviour.
class CatalogReader {
public:
    // `where` names the dictionary in reports; `map` must outlive the reader.
    CatalogReader(const engine::PropertyMap& map, std::string where);

    const std::string& where() const { return where_; }
    bool has(const char* key) const { return map_.contains(key); }

    std::string requireString(const char* key) const;
    int requireInt(const char* key) const;
    bool requireBool(const char* key) const;
    const engine::PropertyVector& requireVector(const char* key) const;
    // False when absent; reported when present but not a boolean.
    bool optionalBool(const char* key) const;
    // Fills `text` from the dictionary under `key` ("jp" and "en" strings). False, with a report, when
    // either is missing.
    bool requireBundle(const char* key, BundleString& text) const;
    // The same, but an absent key is no error: false without a report.
    bool optionalBundle(const char* key, BundleString& text) const;

    // An element of an array read as an int; `label` names it in the report ("starCondition[1]").
    int intElement(const engine::PropertyValue& value, const std::string& label) const;

    // Logs a content error about this dictionary.
    void report(const std::string& problem) const;

    // Reads a whole content file found through the search paths; false, with a report naming the file
    // and the reason, when it is missing or not a property list with the expected root.
    static bool readFile(const std::string& fileName, engine::PlistRoot root, engine::PropertyValue& value);
    static void reportIn(const std::string& where, const std::string& problem);

private:
    const engine::PropertyValue* find(const char* key) const;
    bool isWholeNumber(const engine::PropertyValue& value) const;

    const engine::PropertyMap& map_;
    std::string where_;
};
