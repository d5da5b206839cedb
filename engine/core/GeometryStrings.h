#pragma once
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// The brace strings of property lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}". Spaces are allowed and
// values may be fractional. Malformed text gives nullopt.
std::optional<Point> parsePoint(const std::string& text);
std::optional<Size> parseSize(const std::string& text);
std::optional<Rect> parseRect(const std::string& text);

// Lenient forms for trusted content: malformed text reads as zero.
Point pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);

std::string toString(const Point& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);

}  // namespace engine
