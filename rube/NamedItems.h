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
//
// One entry stands for one object of the file. An object the loader had to make twice (a chain in
// both windings) keeps its second item as the entry's mirror: it answers the entry's name and
// properties, but the look-ups by name and the listing give the first item only.
template <class Item>
class NamedItems {
public:
    struct Entry {
        Item* item;
        std::string name;
        CustomProperties properties;
        Item* mirror = nullptr;
    };

    void add(Item* item, std::string name, CustomProperties properties, Item* mirror = nullptr) {
        index(item);
        if (mirror) index(mirror);
        entries_.push_back({item, std::move(name), std::move(properties), mirror});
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

    // The entry of an item or of its mirror; null for an item that this scene did not create.
    const Entry* find(const Item* item) const {
        auto found = std::lower_bound(index_.begin(), index_.end(), item,
                                      [](const auto& slot, const Item* key) { return slot.first < key; });
        return found == index_.end() || found->first != item ? nullptr : &entries_[found->second];
    }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    void index(const Item* item) {
        auto at = std::upper_bound(index_.begin(), index_.end(), item,
                                   [](const Item* key, const auto& slot) { return key < slot.first; });
        index_.insert(at, {item, entries_.size()});
    }

    std::vector<Entry> entries_;
    std::vector<std::pair<const Item*, size_t>> index_;  // sorted by item; Box2D hands out rising addresses
};

}  // namespace rube
