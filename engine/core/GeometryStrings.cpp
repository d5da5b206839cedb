/*
 * Converts points, sizes and rects to and from brace text. The parse functions share one scanner
 * that returns a flat list of floats, which they place into the type by position. The FromString
 * functions wrap them and turn a failure into a logged warning and a default value. The toString
 * functions write the same shapes, so finite values read back, rounded to the six significant
 * digits of %g.
 */
#include "engine/core/GeometryStrings.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Reads every number of a brace string, requiring the brace structure to be one of the expected ones.
std::optional<std::vector<float>> parseNumbers(const std::string& text, size_t expected) {
    // Whitespace is dropped even inside a number, so "{1 2,3}" reads as 12 and 3.
    std::string compact;
    for (char ch : text) {
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r') compact += ch;
    }
    std::string expectedShape = expected == 2 ? "{n,n}" : "{{n,n},{n,n}}";
    std::vector<float> values;
    std::string shape;
    const char* p = compact.c_str();
    const char* end = p + compact.size();
    // Builds a picture of the structure beside the values: "{1.5,-2}" gives the shape "{n,n}" with
    // 1.5 and -2, while "{1,2,3}" gives "{n,n,n}" and is refused below.
    while (p < end) {
        if (*p == '{' || *p == '}' || *p == ',') {
            shape += *p++;
            continue;
        }
        float value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        // from_chars accepts "inf" and "nan" as numbers, hence the separate finite check.
        if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
        values.push_back(value);
        shape += 'n';
        p = next;
    }
    // A matching shape also fixes the number of values, so callers index the result without
    // checking its size.
    if (shape != expectedShape) return std::nullopt;
    return values;
}

}  // namespace

std::optional<Point> parsePoint(const std::string& text) {
    auto values = parseNumbers(text, 2);
    if (!values) return std::nullopt;
    return Point((*values)[0], (*values)[1]);
}

std::optional<Size> parseSize(const std::string& text) {
    auto values = parseNumbers(text, 2);
    if (!values) return std::nullopt;
    return Size((*values)[0], (*values)[1]);
}

std::optional<Rect> parseRect(const std::string& text) {
    auto values = parseNumbers(text, 4);
    if (!values) return std::nullopt;
    return Rect((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

Point pointFromString(const std::string& text) {
    if (auto p = parsePoint(text)) return *p;
    logWarning("core", "not a point string: \"%s\"", text.c_str());
    return {};
}

Size sizeFromString(const std::string& text) {
    if (auto s = parseSize(text)) return *s;
    logWarning("core", "not a size string: \"%s\"", text.c_str());
    return {};
}

Rect rectFromString(const std::string& text) {
    if (auto r = parseRect(text)) return *r;
    logWarning("core", "not a rect string: \"%s\"", text.c_str());
    return {};
}

std::string toString(const Point& p) {
    return formatString("{%g,%g}", p.x, p.y);
}
std::string toString(const Size& s) {
    return formatString("{%g,%g}", s.width, s.height);
}
std::string toString(const Rect& r) {
    return formatString("{{%g,%g},{%g,%g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
}

}  // namespace engine
