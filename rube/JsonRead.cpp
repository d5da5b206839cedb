/*
 * Turns members of parsed JSON objects into C++ and Box2D values, throwing FormatError with the
 * quoted key when one is unusable. The get functions look a member up through find and settle what
 * an absent one gives; where a matching to function exists, they leave the checks to it, so array
 * elements and lone values obey the same rules. Floats of either encoding pass through toFloat,
 * and custom properties are built from these same readers. Nothing is remembered between calls.
 */
#include "rube/JsonRead.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "rube/FormatError.h"

namespace rube::json {
namespace {

const char* typeName(const Value& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType:
            return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "a boolean";
        case rapidjson::kObjectType:
            return "an object";
        case rapidjson::kArrayType:
            return "an array";
        case rapidjson::kStringType:
            return "a string";
        case rapidjson::kNumberType:
            return "a number";
    }
    return "unknown";
}

std::string inQuotes(std::string_view key) {
    std::string result = "\"";
    result.append(key);
    return result + "\"";
}

// Callers carry on after this without an else, so it must not return: toFloat, for one, goes
// straight to GetDouble, which rapidjson asserts on for anything but a number.
[[noreturn]] void wrongType(std::string_view key, const char* expected, const Value& value) {
    throw FormatError(inQuotes(key) + ": expected " + expected + ", got " + typeName(value));
}

// Nine significant digits tell any two floats apart, so the float nearest 0.1 prints as
// 0.100000001.
std::string describe(double number) {
    std::ostringstream out;
    out << std::setprecision(9) << number;
    return out.str();
}

// The limit itself passes. So would a NaN, because its comparison is false; callers must have
// refused it already, as toFloat does.
float checkMagnitude(float value, std::string_view key, double limit) {
    if (std::fabs(value) > limit) {
        throw FormatError(inQuotes(key) + ": " + describe(value) + " is beyond " + describe(limit));
    }
    return value;
}

// Length of the UTF-8 sequence that `text` starts with, 0 when it is not a valid one (overlong forms,
// surrogates and code points beyond U+10FFFF included).
size_t utf8SequenceLength(const unsigned char* text, size_t available) {
    // `available` must be at least 1, since the first byte is read unchecked.
    unsigned char lead = text[0];
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xC1 give 0: they are continuation bytes, or 0xC0 and 0xC1, which could only
    // begin overlong forms.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || length > available) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
    }
    // Four leads allow only part of the usual second-byte range. After E0 a byte below A0 would
    // encode less than U+0800, and after F0 one below 90 less than U+10000, both overlong. ED with
    // A0 or more is a surrogate, and F4 with 90 or more lies past U+10FFFF.
    unsigned char second = text[1];
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return length;
}

// Steps from sequence to sequence; an empty string passes. The reported offset is where the bad
// sequence starts in the decoded string, not in the file.
void checkUtf8(const Value& value, std::string_view key) {
    const auto* text = reinterpret_cast<const unsigned char*>(value.GetString());
    const size_t size = value.GetStringLength();
    for (size_t at = 0; at < size;) {
        size_t length = utf8SequenceLength(text + at, size - at);
        if (length == 0) throw FormatError(inQuotes(key) + ": invalid UTF-8 at byte " + std::to_string(at));
        at += length;
    }
}

// Value of each byte as a hex digit, -1 for the others.
constexpr auto kHexDigits = [] {
    std::array<int8_t, 256> digits{};
    for (int c = 0; c < 256; ++c) {
        digits[c] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                    : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                           : int8_t{-1};
    }
    return digits;
}();

// Reads the digits most significant first, in either case and without a prefix: "3f800000" becomes
// the bits 0x3F800000, which is 1.0f.
float hexToFloat(const Value& value, std::string_view key) {
    const char* text = value.GetString();
    if (value.GetStringLength() != 8) {
        throw FormatError(inQuotes(key) + ": \"" + std::string(text, value.GetStringLength()) +
                          "\" is not 8 hex digits of a float");
    }
    uint32_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // Where char is signed, a byte such as 0xC3 would be a negative index without the cast.
        int digit = kHexDigits[static_cast<unsigned char>(text[i])];
        if (digit < 0) throw FormatError(inQuotes(key) + ": \"" + text + "\" is not 8 hex digits of a float");
        bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
    float result;
    std::memcpy(&result, &bits, sizeof result);
    // Bits can spell what a JSON number cannot: "7f800000" is infinity. This has to precede
    // checkMagnitude, which lets NaN through.
    if (!std::isfinite(result)) {
        throw FormatError(inQuotes(key) + ": \"" + text + "\" is " +
                          (std::isnan(result) ? "NaN" : "infinite"));
    }
    return checkMagnitude(result, key, kMaxMagnitude);
}

}  // namespace

