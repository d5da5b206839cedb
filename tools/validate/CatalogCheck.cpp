/*
 * Loads the game's catalogs through their holders, then asks for the texts, stories and robot
 * kinds the game uses, first in Japanese and then in English. The answers are thrown away: what
 * counts are the "catalog" messages logged on the way, which LogFaults gathers for the report. The
 * number of areas is the one thing compared directly.
 */
#include <string>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "Checks.h"
#include "EnemyDataHolder.h"
#include "LogFaults.h"
#include "Manifest.h"
#include "MoldTypeHolder.h"
#include "TutorialHelper.h"
#include "engine/core/Device.h"

namespace validate {
namespace {

// What the game reads at run time, asked the way the game asks it; a missing piece is logged by the
// catalog itself.
void askLikeTheGame(engine::Language language) {
    engine::Device::setLanguage(language);
    for (const std::string& key : manifest::textKeys()) BundleStringHolder::getInstance()->getString(key);
    for (const std::string& key : manifest::storyKeys()) TutorialHelper::getInstance()->getStory(key);
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        area->getAreaName()->getString();
        for (StageData* stage : area->getStages()) {
            for (const std::string& enemy : stage->getEnemies()) {
                EnemyDataHolder::getInstance()->getDataByName(enemy);
            }
        }
    }
}

void checkAreaCount(Report& report) {
    size_t areas = AreaHolder::getInstance()->getAreas().size();
    // A count equal to kMaxAreas still fits the row.
    if (areas > size_t(manifest::kMaxAreas)) {
        report.add(AreaHolder::kFileName, "-",
                   std::to_string(areas) + " areas; the stage select row holds at most " +
                       std::to_string(manifest::kMaxAreas));
    }
}

}  // namespace

void checkCatalogs(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    // Must stand before the first getInstance(): a catalog loads once, so messages logged while
    // loading would not come a second time.
    LogFaults faults(report, "catalog", {"catalog"});
    AreaHolder::getInstance();
    MoldTypeHolder::getInstance();
    EnemyDataHolder::getInstance();
    BundleStringHolder::getInstance();
    TutorialHelper::getInstance();
    askLikeTheGame(engine::Language::Japanese);
    askLikeTheGame(engine::Language::English);
    // Clears the language set for the two passes, so the checks that follow do not inherit
    // English.
    engine::Device::setLanguageProvider({});
    checkAreaCount(report);
}

}  // namespace validate
