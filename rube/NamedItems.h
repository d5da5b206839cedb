#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rube/CustomProperties.h"

namespace rube {

// The bodies, fixtures or joints of a loaded scene in file order, with the name and the custom
// properties each one had in the file. The items themselves belong to the world.
template <class Item>
class NamedItems {
public:
    struct Entry {
        Item* item;
        std::string name;
        CustomProperties properties;
    };

    void add(Item* item, std::string name, CustomProperties properties) {
        auto at = std::upper_bound(index_.begin(), index_.end(), item,
                                   [](const Item* key, const auto& slot) { return key < slot.first; });
        index_.insert(at, {item, entries_.size()});
        entries_.push_back({item, std::move(name), std::move(properties)});
    }

    // The first item of that name in file order, or null.
    Item* byName(std::string_view name) const {
        for (const Entry& entry : entries_) {
            if (entry.name == name) return entry.item;
        }
        return nullptr;
    }

    std::vector<Item*> allByName(std::string_view name) const {
        std::vector<Item*> result;
        for (const Entry& entry : entries_) {
            if (entry.name == name) result.push_back(entry.item);
        }
        return result;
    }

    // Null for an item that this scene did not create.
    const Entry* find(const Item* item) const {
        auto found = std::lower_bound(index_.begin(), index_.end(), item,
                                      [](const auto& slot, const Item* key) { return slot.first < key; });
        return found == index_.end() || found->first != item ? nullptr : &entries_[found->second];
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::vector<std::pair<const Item*, size_t>> index_;  // sorted by item; Box2D hands out rising addresses
};

}  // namespace rube
