/*
 * Builds the whole area catalog inside the constructor, which getInstance() runs on first use. The
 * list file gives the IDs, loadArea turns each into an AreaData, and a last pass checks the lock
 * conditions. Lookups are linear searches in list order.
 */
#include "AreaHolder.h"

#include "CatalogReader.h"
#include "engine/core/Log.h"

namespace {

std::unique_ptr<AreaHolder> instance;

}  // namespace

AreaHolder* AreaHolder::getInstance() {
    // `instance` is still null while the constructor runs, so code called from there must not use
    // getInstance(): it would start another construction.
    if (!instance) instance.reset(new AreaHolder());
    return instance.get();
}

void AreaHolder::resetForTesting() {
    instance.reset();
}

AreaHolder::AreaHolder() {
    engine::PropertyValue root;
    if (!CatalogReader::readFile(kFileName, engine::PlistRoot::Vector, root)) return;
    const engine::PropertyVector& ids = root.asVector();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].isString()) {
            loadArea(ids[i].asString());
        } else {
            CatalogReader::reportIn(kFileName, "element " + std::to_string(i) + " is not an area ID string");
        }
    }
    // Runs after the loop because an area may be locked by one listed later. A bad condition is
    // only reported; the area stays in the catalog.
    checkLockAreas();
}

// An area whose file cannot be read is left out (reported): the rest of the catalog still works.
void AreaHolder::loadArea(const std::string& id) {
    std::string fileName = id + ".plist";
    engine::PropertyValue map;
    if (!CatalogReader::readFile(fileName, engine::PlistRoot::Map, map)) return;
    auto area = std::make_unique<AreaData>();
    area->init(map.asMap(), fileName);
    area->setID(id);
    areas.push_back(std::move(area));
}

// The store counts the stars of the area a lock condition names, so that area must exist.
void AreaHolder::checkLockAreas() const {
    for (const auto& area : areas) {
        if (!area->getHasLockCondition()) continue;
        std::string required = area->getLockCondition().first;
        if (!getAreaByID(required)) {
            CatalogReader::reportIn(area->getID() + ".plist", "\"unlockCondition\" names the area \"" +
                                                                  required + "\", which " + kFileName +
                                                                  " does not list");
        }
    }
}

// The vector is a fresh copy, but the pointers lead to areas the holder still owns, so callers
// must not delete them.
std::vector<AreaData*> AreaHolder::getAreas() const {
    std::vector<AreaData*> copy;
    for (const auto& area : areas) copy.push_back(area.get());
    return copy;
}

AreaData* AreaHolder::getAreaByID(const std::string& id) const {
    for (const auto& area : areas) {
        if (area->getID() == id) return area.get();
    }
    return nullptr;
}

StageData* AreaHolder::getStageByID(const std::string& id) const {
    for (const auto& area : areas) {
        // Stage IDs are compared across all areas, so if two areas share one, the earlier area's
        // stage is returned.
        for (StageData* stage : area->getStages()) {
            std::string stageID = stage->getID();
            engine::logDebug("catalog", "%s %s", id.c_str(), stageID.c_str());
            if (stageID == id) return stage;
        }
    }
    return nullptr;
}
