/*
 * Gives typed access to one dictionary of a content file and turns each problem into a log line
 * plus a neutral value. The require methods look their key up through find, which reports a
 * missing one, so they add a report only for a wrong type. The optional methods test for the key
 * first and then hand over to their require counterparts. Reports end in reportIn, which callers
 * without a reader can use directly.
 */
#include "CatalogReader.h"

#include <climits>

#include "BundleString.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kTag = "catalog";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

CatalogReader::CatalogReader(const engine::PropertyMap& map, std::string where)
    : map_(map), where_(std::move(where)) {}

const engine::PropertyValue* CatalogReader::find(const char* key) const {
    auto found = map_.find(key);
    if (found != map_.end()) return &found->second;
    report("missing required key " + quoted(key));
    return nullptr;
}

bool CatalogReader::isWholeNumber(const engine::PropertyValue& value) const {
    // The range is tested on the 64-bit value before anyone narrows it: 3000000000 is an integer
    // but is refused, as it exceeds INT_MAX.
    return value.isInteger() && value.asInt64() >= INT_MIN && value.asInt64() <= INT_MAX;
}

std::string CatalogReader::requireString(const char* key) const {
    const engine::PropertyValue* value = find(key);
    // Already reported by find, so a missing key gives one log line, not two.
    if (!value) return {};
    if (!value->isString()) report("key " + quoted(key) + " is not a string");
    return value->isString() ? value->asString() : std::string();
}

int CatalogReader::requireInt(const char* key) const {
    const engine::PropertyValue* value = find(key);
    // Shares the check and wording of array elements; the quoted key serves as the label.
    return value ? intElement(*value, quoted(key)) : 0;
}

int CatalogReader::intElement(const engine::PropertyValue& value, const std::string& label) const {
    if (isWholeNumber(value)) return value.asInt();
    report(label + " is not an integer in the int range");
    return 0;
}

bool CatalogReader::requireBool(const char* key) const {
    const engine::PropertyValue* value = find(key);
    if (!value) return false;
    if (!value->isBool()) report("key " + quoted(key) + " is not a boolean");
    return value->isBool() && value->asBool();
}

const engine::PropertyVector& CatalogReader::requireVector(const char* key) const {
    const engine::PropertyValue* value = find(key);
    if (value && !value->isVector()) report("key " + quoted(key) + " is not an array");
    // The result is a reference, so it can't be a local empty vector. A missing key borrows the
    // one of the null value, and a mistyped value relies on asVector giving an empty one.
    return value ? value->asVector() : engine::PropertyValue::null().asVector();
}

bool CatalogReader::optionalBool(const char* key) const {
    // Asked first because requireBool would report an absent key.
    if (!has(key)) return false;
    return requireBool(key);
}

bool CatalogReader::requireBundle(const char* key, BundleString& text) const {
    const engine::PropertyValue* value = find(key);
    if (!value) return false;
    if (!value->isMap()) {
        report("key " + quoted(key) + " is not a dictionary");
        return false;
    }
    // On false, text may still hold the one language that was present.
    if (text.init(&value->asMap())) return true;
    report("key " + quoted(key) + " needs the strings \"jp\" and \"en\"");
    return false;
}

bool CatalogReader::optionalBundle(const char* key, BundleString& text) const {
    return has(key) && requireBundle(key, text);
}

void CatalogReader::report(const std::string& problem) const {
    reportIn(where_, problem);
}

void CatalogReader::reportIn(const std::string& where, const std::string& problem) {
    // The texts are passed as arguments to a fixed format, so a percent sign in a key is printed
    // as it is.
    engine::logError(kTag, "%s: %s", where.c_str(), problem.c_str());
}

bool CatalogReader::readFile(const std::string& fileName, engine::PlistRoot root,
                             engine::PropertyValue& value) {
    engine::PlistReadResult result = engine::readPlistFile(fileName, root);
    if (!result.ok()) {
        // On failure the caller's value is left untouched.
        reportIn(fileName, "cannot be loaded (" + result.error + ")");
        return false;
    }
    value = std::move(result.value);
    return true;
}
