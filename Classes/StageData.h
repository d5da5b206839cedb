#pragma once
#include <string>
#include <vector>

#include "BundleString.h"
#include "engine/io/PropertyMap.h"

class AreaData;
class CatalogReader;

// One stage of an area, read from an element of the area file's "levels". Its stage ID is the area
// ID, "/" and the stage name ("area1/3"). Stages live as long as the catalog, so other code keeps
// plain pointers to them.
class StageData {
public:
    StageData() = default;
    virtual ~StageData() = default;

    virtual std::string getName() const { return name; }
    virtual AreaData* getArea() const { return area; }
    // The following / preceding stage of the same area; null at the area's ends.
    virtual StageData* getNext() const { return next; }
    virtual StageData* getPrev() const { return prev; }
    virtual bool getIsTutorial() const { return isTutorial; }
    virtual int getUnlockAreaStars() const { return unlockAreaStars; }
    virtual int getUnlockTotalStars() const { return unlockTotalStars; }
    // Stage IDs that must be cleared before this stage can be played.
    virtual std::vector<std::string> getunlockLevel() const { return unlockLevel; }
    virtual std::vector<std::string> getEnemies() const { return enemies; }
    // In the device language of load time; empty when the stage has no message.
    virtual std::string getMessage() const { return message; }
    virtual bool getTutorialJet() const { return tutorialJet; }
    virtual bool getTutorialSticky() const { return tutorialSticky; }
    virtual bool getDisableJet() const { return disableJet; }

    // Fills the stage from its dictionary; `where` names it in content error reports.
    void init(const engine::PropertyMap& map, const std::string& where);

    std::string getID() const;
    // Stars for a clear with `used` molds: the number of conditions >= used; 0 when used < 0 (no result).
    int getStarByUseNum(int used) const;
    int numAllStar() const;
    int getConditionNum() const;
    bool existMessage() const;
    // The text of the condition at `index` (0-based, below getConditionNum) in both languages.
    BundleString getConditonStr(int index) const;

private:
    friend class AreaData;  // links its stages to itself and to each other

    void readStarConditions(const CatalogReader& reader);

    std::string name;
    AreaData* area = nullptr;
    StageData* next = nullptr;
    StageData* prev = nullptr;
    bool isTutorial = false;
    int unlockAreaStars = 0;
    int unlockTotalStars = 0;
    std::vector<std::string> unlockLevel;
    std::vector<std::string> enemies;
    std::string message;
    bool tutorialJet = false;
    bool tutorialSticky = false;
    bool disableJet = false;
    // One per star, in star order: the most molds that earn it; 9999 or more: any clear earns it.
    std::vector<int> starConditions;
};
