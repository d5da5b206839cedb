#pragma once
#include "StageUData.h"
#include "engine/scene/Node.h"

// One stage in the stage select screen's grid, drawn from the player's record: a plate that tells
// locked, not cleared, some stars or all stars, the stage name, one small star per star earned and a
// crown when all are earned.
class StageIcon : public engine::Node {
public:
    static constexpr int kPlateTag = 0;
    static constexpr int kNameTag = 1;
    static constexpr int kStarTag = 2;
    static constexpr int kCrownTag = 3;

    static StageIcon* create();
    bool init() override;

    // Rebuilds the icon from the record (owned by the game data store, alive for the whole run).
    virtual void setUData(StageUData* record);
    virtual StageUData* getStageData() const { return stageData; }

protected:
    StageIcon() = default;

private:
    static const char* plateFrame(bool locked, bool allStars, int stars);
    void addName();
    void addStars(int stars);

    StageUData* stageData = nullptr;
};
