/*
 * Turns XML property lists into property values and reports each outcome as a status. A file is
 * located and read through FileUtils, then takes the same path as text in memory: pugixml builds a
 * tree, a recursive descent converts it, and the root is checked against what the caller expects.
 * Problems inside the tree travel up as an exception that is caught before the result is built, so
 * callers see a status and not a throw. Results are logged once, after parsing.
 */
#include "engine/io/PlistReader.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/detail/NumberText.h"

namespace engine {
namespace {

constexpr const char* kTag = "plist";
using Status = PlistReadResult::Status;

// A parse failure deep inside the tree, carried up to the top.
struct ParseError {
    // Complete text for the result's error, with the offset already in it.
    std::string message;
};

std::string describeAt(const pugi::xml_node& node, const std::string& what) {
    return what + " at offset " + std::to_string(node.offset_debug());
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Joins all text and CDATA pieces, so a<![CDATA[<b]]> gives "a<b". A nested element is an error,
// not skipped, because dropping it would lose data unnoticed.
std::string elementText(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            throw ParseError{describeAt(
                child, std::string("unexpected <") + child.name() + "> in <" + element.name() + ">")};
        }
    }
    return text;
}

std::string withoutSpace(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), isSpace), text.end());
    return text;
}

// Text of white space alone gives an empty string: begin reaches end, and the second loop has
// nothing left to do.
std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Declared ahead because arrays and dictionaries read their items through it, and it calls them in
// turn.
PropertyValue readObject(const pugi::xml_node& element, int depth);

PropertyValue readArray(const pugi::xml_node& element, int depth) {
    PropertyVector items;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) items.push_back(readObject(child, depth + 1));
    }
    return PropertyValue(std::move(items));
}

PropertyValue readDict(const pugi::xml_node& element, int depth) {
    PropertyMap map;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) != "key") {
            throw ParseError{describeAt(child, std::string("<") + child.name() + "> where a <key> belongs")};
        }
        std::string key = elementText(child);
        // Takes the next element whatever its name. In <key>a</key><key>b</key> the second key is
        // read as the value of "a" and fails as an unknown element.
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) throw ParseError{describeAt(child, "key \"" + key + "\" has no value")};
        map[key] = readObject(value, depth + 1);
        // Moves on to the value, so the loop's own step lands behind the pair and the value is not
        // mistaken for a key.
        child = value;
    }
    return PropertyValue(std::move(map));
}

// A number that does not convert fails the whole document; no zero is put in its place. The
// message quotes the text as found.
PropertyValue readNumber(const pugi::xml_node& element, bool integer) {
    std::string text = elementText(element);
    if (integer) {
        if (auto value = exactInteger(text)) return PropertyValue(*value);
    } else if (auto value = exactReal(text)) {
        return PropertyValue(*value);
    }
    throw ParseError{describeAt(element, std::string("bad <") + element.name() + "> \"" + text + "\"")};
}

PropertyValue readObject(const pugi::xml_node& element, int depth) {
    std::string_view name = element.name();
    bool container = name == "dict" || name == "array";
    // The root has depth 1, so 64 nested containers pass and the 65th is refused before it is
    // entered, which bounds the recursion. Plain values are not limited: one inside the 64th
    // container has depth 65 and is read.
    if (container && depth > kPlistMaxDepth) {
        throw ParseError{describeAt(element, "nested deeper than " + std::to_string(kPlistMaxDepth))};
    }
    if (name == "dict") return readDict(element, depth);
    if (name == "array") return readArray(element, depth);
    if (name == "string") return PropertyValue(elementText(element));
    if (name == "integer") return readNumber(element, true);
    if (name == "real") return readNumber(element, false);
    if (name == "true") return PropertyValue(true);
    if (name == "false") return PropertyValue(false);
    if (name == "date") return PropertyValue(trimmed(elementText(element)));
    if (name == "data") return PropertyValue(withoutSpace(elementText(element)));
    throw ParseError{describeAt(element, "unknown element <" + std::string(name) + ">")};
}

