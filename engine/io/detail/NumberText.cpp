/*
 * Reads numbers from text and writes them back as text, keeping no state between calls. The
 * leading functions take whatever number the text begins with and fall back to 0, while the exact
 * ones give nothing when other text is left over. For reals, decimalNumberLength first measures
 * how much of the caller's text is a number and parseDecimal then converts that range, so the
 * accepted grammar is decided here and not by from_chars. Formatting takes the shortest text from
 * to_chars, and formatFloat reads its own result back through parseDecimal before returning it.
 */
#include "engine/io/detail/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

size_t skipSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return i;
}

size_t skipDigits(std::string_view text, size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

// Length of the decimal number at the start of `text` (sign included), 0 when there is none.
size_t decimalNumberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t intEnd = skipDigits(text, i);
    size_t end = intEnd;
    bool digits = intEnd > i;
    if (end < text.size() && text[end] == '.') {
        size_t fracEnd = skipDigits(text, end + 1);
        // A digit on either side of the point is enough: "5." and ".5" both have length 2, while
        // "." alone is no number.
        digits = digits || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!digits) return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        size_t expEnd = skipDigits(text, e);
        // An exponent without digits stays outside the number: "1e+" has length 1, "1e+5" has
        // length 4.
        if (expEnd > e) end = expEnd;
    }
    return end;
}

// Roughly the power of ten of an unsigned decimal number: positive for large, negative for tiny values.
// Only used to tell overflow from underflow.
int64_t decimalMagnitude(std::string_view number) {
    int64_t magnitude = 0;
    size_t i = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; i < number.size() && (isDigit(number[i]) || number[i] == '.'); ++i) {
        if (number[i] == '.') {
            afterPoint = true;
        } else if (number[i] != '0' || seenNonZero) {
            // Digits before the point count up from the first non-zero one; after the point,
            // leading zeros and the first non-zero digit count down. "123.4" gives 3 and "0.001"
            // gives -3.
            if (!seenNonZero && afterPoint) --magnitude;
            seenNonZero = true;
            if (!afterPoint) ++magnitude;
        } else if (afterPoint) {
            --magnitude;
        }
    }
    if (i < number.size()) {
        // leadingInteger saturates at the int64 limits, so the clamp keeps the addition below from
        // overflowing.
        int64_t exponent = std::clamp<int64_t>(leadingInteger(number.substr(i + 1)), -100000, 100000);
        magnitude += exponent;
    }
    return magnitude;
}

// Parses a complete decimal number (sign allowed). from_chars takes no leading '+', and reports
// overflow instead of giving infinity.
double parseDecimal(std::string_view number) {
    // The sign is taken off here and put back at the end, so "-1e400" becomes -infinity and "-0"
    // stays a negative zero.
    bool negative = !number.empty() && number.front() == '-';
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    // from_chars reports the same error for both directions and leaves `value` unchanged. "1e400"
    // has magnitude 401 and becomes infinity; "1e-400" has -399 and becomes zero.
    if (ec == std::errc::result_out_of_range) value = decimalMagnitude(number) > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

// Only `a` is folded, so `b` has to be given in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

template <typename T>
std::string shortest(T value) {
    char buffer[64];
    // The longest shortest-form double, such as "-2.2250738585072014e-308", takes 24 characters,
    // so the buffer has room and the error code is not consulted.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

double leadingDouble(std::string_view text) {
    text.remove_prefix(skipSpace(text));
    size_t length = decimalNumberLength(text);
    return length == 0 ? 0.0 : parseDecimal(text.substr(0, length));
}

int64_t leadingInteger(std::string_view text) {
    text.remove_prefix(skipSpace(text));
    bool negative = !text.empty() && text.front() == '-';
    size_t start = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    size_t end = skipDigits(text, start);
    if (end == start) return 0;
    uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, magnitude);
    (void)ptr;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // The negative range reaches one further: 9223372036854775808 is clamped when positive but
    // fits when negative.
    if (ec == std::errc::result_out_of_range || magnitude > maxPositive + (negative ? 1 : 0)) {
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    // The negation is done unsigned because 2^63 has no positive int64 form; 0 - 2^63 wraps to the
    // bit pattern of the int64 minimum.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

std::optional<int64_t> exactInteger(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must reach the end, so "12x" gives nothing. A value beyond int64 gives nothing as
    // well, where leadingInteger would clamp it.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> exactReal(std::string_view text) {
    text = trim(text);
    bool negative = !text.empty() && text.front() == '-';
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // The sign of a nan is dropped: "-nan" and "nan" give the same value.
    if (equalsIgnoringCase(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity")) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    size_t length = decimalNumberLength(text);
    // "1.5x" measures 3 of 4 characters and is refused. "1e999" is well formed, so it passes and
    // becomes infinity.
    if (length == 0 || length != text.size()) return std::nullopt;
    return parseDecimal(text);
}

std::string formatDouble(double value) {
    // The special values are spelled out here because to_chars would write "inf"; exactReal reads
    // these spellings back.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    return shortest(value);
}

std::string formatFloat(float value) {
    if (!std::isfinite(value)) return formatDouble(value);
    std::string text = shortest(value);
    // The shortest float text is read back as a double first; in rare cases that double lies on a
    // rounding midpoint between two floats. The double's own text is exact, so fall back to it then.
    if (static_cast<float>(parseDecimal(text)) == value) return text;
    return shortest(static_cast<double>(value));
}

}  // namespace engine
