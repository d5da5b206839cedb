#pragma once
#include <box2d/b2_math.h>
#include <rapidjson/document.h>

#include <string>
#include <string_view>
#include <vector>

#include "rube/Color.h"
#include "rube/CustomProperties.h"

// Typed reads of the values of an exported scene, in the editor's encodings. Each throws FormatError
// naming the key and the reason when a value is present but unusable; an absent key gives the fallback.
namespace rube::json {

using Value = rapidjson::Value;

// Largest magnitude of any number: products of two stay within a float.
constexpr double kMaxMagnitude = 1e18;
// Largest coordinate, length or speed (metres, metres per second): Box2D's float geometry (areas,
// centroids, bounding boxes) stays exact enough far below overflow.
constexpr double kMaxLength = 1e6;

// The member `key` of `object`, or null when absent.
const Value* find(const Value& object, std::string_view key);

// A float written as a JSON number or as 8 hex digits of its IEEE-754 bits; finite, within
// kMaxMagnitude.
float toFloat(const Value& value, std::string_view key);
float getFloat(const Value& object, std::string_view key, float fallback);
// As getFloat, and at least `min`.
float getFloatAtLeast(const Value& object, std::string_view key, float fallback, float min);
// A length in 0..kMaxLength.
float getLength(const Value& object, std::string_view key, float fallback);
// {"x": float, "y": float}, or the plain number 0 for the zero vector; components within `limit`.
b2Vec2 toVector(const Value& value, std::string_view key, double limit = kMaxLength);
b2Vec2 getVector(const Value& object, std::string_view key, b2Vec2 fallback);
bool getBool(const Value& object, std::string_view key, bool fallback);
// A whole number within [min, max].
int toInt(const Value& value, std::string_view key, int min, int max);
int getInt(const Value& object, std::string_view key, int fallback, int min, int max);
// A string of valid UTF-8.
std::string getString(const Value& object, std::string_view key);
// {"x": [floats], "y": [floats]} of equal lengths, components within kMaxLength; empty when absent.
std::vector<b2Vec2> getVertices(const Value& object, std::string_view key);
// [r, g, b] or [r, g, b, a] of 0..255.
Color toColor(const Value& value, std::string_view key);
// The member `key` when it is an array, null when absent.
const Value* getArray(const Value& object, std::string_view key);
// The member `key` when it is an object, null when absent.
const Value* getObject(const Value& object, std::string_view key);
// The "customProperties" array of `object`.
CustomProperties getCustomProperties(const Value& object);

}  // namespace rube::json