// Counts the line breaks before the offset, which is first clamped to the text. For "a\nb" and
// offset 2 there is one, so the line is 2.
size_t lineOfOffset(std::string_view text, ptrdiff_t offset) {
    size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    return 1 +
           static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

// Any falls back to a map, as only Vector asks for a vector.
PropertyValue emptyRoot(PlistRoot expected) {
    return expected == PlistRoot::Vector ? PropertyValue(PropertyVector()) : PropertyValue(PropertyMap());
}

bool rootMatches(const PropertyValue& value, PlistRoot expected) {
    switch (expected) {
        case PlistRoot::Any:
            return value.isMap() || value.isVector();
        case PlistRoot::Map:
            return value.isMap();
        case PlistRoot::Vector:
            return value.isVector();
    }
    return false;
}

const char* rootName(PlistRoot expected) {
    switch (expected) {
        case PlistRoot::Any:
            return "a dictionary or an array";
        case PlistRoot::Map:
            return "a dictionary";
        case PlistRoot::Vector:
            return "an array";
    }
    return "";
}

// Gives the failed result a container of the expected kind, which is why readMapFromFile and
// readVectorFromFile can take the value without looking at the status.
PlistReadResult failure(Status status, std::string error, PlistRoot expected) {
    PlistReadResult result;
    result.value = emptyRoot(expected);
    result.status = status;
    result.error = std::move(error);
    return result;
}

PlistReadResult parseDocument(std::string_view text, PlistRoot expected) {
    // Also true for text of length zero. It has to run before the parser, which would report a
    // document without a root element as an error and so make an empty file count as damaged.
    if (std::all_of(text.begin(), text.end(), isSpace)) return failure(Status::Empty, "empty file", expected);
    // Caught here to give a clearer reason than the XML error the parser would report.
    if (text.substr(0, 6) == "bplist") {
        return failure(Status::Malformed, "binary property lists are not supported", expected);
    }
    pugi::xml_document document;
    // The added flag keeps white space that is an element's only content, so a <string> of two
    // spaces stays two spaces. Indentation between elements still makes no nodes.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // load_buffer parses its own copy, so the view needs no terminator and is left unchanged.
    pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!parsed) {
        return failure(Status::Malformed,
                       std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset) +
                           " (line " + std::to_string(lineOfOffset(text, parsed.offset)) + ")",
                       expected);
    }
    pugi::xml_node plist = document.document_element();
    if (std::string_view(plist.name()) != "plist") {
        return failure(Status::Malformed, "root element is <" + std::string(plist.name()) + ">, not <plist>",
                       expected);
    }
    pugi::xml_node object = plist.first_child();
    while (object && object.type() != pugi::node_element) object = object.next_sibling();
    if (!object) return failure(Status::Malformed, "<plist> holds no object", expected);
    PropertyValue value;
    try {
        // Starts at depth 1. If a ParseError is thrown, the containers built so far are destroyed
        // on the way up and the caller gets only the empty one.
        value = readObject(object, 1);
    } catch (const ParseError& error) {
        return failure(Status::Malformed, error.message, expected);
    }
    // A lone value such as <string> is refused even under Any, which takes only the two
    // containers.
    if (!rootMatches(value, expected)) {
        return failure(Status::WrongRoot,
                       std::string("root is <") + object.name() + ">, not " + rootName(expected), expected);
    }
    PlistReadResult result;
    result.value = std::move(value);
    return result;
}

void logResult(const PlistReadResult& result, const std::string& sourceName) {
    switch (result.status) {
        case Status::Ok:
            break;
        case Status::Missing:
            logDebug(kTag, "%s: %s", sourceName.c_str(), result.error.c_str());
            break;
        case Status::Empty:
            logWarning(kTag, "%s: %s", sourceName.c_str(), result.error.c_str());
            break;
        // Unreadable, Malformed and WrongRoot end up here, the same three that damaged() reports.
        default:
            logError(kTag, "%s: %s", sourceName.c_str(), result.error.c_str());
            break;
    }
}

}  // namespace

PlistReadResult readPlistText(std::string_view text, const std::string& sourceName, PlistRoot expected) {
    PlistReadResult result = parseDocument(text, expected);
    logResult(result, sourceName);
    return result;
}

PlistReadResult readPlistFile(const std::string& filename, PlistRoot expected) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    // No path was resolved, so the log line carries the name as the caller gave it; later ones
    // carry the full path.
    if (path.empty()) {
        PlistReadResult result = failure(Status::Missing, "not found", expected);
        logResult(result, filename);
        return result;
    }
    std::string text;
    // The lookup did find the file, so this is not Missing, even if the file has vanished since.
    // For other failures readFile has already logged the system's reason.
    if (!FileUtils::readFile(path, text)) {
        PlistReadResult result = failure(Status::Unreadable, "cannot be read", expected);
        logResult(result, path);
        return result;
    }
    return readPlistText(text, path, expected);
}

PropertyMap readMapFromFile(const std::string& filename) {
    return readPlistFile(filename, PlistRoot::Map).value.takeMap();
}

PropertyVector readVectorFromFile(const std::string& filename) {
    return readPlistFile(filename, PlistRoot::Vector).value.takeVector();
}

}  // namespace engine
