#include <map>
#include <set>

#include "AreaHolder.h"
#include "Checks.h"
#include "engine/core/LogCapture.h"

namespace validate {
namespace {

// A player who clears every stage it can with every star, again and again until nothing more opens,
// under the game's lock rules: an area opens with enough stars in the area its condition names; a
// stage with enough stars over all, enough in its own area, and every stage of its "unlockLevel"
// cleared (IDs that name no stage do not hold it back).
class GreedyPlayer {
public:
    void playAll(const std::vector<AreaData*>& areas) {
        bool progress = true;
        while (progress) {
            progress = false;
            for (AreaData* area : areas) {
                if (!isOpen(area)) continue;
                for (StageData* stage : area->getStages()) progress |= tryClear(stage);
            }
        }
    }

    bool isOpen(const AreaData* area) const {
        if (!area->getHasLockCondition()) return true;
        auto [lockArea, stars] = area->getLockCondition();
        return areaStars(lockArea) >= stars;
    }
    bool hasCleared(const StageData* stage) const { return stars_.count(stage->getID()) != 0; }
    int areaStars(const std::string& areaID) const {
        int total = 0;
        for (const auto& [id, stars] : stars_) {
            if (id.rfind(areaID + "/", 0) == 0) total += stars;
        }
        return total;
    }

    bool isLocked(const StageData* stage) const {
        if (totalStars_ < stage->getUnlockTotalStars()) return true;
        if (areaStars(stage->getArea()->getID()) < stage->getUnlockAreaStars()) return true;
        engine::LogCapture lookups;  // getStageByID logs every comparison
        for (const std::string& id : stage->getunlockLevel()) {
            StageData* required = AreaHolder::getInstance()->getStageByID(id);
            if (required && !hasCleared(required)) return true;
        }
        return false;
    }

private:
    bool tryClear(StageData* stage) {
        if (hasCleared(stage) || isLocked(stage)) return false;
        stars_[stage->getID()] = stage->numAllStar();
        totalStars_ += stage->numAllStar();
        return true;
    }

    std::map<std::string, int> stars_;  // by stage ID
    int totalStars_ = 0;
};

// The first game's flag is set at the end of the tutorial, and special molds grow only once it is set:
// whatever a new player may start with must lead through a tutorial.
void checkFirstStages(const std::vector<AreaData*>& areas, Report& report) {
    GreedyPlayer newPlayer;  // nothing cleared yet
    for (AreaData* area : areas) {
        if (!newPlayer.isOpen(area)) continue;
        for (StageData* stage : area->getStages()) {
            if (!newPlayer.isLocked(stage) && !stage->getIsTutorial()) {
                report.add(
                    area->getID() + ".plist", stage->getID(),
                    "open to a new player but not a tutorial stage: the first game's story would never "
                    "end there, so no special mold would ever grow");
            }
        }
    }
}

}  // namespace

void checkReachability(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    engine::LogCapture loading;  // content errors of the catalogs are the catalog check's
    std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
    checkFirstStages(areas, report);
    GreedyPlayer player;
    player.playAll(areas);
    for (AreaData* area : areas) {
        std::string file = area->getID() + ".plist";
        if (!player.isOpen(area)) {
            auto [lockArea, stars] = area->getLockCondition();
            report.add(file, "unlockCondition",
                       "the area never opens: it needs " + std::to_string(stars) + " stars in " + lockArea +
                           ", and every earnable star there makes " +
                           std::to_string(player.areaStars(lockArea)));
            continue;
        }
        for (StageData* stage : area->getStages()) {
            if (!player.hasCleared(stage)) {
                report.add(file, stage->getID(), "stays locked even with every star earned");
            }
        }
    }
}

}  // namespace validate
