#pragma once
#include <string>

#include "StageData.h"
#include "engine/io/PropertyMap.h"

// The player's record for one stage: the best run so far (molds used, play time in milliseconds).
// The stars are always derived from the molds with the stage's conditions. Stored records are owned
// by the game data store; the clear state also makes one for the run that has just ended.
class StageUData {
public:
    explicit StageUData(StageData* stage);

    StageData* getStage() const { return stage; }
    std::string getID() const { return stage->getID(); }
    int getMoldNum() const { return moldNum; }
    void setMoldNum(int value) { moldNum = value; }
    double getTime() const { return time; }
    void setTime(double value) { time = value; }

    int getStarNum() const;
    bool isCleared() const;
    bool isGetAllStars() const;
    // Called on the stored record with the new run: whether the run replaces it. A run with more
    // stars is better; with the same stars it is better when the record has no time yet or the run
    // is faster. A run with fewer stars never is, so a stage's stars never go down.
    bool isBetterScore(const StageUData* other) const;
    // Takes the other record's molds and time; both must belong to the same stage.
    void copyFrom(const StageUData* other);

    // Whether the stage may not be played yet. May create empty records (saved with the next
    // GameData::saveAll) for the stages it requires.
    bool isLocked() const;
    // What opens the stage, in the current device language; "" when it is not locked.
    std::string getLockString() const;

    // Takes "bestMoldNum" and "bestTime" where present and valid; a value that is not a count of molds
    // or not a finite time is skipped and logged.
    void loadFromValueMap(const engine::PropertyMap* map);
    engine::PropertyMap getMap() const;

private:
    enum class LockRule { None, TotalStars, AreaStars, Levels };
    LockRule lockRule() const;
    std::string requiredStageNames() const;

    StageData* stage;
    int moldNum = -1;    // -1: no run recorded
    double time = -1.0;  // negative: no time recorded
};