// Scenes repeat a few dozen keys in small objects: a plain scan that rules out most members by length.
const Value* find(const Value& object, std::string_view key) {
    const size_t length = key.size();
    // When a key is repeated, the first member wins.
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        const Value& name = member->name;
        if (name.GetStringLength() == length && std::string_view(name.GetString(), length) == key) {
            return &member->value;
        }
    }
    return nullptr;
}

float toFloat(const Value& value, std::string_view key) {
    if (value.IsString()) return hexToFloat(value, key);
    if (!value.IsNumber()) wrongType(key, "a number or a hex float string", value);
    double number = value.GetDouble();
    // Tested as a double, because narrowing a value beyond float's range is undefined. 1e39 stops
    // here; 1e20 fits a float and is refused by checkMagnitude instead.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        throw FormatError(inQuotes(key) + ": " + describe(number) + " is out of a float's range");
    }
    return checkMagnitude(static_cast<float>(number), key, kMaxMagnitude);
}

// Only an absent key gives the fallback; a member written as null is refused by toFloat.
float getFloat(const Value& object, std::string_view key, float fallback) {
    const Value* value = find(object, key);
    return value ? toFloat(*value, key) : fallback;
}

// The fallback is held to `min` as well, so one below it throws even when the key is absent.
float getFloatAtLeast(const Value& object, std::string_view key, float fallback, float min) {
    float result = getFloat(object, key, fallback);
    if (result < min) {
        throw FormatError(inQuotes(key) + ": " + describe(result) + " is below " + describe(min));
    }
    return result;
}

float getLength(const Value& object, std::string_view key, float fallback) {
    return checkMagnitude(getFloatAtLeast(object, key, fallback, 0.0f), key, kMaxLength);
}

// Both components are reported under the vector's own key. A plain number other than 0 is refused,
// so a scalar is not mistaken for a vector.
b2Vec2 toVector(const Value& value, std::string_view key, double limit) {
    if (value.IsNumber()) {
        if (value.GetDouble() != 0.0) wrongType(key, "a vector or the number 0", value);
        return b2Vec2_zero;
    }
    if (!value.IsObject()) wrongType(key, "a vector {x, y}", value);
    const Value* x = find(value, "x");
    const Value* y = find(value, "y");
    if (!x || !y) throw FormatError(inQuotes(key) + ": a vector needs both \"x\" and \"y\"");
    return {checkMagnitude(toFloat(*x, key), key, limit), checkMagnitude(toFloat(*y, key), key, limit)};
}

b2Vec2 getVector(const Value& object, std::string_view key, b2Vec2 fallback) {
    const Value* value = find(object, key);
    return value ? toVector(*value, key) : fallback;
}

bool getBool(const Value& object, std::string_view key, bool fallback) {
    const Value* value = find(object, key);
    if (!value) return fallback;
    if (!value->IsBool()) wrongType(key, "a boolean", *value);
    return value->GetBool();
}

// Goes through double, which holds each 32-bit integer exactly, so 3.0 reads as 3 while 3.5 is
// refused. The range test must come before the cast, which is undefined for a value that int
// cannot hold. Hex strings are not accepted here.
int toInt(const Value& value, std::string_view key, int min, int max) {
    if (!value.IsNumber()) wrongType(key, "a whole number", value);
    double number = value.GetDouble();
    if (number != std::floor(number)) {
        throw FormatError(inQuotes(key) + ": " + describe(number) + " is not a whole number");
    }
    if (number < min || number > max) {
        throw FormatError(inQuotes(key) + ": " + describe(number) + " is outside " + std::to_string(min) +
                          ".." + std::to_string(max));
    }
    return static_cast<int>(number);
}

int getInt(const Value& object, std::string_view key, int fallback, int min, int max) {
    const Value* value = find(object, key);
    return value ? toInt(*value, key, min, max) : fallback;
}

// An absent key and an empty string give the same result.
std::string getString(const Value& object, std::string_view key) {
    const Value* value = find(object, key);
    if (!value) return {};
    if (!value->IsString()) wrongType(key, "a string", *value);
    checkUtf8(*value, key);
    return {value->GetString(), value->GetStringLength()};
}

