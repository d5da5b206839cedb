/*
 * Checks the rules a stage must meet, going from areas to their stages and from a stage's catalog
 * entry to its scene file. checkStage() tests the star conditions first, as they need no scene,
 * then loads the scene and passes it to the checks of bodies, robots, edges and frames. A scene
 * that fails to load ends the checks of that stage alone, with the fault already reported by
 * StageScene. Positions are in metres of the physics world.
 */
#include <algorithm>
#include <cstdio>

#include "AreaHolder.h"
#include "AtlasSet.h"
#include "CatalogFiles.h"
#include "Checks.h"
#include "Manifest.h"
#include "StageScene.h"
#include "engine/core/LogCapture.h"

namespace validate {
namespace {

constexpr float kTolerance = 0.01f;  // one point

// The text is rounded but the comparisons are not: a robot at 0.996 is reported as starting at
// "1.00 m".
std::string metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m", value);
    return text;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Area "area1" and stage name "1" give "area1-1.json".
std::string stageFile(const StageData* stage) {
    return stage->getArea()->getID() + "-" + stage->getName() + ".json";
}

void checkConditions(const StageData* stage, const std::string& areaFile, Report& report) {
    std::string id = stage->getID();
    // Without conditions the tests below have nothing to judge, so this fault stands alone.
    if (stage->getConditionNum() == 0) {
        report.add(areaFile, id, "no star condition: the stage can give no star");
        return;
    }
    // Too many conditions don't end the check; the test of the first star still runs and can add
    // its own fault.
    if (stage->getConditionNum() > manifest::kMaxConditions) {
        report.add(areaFile, id,
                   std::to_string(stage->getConditionNum()) + " star conditions; at most " +
                       std::to_string(manifest::kMaxConditions));
    }
    // Asks how many stars a clear with kAnyClear uses would earn, instead of looking at the first
    // condition itself.
    if (stage->getStarByUseNum(manifest::kAnyClear) < 1) {
        report.add(areaFile, id, "the first star condition must be 9999 (any clear earns the first star)");
    }
}

// Every robot is a visible sprite of a known kind that the stage loads, starts above the knock-out
// height and, resting on the spike bar, sinks below it (or the destruction never ends).
void checkRobots(const StageScene& scene, const StageData* stage, const std::string& where,
                 const std::map<std::string, int>& kinds, Report& report) {
    b2AABB bar;
    // The box is filled only when spikeBar() returns true, so hasBar must guard each use of it.
    bool hasBar = scene.spikeBar(bar);
    int robots = 0;
    for (const StageBody& body : scene.bodies()) {
        if (body.type != "enemy") continue;
        ++robots;
        if (body.imageType != "sprite") report.add(where, body.label, "a robot must be a \"sprite\" body");
        // An unknown kind is reported once, as unknown; the else keeps it from being reported
        // again as not loaded.
        if (!kinds.count(body.enemyName)) {
            report.add(where, body.label,
                       "\"enemyName\" \"" + body.enemyName + "\" is not in enemyData.plist");
        } else if (!contains(stage->getEnemies(), body.enemyName)) {
            report.add(where, body.label,
                       "\"enemyName\" \"" + body.enemyName + "\" is not in the stage's \"enemies\" list of " +
                           stage->getArea()->getID() + ".plist, so its atlas is not loaded");
        }
        // The height that counts is that of the body's origin, not of its lowest point, and a
        // start exactly at the knock-out height is a fault.
        float y = body.body->GetPosition().y;
        if (y <= manifest::kKnockOutHeight) {
            report.add(where, body.label,
                       "starts at y " + metres(y) + ", not above the knock-out height 1 m");
        }
        // Sets the bottom of the robot's box on top of the bar, in its starting rotation, and
        // keeps the distance from there up to the origin. With the bar's top at 0.3 and y at 2.0,
        // a box bottom at 1.6 gives 0.3 + 0.4 = 0.7 and passes, while one at 1.2 gives 1.1 and is
        // reported.
        float resting = hasBar ? bar.upperBound.y + (y - body.box.lowerBound.y) : 0;
        if (hasBar && resting >= manifest::kKnockOutHeight) {
            report.add(where, body.label,
                       "resting on the spike bar it would stand at y " + metres(resting) +
                           ", not below the knock-out height 1 m");
        }
    }
    // Robots with faults are counted too, so this appears only when the file has no "enemy" body
    // at all.
    if (robots == 0) report.add(where, "-", "no body of the type \"enemy\": the stage has no robot");
}

void checkBodies(const StageScene& scene, const std::string& where, Report& report) {
    // A new type has to be added both here and to the text of the fault below.
    static const std::vector<std::string> types{"enemy", "wall", "gimic", "deadline"};
    for (const StageBody& body : scene.bodies()) {
        if (!contains(types, body.type)) {
            report.add(where, body.label,
                       "\"type\" \"" + body.type + "\" is none of enemy, wall, gimic, deadline");
        }
        // A body without the property reads as scale 0 and fails here. Written as "not above 0",
        // the test also catches NaN.
        if (body.imageType == "sprite" && !(body.imageScale > 0)) {
            report.add(where, body.label, "a sprite body needs \"imageScale\" > 0, or it is invisible");
        }
        // Bodies with another image type, or none, may go without a picture name.
        if ((body.imageType == "sprite" || body.imageType == "fill") && body.imageName.empty()) {
            report.add(where, body.label, "an \"" + body.imageType + "\" body needs \"imageName\"");
        }
    }
}

// The bar must catch whatever falls off anywhere across the play width, and walls on both sides
// must reach down to it so nothing slips out past its ends.
void checkEdges(const StageScene& scene, const std::string& where, Report& report) {
    b2AABB bar;
    if (!scene.spikeBar(bar)) return;  // the body-shape check reports a missing "toge"
    // A left end at 0.005 passes and one at 0.02 is reported; the right end gets the same margin.
    if (bar.lowerBound.x > kTolerance || bar.upperBound.x < manifest::kPlayWidth - kTolerance) {
        report.add(where, "toge",
                   "the spike bar spans x " + metres(bar.lowerBound.x) + " .. " + metres(bar.upperBound.x) +
                       ", not the full play width 0 .. 3.20 m");
    }
    bool left = false;
    bool right = false;
    for (const StageBody& body : scene.bodies()) {
        // A wall counts when the bottom of its box is at most one point above the bar's top. The
        // test looks at boxes and not at exact shapes.
        if (body.type != "wall" || body.box.lowerBound.y > bar.upperBound.y + kTolerance) continue;
        // The box must touch the edge and also reach into the play area, so -0.2 .. 0.1 closes the
        // left side but -0.5 .. -0.2, wholly outside, does not. One wall may close both sides.
        left |= body.box.lowerBound.x <= kTolerance && body.box.upperBound.x > 0;
        right |= body.box.upperBound.x >= manifest::kPlayWidth - kTolerance &&
                 body.box.lowerBound.x < manifest::kPlayWidth;
    }
    if (!left) report.add(where, "-", "no wall on the left edge reaching down to the spike bar");
    if (!right) report.add(where, "-", "no wall on the right edge reaching down to the spike bar");
}

// Frames are looked up where the stage screen finds them: its atlases and its robots' atlases; a
// robot's picture goes into its kind's batch, so it must come from that kind's atlas.
void checkFrames(const ContentFolder& folder, const StageScene& scene, const StageData* stage,
                 const std::string& where, Report& report) {
    // A copy, so adding the robots' atlases leaves the manifest's own list as it is.
    std::vector<std::string> atlases = manifest::screen("stage").atlases;
    for (const std::string& enemy : stage->getEnemies()) atlases.push_back(enemy);
    for (const Resolution& resolution : resolutions()) {
        // Each resolution has its own set, and its folder ends the fault text, so a frame missing
        // from both gives two faults.
        AtlasSet set(folder, atlases, resolution, report);
        for (const StageBody& body : scene.bodies()) {
            // checkBodies() has already reported a picture name that is needed but empty.
            // "mold.png" is exempt from the lookup by its name.
            if (body.imageName.empty() || body.imageName == "mold.png") continue;
            if (body.imageType != "sprite" && body.imageType != "fill") continue;
            if (!set.has(body.imageName)) {
                report.add(where, body.label,
                           "frame \"" + body.imageName + "\" is in no atlas the stage loads (" +
                               resolution.folder + ")");
            } else if (body.type == "enemy" && body.imageType == "sprite" && !body.enemyName.empty() &&
                       !set.drawsFrom(body.imageName, body.enemyName + ".png")) {
                report.add(where, body.label,
                           "frame \"" + body.imageName + "\" is not in the atlas " + body.enemyName +
                               ".plist, which the robot's batch draws (" + resolution.folder + ")");
            }
        }
    }
}

void checkStage(const ContentFolder& folder, const StageData* stage, const std::map<std::string, int>& kinds,
                Report& report) {
    std::string areaFile = stage->getArea()->getID() + ".plist";
    checkConditions(stage, areaFile, report);
    std::string file = stageFile(stage);
    // The scene owns the physics world, so the body pointers it hands out are valid only until
    // this function returns.
    StageScene scene(file, report);
    if (!scene.loaded()) return;
    std::string where = "stages/" + file;
    checkBodies(scene, where, report);
    checkRobots(scene, stage, where, kinds, report);
    checkEdges(scene, where, report);
    checkFrames(folder, scene, stage, where, report);
}

}  // namespace

void checkStages(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    // This capture lasts until the function returns, so it is also in force while the stage files
    // load.
    engine::LogCapture loading;  // content errors of the catalogs are the catalog check's
    // Read once here and passed down, so the stages share one table of kinds.
    std::map<std::string, int> kinds = enemyKinds();
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        std::vector<StageData*> stages = area->getStages();
        // Too many stages is one fault for the area; those beyond the limit are still checked
        // below.
        if (stages.size() > size_t(manifest::kMaxStagesPerArea)) {
            report.add(area->getID() + ".plist", "levels",
                       std::to_string(stages.size()) + " stages; the stage select grid holds at most " +
                           std::to_string(manifest::kMaxStagesPerArea));
        }
        for (StageData* stage : stages) checkStage(folder, stage, kinds, report);
    }
}

}  // namespace validate
