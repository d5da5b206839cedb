/*
 * Checks the armature export, the title's tree layout and the particle lists against what the game
 * needs from them. Each file is read by the engine's own reader; then names, tags, event order and
 * pictures are compared with the manifest. Armature and layout take their pictures from the
 * sprite-frame cache, so an AtlasSet is built for each resolution before they are looked at.
 * Particle textures are loose files and are sought on disk instead.
 */
#include <algorithm>

#include "AtlasSet.h"
#include "Checks.h"
#include "LogFaults.h"
#include "Manifest.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/media/ArmatureFileReader.h"
#include "engine/media/ParticleConfig.h"
#include "engine/media/UILayout.h"

namespace validate {
namespace {

// Gives the first armature of the wanted name, or null. The pointer leads into the vector, which
// must outlive it and stay unchanged.
const engine::ArmatureData* findArmature(const std::vector<engine::ArmatureData>& armatures) {
    for (const engine::ArmatureData& armature : armatures) {
        if (armature.name == manifest::kArmatureName) return &armature;
    }
    return nullptr;
}

// The frame events of the animation appear in the order the game waits for them.
bool hasEventsInOrder(const engine::AnimationData& animation, const std::vector<std::string>& events) {
    auto next = animation.events.begin();
    for (const std::string& wanted : events) {
        // The search goes on from where the last match ended, so other events may lie between: for
        // "a" then "b", the list a, x, b passes and b, a fails.
        next = std::find_if(next, animation.events.end(),
                            [&](const engine::FrameEventData& event) { return event.name == wanted; });
        if (next == animation.events.end()) return false;
        // Steps past the match, so a name wanted twice needs two events. An empty list of wanted
        // events passes.
        ++next;
    }
    return true;
}

// The armature takes its pictures from frames already loaded, so each animation's parts must be in
// the atlas loaded where it plays.
void checkAnimationFrames(const ContentFolder& folder, const engine::ArmatureData& armature,
                          const manifest::Animation& wanted, const std::string& file, Report& report) {
    // The result is used without a null test below, so the caller must have made sure that the
    // animation exists.
    const engine::AnimationData* animation = armature.findAnimation(wanted.name);
    for (const Resolution& resolution : resolutions()) {
        AtlasSet set(folder, {wanted.atlas}, resolution, report);
        for (const engine::BoneData& bone : armature.bones) {
            // A bone without a track in this animation is skipped, since its picture need not be
            // in the atlas for this one.
            if (!animation->tracks.count(bone.name) || set.has(bone.frameName)) continue;
            report.add(file, wanted.name + "." + bone.name,
                       "frame \"" + bone.frameName + "\" is not in " + resolution.folder + "/" +
                           wanted.atlas + ".plist");
        }
    }
}

void checkArmature(const ContentFolder& folder, Report& report) {
    const std::string file = manifest::kArmatureFile;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (text.empty()) {
        report.add(file, "-", "missing or empty");
        return;
    }
    std::vector<engine::ArmatureData> armatures;
    std::string error;
    if (!engine::readArmatureText(text, armatures, error)) {
        report.add(file, "-", "cannot be read: " + error);
        return;
    }
    const engine::ArmatureData* armature = findArmature(armatures);
    if (!armature) {
        report.add(file, manifest::kArmatureName, "no armature of that name");
        return;
    }
    for (const manifest::Animation& wanted : manifest::animations()) {
        const engine::AnimationData* animation = armature->findAnimation(wanted.name);
        if (!animation) {
            report.add(file, wanted.name, "no animation of that name");
            // One missing animation does not keep the others from being checked.
            continue;
        }
        if (!hasEventsInOrder(*animation, wanted.events)) {
            std::string events;
            // Joins the names for the message, as in "a then b".
            for (const std::string& event : wanted.events) events += (events.empty() ? "" : " then ") + event;
            report.add(file, wanted.name, "the frame events " + events + " are missing or out of order");
        }
        checkAnimationFrames(folder, *armature, wanted, file, report);
    }
}

// Counts direct children alone; a tagged node deeper in the tree does not count.
int countTagged(const engine::Node* root, int tag) {
    const auto& children = root->getChildren();
    return int(
        std::count_if(children.begin(), children.end(), [&](engine::Node* n) { return n->getTag() == tag; }));
}

// The title builds its tree from the layout with the title's atlases loaded: one child tagged 1 (the
// tree), dancers tagged 100, one of them named "elder".
void checkLayout(const ContentFolder& folder, Report& report) {
    const std::string file = manifest::kLayoutFile;
    for (const Resolution& resolution : resolutions()) {
        // The set is not asked anything here; building it fills the sprite-frame cache that the
        // layout takes its pictures from, so it must come before create().
        AtlasSet set(folder, manifest::screen("title").atlases, resolution, report);
        LogFaults faults(report, file, {"layout"});
        engine::RefPtr<engine::UILayout> layout(engine::UILayout::create(file));
        // Files the reader's messages now, ahead of the faults found below.
        faults.flush();
        // A layout that cannot be created ends the check, so the remaining resolution is not
        // tried.
        if (!layout) return;
        if (countTagged(layout.get(), 1) != 1)
            report.add(file, "root.children", "needs exactly one child tagged 1");
        if (countTagged(layout.get(), 100) == 0)
            report.add(file, "root.children", "needs children tagged 100");
        engine::Node* elder = layout->getChildByName("elder");
        // The name alone is not enough: the elder must also carry the dancers' tag.
        if (!elder || elder->getTag() != 100) {
            report.add(file, "root.children", "needs a child named \"elder\" tagged 100");
        }
    }
}

void checkParticles(const ContentFolder& folder, Report& report) {
    for (const std::string& file : manifest::particleFiles()) {
        // Declared outside the block because the map is needed after the capture of the reading
        // has ended.
        engine::PropertyMap map;
        {
            LogFaults faults(report, file, {"particle"});
            engine::PlistReadResult read = engine::readPlistFile(file, engine::PlistRoot::Map);
            if (!read.ok()) {
                report.add(file, "-", "cannot be read: " + read.error);
                // An unreadable list is left here, so readParticleConfig() is not run on an empty
                // map, which would add further faults.
                continue;
            }
            map = read.value.asMap();
        }
        LogFaults faults(report, file, {"particle"});
        engine::ParticleConfig config = engine::readParticleConfig(map, file);
        faults.flush();
        if (config.textureFileName.empty() && config.textureImageData.empty()) {
            report.add(file, "textureFileName", "names no texture and embeds none");
            continue;
        }
        // A picture embedded in the list needs no file, even if a file name is given too.
        if (!config.textureImageData.empty()) continue;
        for (const Resolution& resolution : resolutions()) {
            // The texture must lie in both resolution folders; asking the disk for each keeps the
            // search paths from hiding a gap.
            if (!folder.has(resolution.folder + "/" + config.textureFileName)) {
                report.add(file, "textureFileName",
                           resolution.folder + "/" + config.textureFileName + " is missing");
            }
        }
    }
}

}  // namespace

void checkEffects(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    checkArmature(folder, report);
    checkLayout(folder, report);
    // The checks above leave the engine at the last resolution they loaded, so the first one is
    // set again for the particle lists.
    folder.use(resolutions().front());
    checkParticles(folder, report);
}

}  // namespace validate
