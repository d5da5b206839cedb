#pragma once
#include <string>
#include <string_view>

#include "engine/io/PropertyMap.h"
#include "engine/io/PropertyValue.h"

namespace engine {

// XML property-list text (UTF-8, the PLIST 1.0 DOCTYPE, tab indentation) for a dictionary or an
// array root. Integers are written as <integer>, floats and doubles as <real> with the shortest text
// that reads back exactly (a float comes back equal as a float, a double bit for bit); strings and
// keys are escaped (& < > and CR as a character reference, so they survive XML's line-end rules).
// Null values have no property-list form, nor have strings and keys that isPlistText refuses: they
// are left out with a warning naming the key or index, so the writer never makes a file its reader
// (or any other reader of property lists) refuses.
// Empty when the value is nested deeper than kPlistMaxDepth.
// True when a property list can hold `text` as a string or key: valid UTF-8 of characters XML 1.0
// allows (no NUL, no control characters but tab, line feed and carriage return, no U+FFFE or U+FFFF).
bool isPlistText(std::string_view text);

std::string mapToPlistText(const PropertyMap& map);
std::string vectorToPlistText(const PropertyVector& vector);

// Writes the text above to `path` (a full path) through writeFileAtomically: a crash never leaves a
// half-written file. False, with a log line, when it could not be written or the value is nested
// deeper than kPlistMaxDepth (then nothing is written).
bool writeMapToFile(const PropertyMap& map, const std::string& path);
bool writeVectorToFile(const PropertyVector& vector, const std::string& path);

}  // namespace engine
