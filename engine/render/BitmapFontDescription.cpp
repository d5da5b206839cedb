/*
 * Parses the text form of a BMFont file into a BitmapFontDescription. parseBitmapFont cuts the
 * text into lines, splitLine breaks each into a tag with attributes, and Reader stores them by
 * tag; finish then checks the whole. Errors in "common" and "page" lines fail the font, while a
 * bad "char" or "kerning" line costs only itself and a warning.
 */
#include "engine/render/BitmapFontDescription.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";
// Page ids index a table of textures; real fonts have a handful.
constexpr int kMaxPageId = 255;

struct Attribute {
    std::string key;
    std::string value;
};

// One line: its tag and key=value attributes. Values in double quotes may hold spaces.
struct TagLine {
    std::string tag;
    std::vector<Attribute> attributes;

    // The first of duplicate keys wins. Null means the key is absent, which differs from a present
    // but empty value.
    const std::string* find(const std::string& key) const {
        for (const Attribute& a : attributes) {
            if (a.key == key) return &a.value;
        }
        return nullptr;
    }
};

// Counting "\r" as blank lets files with CRLF line ends parse like the others.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

size_t skipBlanks(const std::string& line, size_t i) {
    while (i < line.size() && isBlank(line[i])) ++i;
    return i;
}

// Returns i unchanged when it already stands on "=" or a blank, which makes an empty word.
size_t wordEnd(const std::string& line, size_t i) {
    while (i < line.size() && !isBlank(line[i]) && line[i] != '=') ++i;
    return i;
}

// Expects i just after the "=" and leaves it just after the value. From "My Font" in quotes it
// returns the text between them and steps past the closing quote.
std::string readValue(const std::string& line, size_t& i) {
    if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line.
        if (close == std::string::npos) close = line.size();
        std::string value = line.substr(i + 1, close - i - 1);
        i = close < line.size() ? close + 1 : close;
        return value;
    }
    size_t end = i;
    while (end < line.size() && !isBlank(line[end])) ++end;
    std::string value = line.substr(i, end - i);
    i = end;
    return value;
}

// "char id=65 x=2" becomes the tag "char" with the attributes id "65" and x "2". A word without
// "=" is dropped.
TagLine splitLine(const std::string& line) {
    TagLine out;
    size_t i = skipBlanks(line, 0);
    size_t end = wordEnd(line, i);
    out.tag = line.substr(i, end - i);
    i = end;
    while ((i = skipBlanks(line, i)) < line.size()) {
        end = wordEnd(line, i);
        std::string key = line.substr(i, end - i);
        i = end;
        if (i < line.size() && line[i] == '=') {
            ++i;
            out.attributes.push_back({key, readValue(line, i)});
        } else if (key.empty()) {
            ++i;  // a stray "=" or quote
        }
    }
    return out;
}

// Accepts only text that is a number to its end: "12" passes, "12px" does not.
bool parseInt(const std::string& text, long& value) {
    // strtol would read an empty text as 0 and stop on the terminator, so it would pass the checks
    // below.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // errno catches what overflows long; the INT bounds catch what fits a 64-bit long but not the
    // int it is stored in.
    return errno == 0 && *end == '\0' && value >= INT_MIN && value <= INT_MAX;
}

