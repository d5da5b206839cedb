#include "rube/JsonRead.h"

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

[[noreturn]] void wrongType(const char* key, const char* expected, const Value& value) {
    throw FormatError(std::string("\"") + key + "\": expected " + expected + ", got " + typeName(value));
}

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

std::string describe(double number) {
    std::ostringstream out;
    out << std::setprecision(9) << number;
    return out.str();
}

float checkMagnitude(float value, const char* key, double limit) {
    if (std::fabs(value) > limit) {
        throw FormatError(quoted(key) + ": " + describe(value) + " is beyond " + describe(limit));
    }
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float hexToFloat(const Value& value, const char* key) {
    const char* text = value.GetString();
    if (value.GetStringLength() != 8) {
        throw FormatError(quoted(key) + ": \"" + std::string(text, value.GetStringLength()) +
                          "\" is not 8 hex digits of a float");
    }
    uint32_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) throw FormatError(quoted(key) + ": \"" + text + "\" is not 8 hex digits of a float");
        bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
    float result;
    std::memcpy(&result, &bits, sizeof result);
    if (!std::isfinite(result)) {
        throw FormatError(quoted(key) + ": \"" + text + "\" is " + (std::isnan(result) ? "NaN" : "infinite"));
    }
    return checkMagnitude(result, key, kMaxMagnitude);
}

}  // namespace

const Value* find(const Value& object, const char* key) {
    auto member = object.FindMember(key);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

float toFloat(const Value& value, const char* key) {
    if (value.IsString()) return hexToFloat(value, key);
    if (!value.IsNumber()) wrongType(key, "a number or a hex float string", value);
    double number = value.GetDouble();
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        throw FormatError(quoted(key) + ": " + describe(number) + " is out of a float's range");
    }
    return checkMagnitude(static_cast<float>(number), key, kMaxMagnitude);
}

float getFloat(const Value& object, const char* key, float fallback) {
    const Value* value = find(object, key);
    return value ? toFloat(*value, key) : fallback;
}

float getFloatAtLeast(const Value& object, const char* key, float fallback, float min) {
    float result = getFloat(object, key, fallback);
    if (result < min) {
        throw FormatError(quoted(key) + ": " + describe(result) + " is below " + describe(min));
    }
    return result;
}

float getLength(const Value& object, const char* key, float fallback) {
    return checkMagnitude(getFloatAtLeast(object, key, fallback, 0.0f), key, kMaxLength);
}

b2Vec2 toVector(const Value& value, const char* key, double limit) {
    if (value.IsNumber()) {
        if (value.GetDouble() != 0.0) wrongType(key, "a vector or the number 0", value);
        return b2Vec2_zero;
    }
    if (!value.IsObject()) wrongType(key, "a vector {x, y}", value);
    const Value* x = find(value, "x");
    const Value* y = find(value, "y");
    if (!x || !y) throw FormatError(quoted(key) + ": a vector needs both \"x\" and \"y\"");
    return {checkMagnitude(toFloat(*x, key), key, limit), checkMagnitude(toFloat(*y, key), key, limit)};
}

b2Vec2 getVector(const Value& object, const char* key, b2Vec2 fallback) {
    const Value* value = find(object, key);
    return value ? toVector(*value, key) : fallback;
}

bool getBool(const Value& object, const char* key, bool fallback) {
    const Value* value = find(object, key);
    if (!value) return fallback;
    if (!value->IsBool()) wrongType(key, "a boolean", *value);
    return value->GetBool();
}

int toInt(const Value& value, const char* key, int min, int max) {
    if (!value.IsNumber()) wrongType(key, "a whole number", value);
    double number = value.GetDouble();
    if (number != std::floor(number)) {
        throw FormatError(quoted(key) + ": " + describe(number) + " is not a whole number");
    }
    if (number < min || number > max) {
        throw FormatError(quoted(key) + ": " + describe(number) + " is outside " + std::to_string(min) +
                          ".." + std::to_string(max));
    }
    return static_cast<int>(number);
}

int getInt(const Value& object, const char* key, int fallback, int min, int max) {
    const Value* value = find(object, key);
    return value ? toInt(*value, key, min, max) : fallback;
}

std::string getString(const Value& object, const char* key) {
    const Value* value = find(object, key);
    if (!value) return {};
    if (!value->IsString()) wrongType(key, "a string", *value);
    return {value->GetString(), value->GetStringLength()};
}

const Value* getArray(const Value& object, const char* key) {
    const Value* value = find(object, key);
    if (value && !value->IsArray()) wrongType(key, "an array", *value);
    return value;
}

const Value* getObject(const Value& object, const char* key) {
    const Value* value = find(object, key);
    if (value && !value->IsObject()) wrongType(key, "an object", *value);
    return value;
}

std::vector<b2Vec2> getVertices(const Value& object, const char* key) {
    const Value* vertices = getObject(object, key);
    if (!vertices) return {};
    const Value* xs = getArray(*vertices, "x");
    const Value* ys = getArray(*vertices, "y");
    if (!xs || !ys) throw FormatError(quoted(key) + ": vertices need both \"x\" and \"y\" arrays");
    if (xs->Size() != ys->Size()) {
        throw FormatError(quoted(key) + ": " + std::to_string(xs->Size()) + " x values but " +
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

Color toColor(const Value& value, const char* key) {
    if (!value.IsArray()) wrongType(key, "an array [r, g, b, a]", value);
    if (value.Size() != 3 && value.Size() != 4) {
        throw FormatError(quoted(key) + ": a colour has 3 or 4 components, not " +
                          std::to_string(value.Size()));
    }
    uint8_t parts[4] = {0, 0, 0, 255};
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        parts[i] = static_cast<uint8_t>(toInt(value[i], key, 0, 255));
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

namespace {

CustomProperties::Value readPropertyValue(const Value& property) {
    static const char* const kinds[] = {"int", "float", "string", "bool", "vec2", "color"};
    const char* kind = nullptr;
    const Value* value = nullptr;
    for (const char* candidate : kinds) {
        if (const Value* found = find(property, candidate)) {
            if (kind) throw FormatError(std::string("holds both \"") + kind + "\" and \"" + candidate + "\"");
            kind = candidate;
            value = found;
        }
    }
    if (!kind) throw FormatError("has no value (int, float, string, bool, vec2 or color)");
    switch (kind[0]) {
        case 'i':
            return toInt(*value, kind, INT32_MIN, INT32_MAX);
        case 'f':
            return toFloat(*value, kind);
        case 's':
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
            std::string propertyName(name->GetString(), name->GetStringLength());
            within(("\"" + propertyName + "\"").c_str(),
                   [&] { result.add(propertyName, readPropertyValue(property)); });
        });
    }
    return result;
}

}  // namespace rube::json
