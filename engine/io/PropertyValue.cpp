/*
 * Implements a property value as one std::variant whose alternatives stand in the same order as
 * the Type enum, so the variant's index is the type. Containers sit behind unique_ptr, because
 * PropertyMap is incomplete in the header, and that is why copying and comparing them is written
 * out by hand. The readers visit the variant and fall back to zero, false or empty for types that
 * do not fit. A moved-from value is reset to null, so a container alternative never holds a null
 * pointer and can be dereferenced unchecked.
 */
#include "engine/io/PropertyValue.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/io/PropertyMap.h"
#include "engine/io/detail/NumberText.h"

namespace engine {
namespace {

// Merges several lambdas into one callable for std::visit. An exact parameter type wins over the
// generic const auto& lambda, which therefore catches just the alternatives not listed before it.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The range and NaN tests must come before the cast, because converting a double that does not fit
// is undefined behaviour. Infinities are clamped like other large values.
int64_t truncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exact in a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    // Strictly less, since -2^63 is itself the smallest int64_t and converts exactly.
    if (value < -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Only the text is folded to lower case, so word must be given in lower case. Both must end
// together: "Yes" matches "yes", but "yesterday" stops at i = 3 with text left over and does not.
bool textIs(const std::string& text, const char* word) {
    size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) return false;
    }
    return i == text.size() && word[i] == '\0';
}

// A static object gives asVector something to refer to that does not depend on the lifetime of the
// value asked.
const PropertyVector& emptyVector() {
    static const PropertyVector empty;
    return empty;
}

const PropertyMap& emptyMap() {
    static const PropertyMap empty;
    return empty;
}

}  // namespace

PropertyValue::PropertyValue() = default;
PropertyValue::PropertyValue(IntegerTag, int64_t value) : storage_(value) {}
PropertyValue::PropertyValue(float value) : storage_(value) {}
PropertyValue::PropertyValue(double value) : storage_(value) {}
PropertyValue::PropertyValue(bool value) : storage_(value) {}
// A null pointer becomes an empty string value, not a Null one.
PropertyValue::PropertyValue(const char* value) : storage_(std::string(value ? value : "")) {}
PropertyValue::PropertyValue(std::string value) : storage_(std::move(value)) {}
PropertyValue::PropertyValue(PropertyVector value)
    : storage_(std::make_unique<PropertyVector>(std::move(value))) {}
PropertyValue::PropertyValue(PropertyMap value) : storage_(std::make_unique<PropertyMap>(std::move(value))) {}

// Starts out null and leaves the work to copy assignment, so the deep copy is written in one
// place.
PropertyValue::PropertyValue(const PropertyValue& other) {
    *this = other;
}

PropertyValue::PropertyValue(PropertyValue&& other) noexcept : storage_(std::move(other.storage_)) {
    // Moving a variant keeps its alternative, which for a container would now be an empty
    // unique_ptr that asVector or asMap would dereference. Resetting to monostate prevents that.
    other.storage_ = std::monostate{};
}

PropertyValue& PropertyValue::operator=(const PropertyValue& other) {
    if (this == &other) return *this;
    std::visit(
        Overloaded{
            [&](const std::unique_ptr<PropertyVector>& v) {
                // Copying the vector copies its elements through this same operator, so the copy
                // goes down through all nested containers.
                storage_ = std::make_unique<PropertyVector>(*v);
            },
            [&](const std::unique_ptr<PropertyMap>& m) { storage_ = std::make_unique<PropertyMap>(*m); },
            [&](const auto& plain) { storage_ = plain; },
        },
        other.storage_);
    return *this;
}

PropertyValue& PropertyValue::operator=(PropertyValue&& other) noexcept {
    // Without this test a self-move would end in the reset below and lose the content.
    if (this == &other) return *this;
    storage_ = std::move(other.storage_);
    other.storage_ = std::monostate{};
    return *this;
}

// Defined here rather than in the header because deleting the unique_ptr's PropertyMap needs the
// complete type.
PropertyValue::~PropertyValue() = default;

