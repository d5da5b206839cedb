/*
 * Turns a PropertyMap or PropertyVector into XML property-list text and, on request, puts that
 * text in a file. Each call hands its root to plistText, where a fresh Writer walks the tree depth
 * first and appends to one string: write picks the element for a value and re-enters
 * writeContainer for a nested container. Nulls and text that XML cannot carry are filtered out by
 * the container holding them, before any part of them is appended. Nesting beyond kPlistMaxDepth
 * returns false up through all levels, and the partial text is dropped.
 */
#include "engine/io/PlistWriter.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/io/detail/AtomicFile.h"
#include "engine/io/detail/NumberText.h"

namespace engine {
namespace {

constexpr const char* kTag = "plist";

constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The characters XML 1.0 allows in a document.
bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point of the UTF-8 sequence at text[at], and its length; nothing when the sequence is
// malformed, overlong or a surrogate.
std::optional<std::pair<char32_t, size_t>> decodeAt(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    // The top bits of the lead byte give the sequence length. A stray continuation byte (10xxxxxx)
    // or a byte from 0xF8 up matches no pattern and gets 0, which the next check refuses.
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    // Checking the whole length against the end here is what lets the loop below read text[at + i]
    // without a bound of its own.
    if (length == 0 || at + length > text.size()) return std::nullopt;
    // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For example E2 82 AC starts as 2, becomes 0x82 after the second byte and 0x20AC after the
    // third. Length 1 is kept apart because the shifted mask would cut off bit 6 of an ASCII
    // character.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0
    // with length 2, which is below 0x80, so it is refused as overlong.
    constexpr char32_t kShortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortestOfLength[length] || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return std::pair{c, length};
}

// Working byte by byte is enough for UTF-8, since the bytes of a multi-byte sequence are all 0x80
// or above and cannot match one of the ASCII cases.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
                break;
        }
    }
}

class Writer {
public:
    // False when the value is nested too deeply to be read back.
    template <typename Container>
    bool writeRoot(const Container& root) {
        out_ = kHeader;
        // Level counts tabs and depth counts nested containers, so the root sits at level 0 but is
        // already depth 1. The closing tag below is appended even after a failure, which does no
        // harm because plistText then discards the text.
        bool written = writeContainer(root, 0, 1);
        out_ += "</plist>\n";
        return written;
    }
    const std::string& text() const { return out_; }

private:
    static bool isWritableString(const PropertyValue& value) {
        return value.getType() != PropertyValue::Type::String || isPlistText(value.asString());
    }

    void indent(int level) { out_.append(static_cast<size_t>(level), '\t'); }

    // The name goes out unescaped, so it must be a plain tag name. The callers here turn escaping
    // off just for number text.
    void element(int level, const char* name, const std::string& text, bool escape) {
        indent(level);
        out_ += '<';
        out_ += name;
        out_ += '>';
        if (escape) {
            appendEscaped(out_, text);
        } else {
            out_ += text;
        }
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // False means one thing: a container somewhere below was too deep. Scalars are written
    // whatever their depth, because the limit is tested in writeContainer.
    bool write(const PropertyValue& value, int level, int depth) {
        switch (value.getType()) {
            case PropertyValue::Type::Integer:
                element(level, "integer", value.asString(), false);
                return true;
            case PropertyValue::Type::Float:
            case PropertyValue::Type::Double:
                element(level, "real", value.asString(), false);
                return true;
            case PropertyValue::Type::Bool:
                indent(level);
                out_ += value.asBool() ? "<true/>\n" : "<false/>\n";
                return true;
            case PropertyValue::Type::String:
                element(level, "string", value.asString(), true);
                return true;
            case PropertyValue::Type::Vector:
                return writeContainer(value.asVector(), level, depth);
            case PropertyValue::Type::Map:
                return writeContainer(value.asMap(), level, depth);
            // Appends nothing. Both writeContainer overloads skip nulls before calling write, so
            // that a key is not left without a value.
            case PropertyValue::Type::Null:
                return true;
        }
        return true;
    }

    bool writeContainer(const PropertyVector& vector, int level, int depth) {
        // A container at exactly kPlistMaxDepth is still written and one level more fails. Empty
        // containers count too, as the test comes before the empty shortcut.
        if (depth > kPlistMaxDepth) return false;
        indent(level);
        if (vector.empty()) {
            out_ += "<array/>\n";
            return true;
        }
        out_ += "<array>\n";
        for (size_t i = 0; i < vector.size(); ++i) {
            if (vector[i].isNull()) {
                // The index is the one in the source vector. Later elements close the gap in the
                // output: of [1, null, 3] the 3 reads back at index 1.
                logWarning(kTag, "left out null value at index %zu", i);
                continue;
            }
            if (!isWritableString(vector[i])) {
                logWarning(kTag, "left out string at index %zu: a property list cannot hold its text", i);
                continue;
            }
            if (!write(vector[i], level + 1, depth + 1)) return false;
        }
        indent(level);
        out_ += "</array>\n";
        return true;
    }

    bool writeContainer(const PropertyMap& map, int level, int depth) {
        if (depth > kPlistMaxDepth) return false;
        indent(level);
        if (map.empty()) {
            out_ += "<dict/>\n";
            return true;
        }
        out_ += "<dict>\n";
        for (const auto& [key, value] : map) {
            if (value.isNull()) {
                logWarning(kTag, "left out null value of key \"%s\"", key.c_str());
                continue;
            }
            // Key and value are both checked before either is appended, because a dict pairs them
            // purely by order; a lone key would shift all the pairs after it.
            if (!isPlistText(key) || !isWritableString(value)) {
                logWarning(kTag, "left out key \"%s\": a property list cannot hold its text", key.c_str());
                continue;
            }
            element(level + 1, "key", key, true);
            // Leaving without the closing tag is fine here, since a false result makes plistText
            // throw the whole text away.
            if (!write(value, level + 1, depth + 1)) return false;
        }
        indent(level);
        out_ += "</dict>\n";
        return true;
    }

    std::string out_;
};

template <typename Container>
std::optional<std::string> plistText(const Container& root) {
    Writer writer;
    if (!writer.writeRoot(root)) return std::nullopt;
    return writer.text();
}

template <typename Container>
bool writeRootToFile(const Container& root, const std::string& path) {
    // The full text is built in memory before the path is touched, so a value nested too deeply
    // leaves an existing file as it was.
    std::optional<std::string> text = plistText(root);
    if (!text) {
        logError(kTag, "not writing %s: nested deeper than %d", path.c_str(), kPlistMaxDepth);
        return false;
    }
    return writeFileAtomically(path, *text);
}

}  // namespace

bool isPlistText(std::string_view text) {
    // The step is the length just decoded, so each round starts on a lead byte, and the loop
    // condition gives decodeAt the in-range position it needs. Empty text is accepted.
    for (size_t at = 0; at < text.size();) {
        std::optional<std::pair<char32_t, size_t>> decoded = decodeAt(text, at);
        if (!decoded || !isXmlCharacter(decoded->first)) return false;
        at += decoded->second;
    }
    return true;
}

std::string mapToPlistText(const PropertyMap& map) {
    // Successful text contains at least the header, so an empty result can only mean that the
    // nesting was too deep.
    return plistText(map).value_or("");
}

std::string vectorToPlistText(const PropertyVector& vector) {
    return plistText(vector).value_or("");
}

bool writeMapToFile(const PropertyMap& map, const std::string& path) {
    return writeRootToFile(map, path);
}

bool writeVectorToFile(const PropertyVector& vector, const std::string& path) {
    return writeRootToFile(vector, path);
}

}  // namespace engine
