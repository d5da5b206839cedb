#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "AreaData.h"
#include "MoldType.h"
#include "StageData.h"
#include "StageUData.h"
#include "engine/io/PropertyMap.h"

// Everything the player has earned and chosen: molds in hand and on the tree, the growth clock, the
// mold type in use, the special mold waiting, the collection, the stage records, one-time flags and
// the notification setting. Scalars live in the engine's Settings; flags and records in
// "flags.plist" and "userdata.plist" in the writable directory. Created on first use (which also
// loads the area and mold type catalogs) and kept for the process.
//
// Damaged progress is never silently lost: a damaged file is kept aside by the engine and reported,
// and values that make no sense (negative counts, more than 50 molds, unknown types) are clamped or
// skipped with a log line, so the game starts from what could be read.
class GameData {
public:
    static constexpr const char* kFlagsFile = "flags.plist";
    static constexpr const char* kUserDataFile = "userdata.plist";
    static constexpr int kFullMolds = 50;

    static GameData* getInstance();
    // Drops the store so that the next getInstance loads it again from Settings and the writable
    // directory of that moment. Tests only.
    static void resetForTesting();

    virtual ~GameData() = default;

    virtual int getCurMolds() const { return curMolds; }
    virtual int getWaitMolds() const { return waitMolds; }
    virtual MoldType* getMoldType() const { return moldType; }
    virtual int getWaitSpecialMoldID() const { return waitSpecialMoldID; }

    // Grows one mold per whole minute since the growth clock, up to 50 in hand and tree together,
    // judges special molds for at most the first 100 of those minutes, and saves the counts.
    void updateMold();
    // Harvest: n molds from the tree to the hand; raises "gamedata_moldchanged".
    void moveMoldToCur(int n);
    // Firing: n molds leave the hand. Saved with the next updateMold.
    void decMolds(int n);
    bool isFullMolds() const;

    void setMoldType(MoldType* type);
    bool isMoldTypeGet(MoldType* type) const;
    // The collection by ascending type ID; the collection itself is left so ordered.
    std::vector<MoldType*> getAllMoldType();
    void setMoldTypeGet(MoldType* type);
    void loadGetMoldTypes();
    void saveGetMoldTypes();
    MoldType* getWaitSpecialMold() const;
    // The player takes the waiting special mold into the collection. Does nothing (logged) when none
    // waits.
    void getSpecialMold();
    // Whether a special mold shows up now, and which; null when none.
    MoldType* judgeGetSpecialMold();

    int getAllStars() const;
    // Stars over the records of the area's stages; 0 for a null area.
    int getAreaStars(AreaData* area) const;
    // "<stars>/<most stars>", for example "5/30".
    std::string getAreaStarInfo(AreaData* area) const;
    bool isAreaUnlock(AreaData* area) const;
    // What opens a locked area, in the current device language; "" without a lock condition.
    std::string getAreaUnlockString(AreaData* area) const;
    // The stage's record, created empty when there is none (saved with the next saveAll).
    StageUData* getOrCreate(StageData* stage);
    void loadStageUdata();
    void saveStageUdata();
    void saveAll();

    bool getFlag(const std::string& name) const;
    // Stores the flag and writes "flags.plist" at once.
    void setFlag(const std::string& name, bool value);
    void loadFlags();
    void saveFlags();

    bool getNotifyEnabled() const { return notifyEnabled; }
    void setNotifyEnabled(bool value);
    void loadSetting();
    void saveSetting();

private:
    GameData();
    bool isSavedAs(const char* key, engine::PropertyValue::Type kind);
    int64_t readWholeNumber(const char* key, int64_t fallback, int64_t low, int64_t high);
    int readCount(const char* key, int fallback);
    void loadMolds();
    void clampMoldCounts();
    void useSavedMoldType(int id);
    void checkWaitingSpecialMold();
    void addSpecialMoldCandidates(std::vector<MoldType*>& candidates);
    void saveMolds(int64_t growthClock);
    bool writeProgressFile(const char* name, const engine::PropertyMap& map, bool mayOverwrite);

    int curMolds = 0;
    int waitMolds = kFullMolds;
    MoldType* moldType = nullptr;
    int harvestMoldTotal = 0;
    std::unordered_map<std::string, std::unique_ptr<StageUData>> stageUdataMap;
    engine::PropertyMap flags;
    int waitSpecialMoldID = -1;
    std::vector<MoldType*> gotMoldTypes;
    bool notifyEnabled = false;

    // Records of stages the catalog no longer lists, written back unchanged.
    engine::PropertyMap unlistedRecords;
    // False while a damaged file could not be kept aside: it must not be written over.
    bool userDataWritable = true;
    bool flagsWritable = true;
    // Settings already reported as holding a value of the wrong kind.
    std::set<std::string> reportedKinds;
};