const PropertyValue& PropertyValue::null() {
    static const PropertyValue value;
    return value;
}

PropertyValue::Type PropertyValue::getType() const {
    // Relies on Type and Storage listing their alternatives in the same order; a new type has to
    // go in at the same position in both.
    return static_cast<Type>(storage_.index());
}

int PropertyValue::asInt() const {
    int64_t value = asInt64();
    // Clamps instead of wrapping: with a 32-bit int, 3000000000 reads as 2147483647.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int64_t PropertyValue::asInt64() const {
    return std::visit(Overloaded{
                          [](int64_t v) { return v; },
                          [](float v) { return truncateToInt64(v); },
                          [](double v) { return truncateToInt64(v); },
                          [](bool v) { return static_cast<int64_t>(v ? 1 : 0); },
                          [](const std::string& v) { return leadingInteger(v); },
                          [](const auto&) { return static_cast<int64_t>(0); },
                      },
                      storage_);
}

float PropertyValue::asFloat() const {
    if (const float* value = std::get_if<float>(&storage_)) return *value;
    return static_cast<float>(asDouble());
}

double PropertyValue::asDouble() const {
    return std::visit(Overloaded{
                          [](int64_t v) { return static_cast<double>(v); },
                          [](float v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](bool v) { return v ? 1.0 : 0.0; },
                          [](const std::string& v) { return leadingDouble(v); },
                          [](const auto&) { return 0.0; },
                      },
                      storage_);
}

bool PropertyValue::asBool() const {
    // A NaN reads as true, since it compares unequal to 0.
    return std::visit(Overloaded{
                          [](int64_t v) { return v != 0; },
                          [](float v) { return v != 0; },
                          [](double v) { return v != 0; },
                          [](bool v) { return v; },
                          [](const std::string& v) {
                              if (textIs(v, "true") || textIs(v, "yes")) return true;
                              // "false" and "no" need no test of their own: they have no leading
                              // number, so they read as 0 and give false.
                              return leadingDouble(v) != 0;
                          },
                          [](const auto&) { return false; },
                      },
                      storage_);
}

std::string PropertyValue::asString() const {
    return std::visit(Overloaded{
                          [](int64_t v) { return std::to_string(v); },
                          [](float v) { return formatFloat(v); },
                          [](double v) { return formatDouble(v); },
                          [](bool v) { return std::string(v ? "true" : "false"); },
                          [](const std::string& v) { return v; },
                          [](const auto&) { return std::string(); },
                      },
                      storage_);
}

const PropertyVector& PropertyValue::asVector() const {
    const auto* vector = std::get_if<std::unique_ptr<PropertyVector>>(&storage_);
    // The reference points into this value's own container, so it must not be used after the value
    // is reassigned or destroyed.
    return vector ? **vector : emptyVector();
}

const PropertyMap& PropertyValue::asMap() const {
    const auto* map = std::get_if<std::unique_ptr<PropertyMap>>(&storage_);
    return map ? **map : emptyMap();
}

PropertyVector PropertyValue::takeVector() {
    auto* vector = std::get_if<std::unique_ptr<PropertyVector>>(&storage_);
    // Swaps the contents and keeps the pointer, so the value stays a Vector, now empty, and
    // asVector still has something to dereference.
    return vector ? std::exchange(**vector, {}) : PropertyVector();
}

PropertyMap PropertyValue::takeMap() {
    auto* map = std::get_if<std::unique_ptr<PropertyMap>>(&storage_);
    return map ? std::exchange(**map, {}) : PropertyMap();
}

bool PropertyValue::operator==(const PropertyValue& other) const {
    // Types must match before contents count, so integer 1 differs from double 1.0.
    if (storage_.index() != other.storage_.index()) return false;
    switch (getType()) {
        case Type::Vector:
            // Compares the contents; the variant's own comparison would compare the two pointers
            // and call equal containers different.
            return asVector() == other.asVector();
        case Type::Map:
            return asMap() == other.asMap();
        default:
            return storage_ == other.storage_;
    }
}

}  // namespace engine
