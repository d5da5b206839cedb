#pragma once
#include <string>

#include "ResourceType.h"

// One entry of a screen's resource list: a type and a file name as found through the search paths.
struct ResourceRequestEachTag {
    ResourceType type = ResourceType::Image;
    std::string name;

    // The resource manager's key: the type in decimal, a colon, the name ("1:friend.plist").
    std::string getKey() const;
    bool operator==(const ResourceRequestEachTag&) const = default;
};
