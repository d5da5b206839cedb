#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "Resource.h"
#include "ResourceRequest.h"
#include "ResourceRequestEachTag.h"

// Every resource any screen has requested, by key ("1:friend.plist"), with its counts. Lives for the
// whole process and carries the counts from one change of screen to the next; resources are never
// removed, an unloaded one keeps both counts at 0 until it is requested again.
class ResourceManager {
public:
    static ResourceManager* getInstance();

    // Counts every entry up, creating resources on first request; logs "resource:<key> request".
    void request(const ResourceRequest* request);
    // Counts every known entry down; unknown keys are skipped.
    void unrequest(const ResourceRequest* request);
    // Dumps, then loads what became needed and unloads what is no longer, in map order.
    void reflect();
    void dump() const;
    // Null for a type that names no resource class (logged).
    static std::unique_ptr<Resource> makeResource(const ResourceRequestEachTag& entry);

    // The resource under `key`, or null; for inspection.
    const Resource* find(const std::string& key) const;
    // Forgets every resource and its counts without unloading: for a run that empties the frame and
    // texture caches itself and starts again from nothing.
    void forgetForTesting() { resources.clear(); }

private:
    ResourceManager() = default;

    std::unordered_map<std::string, std::unique_ptr<Resource>> resources;
};
