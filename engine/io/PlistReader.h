#pragma once
#include <string>
#include <string_view>

#include "engine/io/PropertyMap.h"
#include "engine/io/PropertyValue.h"

namespace engine {

// Containers nested deeper than this are refused as malformed (the reader recurses per level).
constexpr int kPlistMaxDepth = 64;

// Which root a caller expects; a file with the other root reads as WrongRoot.
enum class PlistRoot { Any, Map, Vector };

// What reading an XML property list gave. Unless the status is Ok, `value` is an empty container (an
// empty vector when a vector was expected, otherwise an empty map) and `error` says why, so callers
// that must not overwrite a damaged file (player data) can tell "damaged" from "not there yet".
struct PlistReadResult {
    enum class Status {
        Ok,
        Missing,     // no such file: the normal first-run state of player data
        Empty,       // the file holds nothing but white space
        Unreadable,  // the file is there but could not be read
        Malformed,   // not a well-formed XML property list, or nested deeper than kPlistMaxDepth
        WrongRoot,   // well-formed, but the root is not the expected container
    };

    PropertyValue value;
    Status status = Status::Ok;
    std::string error;

    bool ok() const { return status == Status::Ok; }
    // The file holds data that could not be taken in: keep it aside rather than overwrite it.
    bool damaged() const {
        return status == Status::Unreadable || status == Status::Malformed || status == Status::WrongRoot;
    }
};

// Reads a property list found through FileUtils (search paths, or an absolute path). Types map as:
// dict -> PropertyMap (duplicate keys: the last wins), array -> PropertyVector, string -> string
// (CDATA, character references and white space kept), integer -> 64-bit integer, real -> double,
// true/false -> bool, date and data -> string (the date text trimmed; the base64 text with its white
// space removed, not decoded). Every status but Ok is logged (Missing at debug level) with the file
// and the reason; a parse error names pugixml's description, offset and line.
PlistReadResult readPlistFile(const std::string& filename, PlistRoot expected = PlistRoot::Any);
// The same for text in memory; `sourceName` only names it in log lines and errors.
PlistReadResult readPlistText(std::string_view text, const std::string& sourceName,
                              PlistRoot expected = PlistRoot::Any);

// The root dictionary (array) of the file, empty when the file is missing or unusable (logged).
PropertyMap readMapFromFile(const std::string& filename);
PropertyVector readVectorFromFile(const std::string& filename);

}  // namespace engine
