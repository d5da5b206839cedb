#pragma once
#include <box2d/b2_math.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rube/Color.h"

namespace rube {

// The custom properties that a level designer attached to the world, a body, a fixture, a joint or an
// image. Each property has a name and one value of one kind; a look-up answers the fallback when no
// property of that name has the kind asked for (an "int" property is not a "float" one).
class CustomProperties {
public:
    using Value = std::variant<int, float, std::string, bool, b2Vec2, Color>;

    struct Property {
        std::string name;
        Value value;
    };

    void add(std::string name, Value value);
    void reserve(size_t count) { properties_.reserve(count); }

    bool has(std::string_view name) const;
    int getInt(std::string_view name, int fallback) const;
    float getFloat(std::string_view name, float fallback) const;
    std::string getString(std::string_view name, const std::string& fallback) const;
    bool getBool(std::string_view name, bool fallback) const;
    b2Vec2 getVector(std::string_view name, b2Vec2 fallback) const;
    Color getColor(std::string_view name, Color fallback) const;

    const std::vector<Property>& all() const { return properties_; }
    bool empty() const { return properties_.empty(); }

private:
    template <class T>
    T get(std::string_view name, const T& fallback) const;

    std::vector<Property> properties_;  // in file order
};

}  // namespace rube
