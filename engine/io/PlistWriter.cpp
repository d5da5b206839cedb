#include "engine/io/PlistWriter.h"

#include <optional>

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
        bool written = writeContainer(root, 0, 1);
        out_ += "</plist>\n";
        return written;
    }
    const std::string& text() const { return out_; }

private:
    void indent(int level) { out_.append(static_cast<size_t>(level), '\t'); }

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
            case PropertyValue::Type::Null:
                return true;
        }
        return true;
    }

    bool writeContainer(const PropertyVector& vector, int level, int depth) {
        if (depth > kPlistMaxDepth) return false;
        indent(level);
        if (vector.empty()) {
            out_ += "<array/>\n";
            return true;
        }
        out_ += "<array>\n";
        for (size_t i = 0; i < vector.size(); ++i) {
            if (vector[i].isNull()) {
                logWarning(kTag, "left out null value at index %zu", i);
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
            element(level + 1, "key", key, true);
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
    std::optional<std::string> text = plistText(root);
    if (!text) {
        logError(kTag, "not writing %s: nested deeper than %d", path.c_str(), kPlistMaxDepth);
        return false;
    }
    return writeFileAtomically(path, *text);
}

}  // namespace

std::string mapToPlistText(const PropertyMap& map) {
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