// Reads the integer `key` into `value` when present; false with `error` when present and malformed.
bool readInt(const TagLine& line, const char* key, int& value, std::string& error) {
    const std::string* text = line.find(key);
    // An absent key leaves the caller's default in place, which is how an id of -1 later reveals a
    // missing one.
    if (!text) return true;
    long parsed = 0;
    if (!parseInt(*text, parsed)) {
        error = formatString("\"%s\" of \"%s\" is not a whole number: \"%s\"", key, line.tag.c_str(),
                             text->c_str());
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Collects lines into the caller's description, in whatever order they come. It keeps references
// to the source name and the font, so both must outlive it.
class Reader {
public:
    Reader(const std::string& source, BitmapFontDescription& font) : source_(source), font_(font) {}

    // False stops the parse, with error set. Lines with other tags are ignored.
    bool readLine(const TagLine& line, int number, std::string& error) {
        std::string problem;
        if (line.tag == "info") {
            if (const std::string* face = line.find("face")) font_.face = *face;
        } else if (line.tag == "common") {
            sawCommon_ = true;
            if (!readCommon(line, problem)) return fail(number, problem, error);
        } else if (line.tag == "page") {
            if (!readPage(line, problem)) return fail(number, problem, error);
        } else if (line.tag == "char") {
            if (!readChar(line, problem)) warn(number, problem);
        } else if (line.tag == "kerning") {
            if (!readKerning(line, problem)) warn(number, problem);
        }
        return true;
    }

    // Call once after the last line. Pages may be listed after the characters that use them, so
    // glyphs can be matched to pages only now.
    bool finish(std::string& error) {
        if (!sawCommon_) {
            error = "no \"common\" line";
        } else if (font_.lineHeight <= 0) {
            error = formatString("\"lineHeight\" of \"common\" must be positive, not %d", font_.lineHeight);
        } else if (font_.pages.empty()) {
            error = "no \"page\" line";
        } else {
            dropGlyphsOnMissingPages();
            return true;
        }
        return false;
    }

private:
    // The && chain stops at the first malformed number, so problem describes that one. A missing
    // lineHeight is not caught here but by finish.
    bool readCommon(const TagLine& line, std::string& problem) {
        return readInt(line, "lineHeight", font_.lineHeight, problem) &&
               readInt(line, "base", font_.base, problem) && readInt(line, "scaleW", font_.scaleW, problem) &&
               readInt(line, "scaleH", font_.scaleH, problem);
    }

    bool readPage(const TagLine& line, std::string& problem) {
        int id = -1;
        if (!readInt(line, "id", id, problem)) return false;
        const std::string* file = line.find("file");
        // The bound matters because BitmapFont sizes its texture table by the highest id. A
        // missing id is still -1 and fails here too.
        if (id < 0 || id > kMaxPageId || !file || file->empty()) {
            problem = formatString("a page needs an \"id\" from 0 to %d and a \"file\"", kMaxPageId);
            return false;
        }
        // A repeated id replaces the earlier file.
        font_.pages[id] = *file;
        return true;
    }

    bool readChar(const TagLine& line, std::string& problem) {
        int id = -1;
        // Filled locally and stored only when every number is good, so a bad line leaves no
        // half-read glyph.
        BitmapGlyph g;
        bool ok = readInt(line, "id", id, problem) && readInt(line, "x", g.x, problem) &&
                  readInt(line, "y", g.y, problem) && readInt(line, "width", g.width, problem) &&
                  readInt(line, "height", g.height, problem) &&
                  readInt(line, "xoffset", g.xOffset, problem) &&
                  readInt(line, "yoffset", g.yOffset, problem) &&
                  readInt(line, "xadvance", g.xAdvance, problem) && readInt(line, "page", g.page, problem);
        if (!ok) return false;
        // Catches a missing id as well, since it keeps its -1. Offsets and advance may be
        // negative.
        if (id < 0 || g.width < 0 || g.height < 0) {
            problem = formatString("char %d has a negative id or size", id);
            return false;
        }
        font_.glyphs[static_cast<char32_t>(id)] = g;
        return true;
    }

    bool readKerning(const TagLine& line, std::string& problem) {
        int first = -1;
        int second = -1;
        // A line without "amount" stores a kerning of 0, while missing characters are refused
        // below.
        int amount = 0;
        if (!readInt(line, "first", first, problem) || !readInt(line, "second", second, problem) ||
            !readInt(line, "amount", amount, problem)) {
            return false;
        }
        if (first < 0 || second < 0) {
            problem = "a kerning needs \"first\" and \"second\"";
            return false;
        }
        font_.kernings[BitmapFontDescription::kerningKey(first, second)] = amount;
        return true;
    }

    // After this each remaining glyph's page is a key of pages.
    void dropGlyphsOnMissingPages() {
        for (auto it = font_.glyphs.begin(); it != font_.glyphs.end();) {
            if (font_.pages.count(it->second.page) != 0) {
                ++it;
                continue;
            }
            logWarning(kTag, "%s: char %u is on page %d, which is not listed; left out", source_.c_str(),
                       static_cast<unsigned>(it->first), it->second.page);
            it = font_.glyphs.erase(it);
        }
    }

    // Returns false so that readLine can set the message and stop in one statement.
    bool fail(int number, const std::string& problem, std::string& error) const {
        error = formatString("line %d: %s", number, problem.c_str());
        return false;
    }

    void warn(int number, const std::string& problem) const {
        logWarning(kTag, "%s: line %d: %s; left out", source_.c_str(), number, problem.c_str());
    }

    const std::string& source_;
    BitmapFontDescription& font_;
    bool sawCommon_ = false;
};

}  // namespace

// Pairs without an entry get 0, so callers can add the result unconditionally.
int BitmapFontDescription::kerning(char32_t first, char32_t second) const {
    if (kernings.empty()) return 0;
    auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

// The pointer leads into glyphs and is dead once that glyph is erased or the description is
// replaced.
const BitmapGlyph* BitmapFontDescription::findGlyph(char32_t c) const {
    auto found = glyphs.find(c);
    return found == glyphs.end() ? nullptr : &found->second;
}

// Clears font at the start and again on failure, so the caller sees either a complete description
// or an empty one.
bool parseBitmapFont(const std::string& text, const std::string& source, BitmapFontDescription& font,
                     std::string& error) {
    font = BitmapFontDescription();
    if (text.compare(0, 3, "BMF") == 0) {
        error = "binary BMFont files are not supported; export the text format";
        return false;
    }
    Reader reader(source, font);
    // Skips a UTF-8 byte order mark; left in, it would stick to the first tag and that line would
    // be ignored.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline. start then becomes size + 1 below, which ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        // Blank lines count too, so the numbers in messages match a text editor's, starting at 1.
        ++number;
        if (!reader.readLine(splitLine(text.substr(start, end - start)), number, error)) {
            font = BitmapFontDescription();
            return false;
        }
        start = end + 1;
    }
    if (reader.finish(error)) return true;
    font = BitmapFontDescription();
    return false;
}

}  // namespace engine
