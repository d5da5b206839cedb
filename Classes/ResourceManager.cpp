/*
 * Turns the screens' counted requests into loads and unloads. request and unrequest only move the
 * requested counts; reflect compares them with the counts it applied last and acts on the
 * difference. When the next screen's request and the old one's unrequest both come before reflect,
 * a shared resource goes from 1 to 2 and back to 1, and stays loaded.
 */
#include "ResourceManager.h"

#include "ResourceImage.h"
#include "ResourceSpriteFrame.h"
#include "engine/core/Log.h"

ResourceManager* ResourceManager::getInstance() {
    static ResourceManager* instance = new ResourceManager();
    return instance;
}

void ResourceManager::request(const ResourceRequest* request) {
    for (const ResourceRequestEachTag& entry : request->getRequests()) {
        std::string key = entry.getKey();
        auto found = resources.find(key);
        if (found == resources.end()) {
            std::unique_ptr<Resource> made = makeResource(entry);
            // An entry of unknown type gets no key in the map, so unrequest skips it later as
            // well.
            if (!made) continue;
            found = resources.emplace(key, std::move(made)).first;
        }
        found->second->addRef();
        engine::logDebug("game", "resource:%s request", key.c_str());
    }
}

void ResourceManager::unrequest(const ResourceRequest* request) {
    for (const ResourceRequestEachTag& entry : request->getRequests()) {
        auto found = resources.find(entry.getKey());
        if (found != resources.end()) found->second->decRef();
    }
}

void ResourceManager::reflect() {
    dump();
    for (auto& [key, resource] : resources) {
        if (resource->needLoad()) {
            resource->load();
        } else if (resource->needUnload()) {
            resource->unload();
        }
        // Comes after the two tests, which read the old applied count. A change from 2 to 1 loads
        // and unloads nothing and is just recorded here.
        resource->reflectRef();
    }
}

void ResourceManager::dump() const {
    for (const auto& [key, resource] : resources) resource->dump();
}

std::unique_ptr<Resource> ResourceManager::makeResource(const ResourceRequestEachTag& entry) {
    std::unique_ptr<Resource> resource;
    // There is no default case: a number outside the enum leaves the pointer null for the check
    // below.
    switch (entry.type) {
        case ResourceType::Image:
            resource = std::make_unique<ResourceImage>();
            break;
        case ResourceType::SpriteFrame:
            resource = std::make_unique<ResourceSpriteFrame>();
            break;
    }
    if (!resource) {
        engine::logError("game", "resource: %s has the unknown type %d; not requested", entry.name.c_str(),
                         static_cast<int>(entry.type));
        return nullptr;
    }
    resource->setFileName(entry.name);
    return resource;
}

const Resource* ResourceManager::find(const std::string& key) const {
    auto found = resources.find(key);
    return found == resources.end() ? nullptr : found->second.get();
}
