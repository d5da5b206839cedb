#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BundleString.h"
#include "StageData.h"
#include "engine/io/PropertyMap.h"

// One area: its names, background and ordered stages, and the condition that opens it (enough stars
// in another area). The area owns its stages.
class AreaData {
public:
    AreaData();
    virtual ~AreaData();

    virtual BundleString* getAreaName() const { return areaName.get(); }
    virtual std::string getBgName() const { return bgName; }
    virtual std::vector<StageData*> getStages() const;
    virtual std::string getID() const { return id; }

    // Fills the area from its file's dictionary; `fileName` names it in content error reports.
    void init(const engine::PropertyMap& map, const std::string& fileName);
    void setID(const std::string& value) { id = value; }

    // The most stars the area can give.
    int getAllAreaStars() const;
    // (area ID, stars) that open this area; meaningful only when getHasLockCondition().
    std::pair<std::string, int> getLockCondition() const { return {lockAreaID, lockStars}; }
    bool getHasLockCondition() const { return hasLockCondition; }

private:
    void readLockCondition(const CatalogReader& reader);
    void addStage(std::unique_ptr<StageData> stage);

    std::unique_ptr<BundleString> areaName;
    std::string bgName;
    std::vector<std::unique_ptr<StageData>> stages;
    std::string id;
    std::string lockAreaID;
    int lockStars = 0;
    bool hasLockCondition = false;
};
