/*
 * Keeps the properties as a plain list in insertion order and scans it from the front for each
 * look-up. The typed getters share one template, so a missing name and a value of another kind
 * both end in the fallback.
 */
#include "rube/CustomProperties.h"

namespace rube {

void CustomProperties::add(std::string name, Value value) {
    properties_.push_back({std::move(name), std::move(value)});
}

template <class T>
T CustomProperties::get(std::string_view name, const T& fallback) const {
    // A repeated name is allowed: an entry of another kind is passed over and the scan goes on.
    // With "speed" as int 3, then as float 1.5, getFloat gives 1.5.
    for (const Property& property : properties_) {
        if (property.name != name) continue;
        if (const T* value = std::get_if<T>(&property.value)) return *value;
    }
    return fallback;
}

// Ignores the kind, so a getter may still answer its fallback.
bool CustomProperties::has(std::string_view name) const {
    for (const Property& property : properties_) {
        if (property.name == name) return true;
    }
    return false;
}

int CustomProperties::getInt(std::string_view name, int fallback) const {
    return get(name, fallback);
}

float CustomProperties::getFloat(std::string_view name, float fallback) const {
    return get(name, fallback);
}

std::string CustomProperties::getString(std::string_view name, const std::string& fallback) const {
    return get(name, fallback);
}

bool CustomProperties::getBool(std::string_view name, bool fallback) const {
    return get(name, fallback);
}

b2Vec2 CustomProperties::getVector(std::string_view name, b2Vec2 fallback) const {
    return get(name, fallback);
}

Color CustomProperties::getColor(std::string_view name, Color fallback) const {
    return get(name, fallback);
}

}  // namespace rube
