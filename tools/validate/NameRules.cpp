/*
 * Checks the names and IDs by which areas, stages, mold types and enemies refer to each other.
 * checkNames selects the first resolution, silences the log, and runs five independent checks that
 * read the shared catalog holders and add their findings to the report. They look for duplicates,
 * for separator characters inside names, and for references that lead nowhere.
 */
#include <set>

#include "AreaHolder.h"
#include "CatalogFiles.h"
#include "Checks.h"
#include "MoldTypeHolder.h"
#include "engine/core/LogCapture.h"

namespace validate {
namespace {

// True if at least one of `characters` occurs. An empty text gives false, which is why callers
// that forbid empty names test for that separately.
bool hasAny(const std::string& text, const char* characters) {
    return text.find_first_of(characters) != std::string::npos;
}

// Stage IDs are "<area ID>/<stage name>" and lists of them are split on ",".
void checkAreaAndStageNames(Report& report) {
    std::set<std::string> areaIDs;
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        std::string file = area->getID() + ".plist";
        // insert() tells in `second` whether the ID was new, so the first area with an ID passes
        // and each repeat is reported.
        if (!areaIDs.insert(area->getID()).second) {
            report.add("area_data.plist", area->getID(), "the area is listed more than once");
        }
        // With a "/" in the area ID, "a/b/c" could be stage "c" of area "a/b" or stage "b/c" of
        // area "a".
        if (hasAny(area->getID(), "/,")) {
            report.add("area_data.plist", area->getID(), "an area ID may not contain \"/\" or \",\"");
        }
        // Starts empty for each area: two areas may share a stage name, because the area ID in
        // front keeps "area1/x" and "area2/x" apart.
        std::set<std::string> stageNames;
        for (StageData* stage : area->getStages()) {
            if (!stageNames.insert(stage->getName()).second) {
                report.add(file, stage->getID(), "two stages of the area have this name");
            }
            if (stage->getName().empty() || hasAny(stage->getName(), "/,")) {
                report.add(file, stage->getID(), "a stage name must not be empty nor contain \"/\" or \",\"");
            }
        }
    }
}

// The lock rule skips IDs that name no stage, so a misspelt ID would open the stage silently.
void checkStageLinks(Report& report) {
    AreaHolder* areas = AreaHolder::getInstance();
    engine::LogCapture lookups;  // getStageByID logs every comparison
    for (AreaData* area : areas->getAreas()) {
        for (StageData* stage : area->getStages()) {
            for (const std::string& id : stage->getunlockLevel()) {
                // Each unknown ID gets its own entry, so one stage can be reported several times.
                if (!areas->getStageByID(id)) {
                    report.add(area->getID() + ".plist", stage->getID(),
                               "\"unlockLevel\" names \"" + id + "\", which is no stage");
                }
            }
        }
    }
}

// The game names these areas itself (tutorial area, unlock notices that lead to the review request).
void checkNamedAreas(Report& report) {
    for (const char* id : {"area1", "area2", "area4"}) {
        if (!AreaHolder::getInstance()->getAreaByID(id)) {
            report.add("area_data.plist", id,
                       "the game names this area, but the catalog has none of that ID");
        }
    }
}

void checkMoldNames(Report& report) {
    std::map<int, std::string> byID;
    for (const auto& [key, type] : MoldTypeHolder::getInstance()->getTypes()) {
        if (hasAny(key, ",")) report.add("mold_type.plist", key, "a mold type key may not contain \",\"");
        // emplace() leaves an existing entry alone and returns it, so `other` is the type that had
        // the ID first. If two keys both have ID 3, the later one is reported and the message
        // names the earlier.
        auto [other, fresh] = byID.emplace(type->getID(), key);
        if (!fresh) {
            report.add(
                "mold_type.plist", key,
                "the ID " + std::to_string(type->getID()) + " is also the ID of \"" + other->second + "\"");
        }
    }
}

void checkEnemyNames(Report& report) {
    for (const auto& [name, broken] : enemyKinds()) {
        if (name.empty() || hasAny(name, ",")) {
            report.add("enemyData.plist", name, "an enemy name must not be empty nor contain \",\"");
        }
    }
}

}  // namespace

void checkNames(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    // Lives until the end of the function, so it covers all five checks.
    engine::LogCapture loading;  // content errors of the catalogs are the catalog check's
    checkAreaAndStageNames(report);
    checkStageLinks(report);
    checkNamedAreas(report);
    checkMoldNames(report);
    checkEnemyNames(report);
}

}  // namespace validate
