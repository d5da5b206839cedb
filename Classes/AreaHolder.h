#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AreaData.h"
#include "StageData.h"

// The catalog of areas and stages: "area_data.plist" lists the area IDs in order, and each area is
// read from "<area ID>.plist". Loaded on first use and kept for the process, so area and stage
// pointers stay valid for the whole run.
class AreaHolder {
public:
    static constexpr const char* kFileName = "area_data.plist";

    static AreaHolder* getInstance();
    // Drops the catalog so that the next getInstance loads it again; every area and stage pointer
    // handed out before dies with it. Tests only.
    static void resetForTesting();

    virtual ~AreaHolder() = default;
    virtual std::vector<AreaData*> getAreas() const;

    // The first area with that ID, or null.
    AreaData* getAreaByID(const std::string& id) const;
    // The first stage, over the areas and their stages in order, with that stage ID, or null.
    StageData* getStageByID(const std::string& id) const;

private:
    AreaHolder();
    void loadArea(const std::string& id);
    void checkLockAreas() const;

    std::vector<std::unique_ptr<AreaData>> areas;
};
