#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class PropertyMap;
class PropertyValue;
using PropertyVector = std::vector<PropertyValue>;

// One value of a property list or of a node's extra properties: null, integer (64-bit), float,
// double, boolean, string, vector or map. A value owns its containers (copies are deep).
//
// The `as...` readers never fail; they convert the way an engine variant converts:
//   asInt/asInt64  integer: itself (asInt clamps to the int range); float/double: truncated toward
//                  zero and clamped, NaN gives 0; bool: 0/1; string: the leading decimal integer
//                  ("42abc" -> 42, "2.5" -> 2, "abc" -> 0); null and containers: 0.
//   asFloat/asDouble  numbers: converted; bool: 0/1; string: the leading decimal number ("2.5abc" ->
//                  2.5, "1e3" -> 1000, "abc" -> 0); null and containers: 0.
//   asBool         numbers: non-zero; string: "true"/"yes" (any case) are true, "false"/"no" and
//                  "" false, otherwise the leading number is non-zero; null and containers: false.
//   asString       integer: decimal; float/double: the shortest text that reads back exactly ("0.1",
//                  "-1", "1e+300", "nan", "+infinity"); bool: "true"/"false"; null and containers: "".
//   asVector/asMap the container, or a shared empty one for any other type.
class PropertyValue {
public:
    enum class Type { Null, Integer, Float, Double, Bool, String, Vector, Map };

    PropertyValue();
    // Any integer type (int, int64_t, size_t, ...) is stored as a 64-bit integer; unsigned values
    // above the int64 range are clamped to its maximum.
    template <std::integral T>
    requires(!std::same_as<T, bool>) PropertyValue(T value) : PropertyValue(IntegerTag{}, toInt64(value)) {}
    PropertyValue(float value);
    PropertyValue(double value);
    PropertyValue(bool value);
    PropertyValue(const char* value);
    PropertyValue(std::string value);
    PropertyValue(PropertyVector value);
    PropertyValue(PropertyMap value);
    PropertyValue(const PropertyValue& other);
    PropertyValue(PropertyValue&& other) noexcept;  // leaves `other` null
    PropertyValue& operator=(const PropertyValue& other);
    PropertyValue& operator=(PropertyValue&& other) noexcept;
    ~PropertyValue();

    // The shared null value that lookups of missing keys hand out.
    static const PropertyValue& null();

    Type getType() const;
    bool isNull() const { return getType() == Type::Null; }
    bool isInteger() const { return getType() == Type::Integer; }
    bool isFloat() const { return getType() == Type::Float; }
    bool isDouble() const { return getType() == Type::Double; }
    bool isNumber() const { return isInteger() || isFloat() || isDouble(); }
    bool isBool() const { return getType() == Type::Bool; }
    bool isString() const { return getType() == Type::String; }
    bool isVector() const { return getType() == Type::Vector; }
    bool isMap() const { return getType() == Type::Map; }

    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    const PropertyVector& asVector() const;
    const PropertyMap& asMap() const;

    // Moves the container out (this value keeps an empty one); an empty container for other types.
    PropertyVector takeVector();
    PropertyMap takeMap();

    // Same type and same content (containers compared deeply; a float never equals a double).
    bool operator==(const PropertyValue& other) const;

private:
    struct IntegerTag {};
    PropertyValue(IntegerTag, int64_t value);

    template <std::integral T>
    static constexpr int64_t toInt64(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
            constexpr auto max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
            return value > max ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(value);
        } else {
            return static_cast<int64_t>(value);
        }
    }

    using Storage = std::variant<std::monostate, int64_t, float, double, bool, std::string,
                                 std::unique_ptr<PropertyVector>, std::unique_ptr<PropertyMap>>;
    Storage storage_;
};

}  // namespace engine
