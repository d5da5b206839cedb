#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/io/PropertyValue.h"

namespace engine {

// A string-keyed dictionary of PropertyValues. Keys iterate in sorted (byte) order, the same on every
// machine, so seeded runs that walk a map repeat exactly.
//
// Reading never throws and never inserts: `get` hands back the shared null value for a missing key,
// which reads as 0, false, "" or an empty container, so game code can write
// `map.get("bestMoldNum").asInt()`; use `contains` where absence matters. `operator[]` is for
// writing and inserts a null value for a new key.
class PropertyMap {
public:
    using Storage = std::map<std::string, PropertyValue, std::less<>>;
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;

    PropertyMap() = default;
    PropertyMap(std::initializer_list<Storage::value_type> entries) : entries_(entries) {}

    const PropertyValue& get(std::string_view key) const;
    bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    PropertyValue& operator[](const std::string& key) { return entries_[key]; }
    // Returns whether the key was there.
    bool erase(std::string_view key);
    void clear() { entries_.clear(); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator find(std::string_view key) const { return entries_.find(key); }

    bool operator==(const PropertyMap& other) const { return entries_ == other.entries_; }

private:
    Storage entries_;
};

}  // namespace engine
