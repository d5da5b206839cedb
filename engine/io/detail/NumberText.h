#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text <-> number rules shared by PropertyValue's conversions and the property-list reader and writer.
// Locale-independent: the decimal separator is always '.'.

// The leading decimal number of `text` the way a variant reads it: leading white space, an optional
// sign, digits with an optional fraction and exponent. Text without a number gives 0; a number too
// large for a double gives +-infinity. "2.5abc" -> 2.5, "1e3" -> 1000, "abc" -> 0, "0x10" -> 0.
double leadingDouble(std::string_view text);

// The leading decimal integer (white space, sign, digits); clamped to the int64 range. "2.5" -> 2,
// "1e3" -> 1, "abc" -> 0.
int64_t leadingInteger(std::string_view text);

// The whole of `text` (surrounding white space allowed) as a signed decimal integer, or nothing.
std::optional<int64_t> exactInteger(std::string_view text);

// The whole of `text` (surrounding white space allowed) as a real: decimal with optional exponent, or
// "nan", "inf", "infinity" with an optional sign (any case). Nothing when anything else is there.
std::optional<double> exactReal(std::string_view text);

// Shortest text that reads back as exactly the same value ("0.1", "-1", "1e+300"); "nan", "+infinity"
// and "-infinity" for the special values.
std::string formatDouble(double value);
// Shortest text whose value, read as a double and narrowed to float, is exactly `value`.
std::string formatFloat(float value);

}  // namespace engine
