#pragma once
#include <string>
#include <vector>

#include "ResourceRequestEachTag.h"
#include "ResourceType.h"

// The resources one screen needs, in the order they were added.
class ResourceRequest {
public:
    // Appends the entry unless the same type and name are already listed.
    void add(ResourceType type, const std::string& name);
    // Appends every entry to `other`, in order, without checking for duplicates.
    void copyTo(ResourceRequest* other) const;
    const std::vector<ResourceRequestEachTag>& getRequests() const { return requests; }

private:
    std::vector<ResourceRequestEachTag> requests;
};