// Null means absent and nothing else, as a wrong type throws. The pointer leads into the document
// and lasts only as long as it does.
const Value* getArray(const Value& object, std::string_view key) {
    const Value* value = find(object, key);
    if (value && !value->IsArray()) wrongType(key, "an array", *value);
    return value;
}

const Value* getObject(const Value& object, std::string_view key) {
    const Value* value = find(object, key);
    if (value && !value->IsObject()) wrongType(key, "an object", *value);
    return value;
}

std::vector<b2Vec2> getVertices(const Value& object, std::string_view key) {
    const Value* vertices = getObject(object, key);
    if (!vertices) return {};
    const Value* xs = getArray(*vertices, "x");
    const Value* ys = getArray(*vertices, "y");
    if (!xs || !ys) throw FormatError(inQuotes(key) + ": vertices need both \"x\" and \"y\" arrays");
    // The loop below uses one index for both arrays, pairing x [0, 1] and y [0, 2] into (0, 0) and
    // (1, 2).
    if (xs->Size() != ys->Size()) {
        throw FormatError(inQuotes(key) + ": " + std::to_string(xs->Size()) + " x values but " +
                          std::to_string(ys->Size()) + " y values");
    }
    std::vector<b2Vec2> result;
    result.reserve(xs->Size());
    for (rapidjson::SizeType i = 0; i < xs->Size(); ++i) {
        result.push_back({checkMagnitude(toFloat((*xs)[i], key), key, kMaxLength),
                          checkMagnitude(toFloat((*ys)[i], key), key, kMaxLength)});
    }
    return result;
}

Color toColor(const Value& value, std::string_view key) {
    if (!value.IsArray()) wrongType(key, "an array [r, g, b, a]", value);
    if (value.Size() != 3 && value.Size() != 4) {
        throw FormatError(inQuotes(key) + ": a colour has 3 or 4 components, not " +
                          std::to_string(value.Size()));
    }
    // Alpha starts at 255, so [10, 20, 30] comes out opaque.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        parts[i] = static_cast<uint8_t>(toInt(value[i], key, 0, 255));
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

namespace {

// Scans all members instead of stopping at the first kind found, so that a property with two
// values, even of the same kind, is refused. Members with other keys are ignored.
CustomProperties::Value readPropertyValue(const Value& property) {
    static const std::string_view kinds[] = {"int", "float", "string", "bool", "vec2", "color"};
    std::string_view kind;
    const Value* value = nullptr;
    for (auto member = property.MemberBegin(); member != property.MemberEnd(); ++member) {
        std::string_view key(member->name.GetString(), member->name.GetStringLength());
        for (std::string_view candidate : kinds) {
            if (key != candidate) continue;
            if (value) throw FormatError("holds both " + inQuotes(kind) + " and " + inQuotes(candidate));
            kind = candidate;
            value = &member->value;
        }
    }
    if (!value) throw FormatError("has no value (int, float, string, bool, vec2 or color)");
    // The first letter is enough because the six kinds all start differently; a new kind sharing
    // an initial would need another test.
    switch (kind[0]) {
        case 'i':
            return toInt(*value, kind, INT32_MIN, INT32_MAX);
        case 'f':
            return toFloat(*value, kind);
        case 's':
            // Looks the member up again by key; it is the same one, as repeats were refused above.
            // For the same reason the fallback of getBool below is not reached.
            return getString(property, kind);
        case 'b':
            return getBool(property, kind, false);
        case 'v':
            return toVector(*value, kind, kMaxMagnitude);
        default:
            return toColor(*value, kind);
    }
}

}  // namespace

CustomProperties getCustomProperties(const Value& object) {
    CustomProperties result;
    const Value* properties = getArray(object, "customProperties");
    if (!properties) return result;
    result.reserve(properties->Size());
    for (rapidjson::SizeType i = 0; i < properties->Size(); ++i) {
        within("custom property", i, [&] {
            const Value& property = (*properties)[i];
            if (!property.IsObject()) wrongType("customProperties", "objects", property);
            const Value* name = find(property, "name");
            if (!name || !name->IsString()) throw FormatError("needs a string \"name\"");
            checkUtf8(*name, "name");
            std::string propertyName(name->GetString(), name->GetStringLength());
            try {
                CustomProperties::Value value = readPropertyValue(property);
                result.add(std::move(propertyName), std::move(value));
            } catch (const FormatError& error) {
                // Puts the property's name before the reason. A property "speed" whose "int" holds
                // text is reported as "speed", "int": expected a whole number, got a string.
                throw FormatError(inQuotes(propertyName) + ", " + error.what());
            }
        });
    }
    return result;
}

}  // namespace rube::json
