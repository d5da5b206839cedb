/*
 * Finds and removes entries by string_view; the transparent std::less<> comparator lets the
 * searches run without building a std::string key.
 */
#include "engine/io/PropertyMap.h"

namespace engine {

const PropertyValue& PropertyMap::get(std::string_view key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? PropertyValue::null() : found->second;
}

bool PropertyMap::erase(std::string_view key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

}  // namespace engine
