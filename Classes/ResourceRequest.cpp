/*
 * Keeps a screen's entries in a vector, which add searches from the front, so duplicates are
 * dropped and order is kept.
 */
#include "ResourceRequest.h"

#include <algorithm>

void ResourceRequest::add(ResourceType type, const std::string& name) {
    ResourceRequestEachTag entry{type, name};
    if (std::find(requests.begin(), requests.end(), entry) != requests.end()) return;
    requests.push_back(entry);
}

void ResourceRequest::copyTo(ResourceRequest* other) const {
    other->requests.insert(other->requests.end(), requests.begin(), requests.end());
}
