/*
 * Turns an armature export in JSON into ArmatureData and refuses the whole text if a field is
 * missing or out of range. The reader goes down from armatures to bones, animations, tracks and
 * keys, passing along a path that names the place in the file for error messages. One JsonFields
 * object carries the error state through all levels, so loops and later checks test it before
 * going on. Bones must be read before animations, because tracks and events refer to them by name.
 */
#include "engine/media/ArmatureFileReader.h"

#include <algorithm>
#include <set>

#include "engine/media/detail/JsonFields.h"

namespace engine {
namespace {

using Need = JsonFields::Need;
using rapidjson::Value;

// Upper limit for an animation's length and its blend frames; key and event frames are bounded by
// the length instead.
constexpr int kMaxFrames = 100000;

class ArmatureReader {
public:
    // May leave partly read armatures in the output when it fails; readArmatureText clears them.
    bool read(const std::string& text, std::vector<ArmatureData>& out) {
        rapidjson::Document document;
        if (!in_.parse(text, document)) return false;
        std::string format;
        in_.string(document, "", "format", format, Need::Required);
        if (in_.ok() && format != "zorvel-armature") return in_.fail("format", "must be \"zorvel-armature\"");
        int version = 0;
        in_.integer(document, "", "version", version, 1, 1, Need::Required);
        const Value* armatures = in_.array(document, "", "armatures", Need::Required);
        std::set<std::string> names;
        // The pointer is tested as well as the error state, since a missing array gives nothing to
        // walk.
        for (size_t i = 0; armatures && in_.ok() && i < armatures->Size(); ++i) {
            std::string path = JsonFields::index("armatures", i);
            ArmatureData armature = readArmature((*armatures)[i], path);
            // Names must be unique within a file because the manager stores armatures by name. The
            // error state is tested first, so a name that could not be read is not reported as a
            // duplicate.
            if (in_.ok() && !names.insert(armature.name).second) in_.fail(path + ".name", "appears twice");
            out.push_back(std::move(armature));
        }
        return in_.ok();
    }

    const std::string& error() const { return in_.error(); }

private:
    ArmatureData readArmature(const Value& value, const std::string& path) {
        ArmatureData armature;
        if (!value.IsObject()) {
            in_.fail(path, "must be an object");
            return armature;
        }
        in_.string(value, path, "name", armature.name, Need::Required);
        in_.size(value, path, "size", armature.size);
        // Fills the bone list that the animations below are checked against.
        readBones(value, path, armature);
        const Value* animations = in_.array(value, path, "animations", Need::Required);
        for (size_t i = 0; animations && in_.ok() && i < animations->Size(); ++i) {
            std::string animationPath = JsonFields::index(JsonFields::join(path, "animations"), i);
            AnimationData animation = readAnimation((*animations)[i], animationPath, armature);
            if (in_.ok() && armature.animations.count(animation.name)) {
                in_.fail(animationPath + ".name", "appears twice");
            }
            // The map entry builds its key before its value, so the name is copied before the move
            // takes the animation's contents.
            armature.animations.emplace(animation.name, std::move(animation));
        }
        return armature;
    }

    void readBones(const Value& value, const std::string& path, ArmatureData& armature) {
        const Value* bones = in_.array(value, path, "bones", Need::Required);
        std::set<std::string> names;
        for (size_t i = 0; bones && in_.ok() && i < bones->Size(); ++i) {
            std::string bonePath = JsonFields::index(JsonFields::join(path, "bones"), i);
            const Value& entry = (*bones)[i];
            if (!entry.IsObject()) {
                in_.fail(bonePath, "must be an object");
                return;
            }
            BoneData bone;
            in_.string(entry, bonePath, "name", bone.name, Need::Required);
            in_.string(entry, bonePath, "frame", bone.frameName, Need::Required);
            // Stays in force when the field is absent, which makes blending optional per bone.
            std::string blend = "alpha";
            in_.string(entry, bonePath, "blend", blend);
            if (in_.ok() && blend != "alpha" && blend != "additive") {
                in_.fail(bonePath + ".blend", "must be \"alpha\" or \"additive\"");
            }
            bone.blend = blend == "additive" ? BlendMode::Additive : BlendMode::Alpha;
            // Tracks find their bone by name alone, so two bones with one name could not be told
            // apart.
            if (in_.ok() && !names.insert(bone.name).second) in_.fail(bonePath + ".name", "appears twice");
            armature.bones.push_back(std::move(bone));
        }
    }

    AnimationData readAnimation(const Value& value, const std::string& path, const ArmatureData& armature) {
        AnimationData animation;
        if (!value.IsObject()) {
            in_.fail(path, "must be an object");
            return animation;
        }
        in_.string(value, path, "name", animation.name, Need::Required);
        // Read before the tracks and events, which use the length as the upper bound for their
        // frames.
        in_.integer(value, path, "length", animation.length, 1, kMaxFrames, Need::Required);
        in_.number(value, path, "fps", animation.fps);
        // Written as a negation so that NaN is refused too; durationSeconds divides by this value.
        if (in_.ok() && !(animation.fps > 0)) in_.fail(path + ".fps", "must be positive");
        in_.boolean(value, path, "loop", animation.loop);
        in_.integer(value, path, "blendFrames", animation.blendFrames, 0, kMaxFrames);
        readTracks(value, path, armature, animation);
        readEvents(value, path, armature, animation);
        return animation;
    }

    void readTracks(const Value& value, const std::string& path, const ArmatureData& armature,
                    AnimationData& animation) {
        // The object is required but may be empty; a bone it leaves out is hidden during this
        // animation.
        const Value* tracks = in_.object(value, path, "tracks", Need::Required);
        if (!tracks) return;
        for (auto it = tracks->MemberBegin(); in_.ok() && it != tracks->MemberEnd(); ++it) {
            // Built with the explicit length, so a name containing a NUL character is compared
            // whole.
            std::string bone(it->name.GetString(), it->name.GetStringLength());
            std::string trackPath = JsonFields::join(JsonFields::join(path, "tracks"), bone.c_str());
            if (!hasBone(armature, bone)) {
                in_.fail(trackPath, "names no bone of the armature");
                return;
            }
            // An empty track would show its bone in the default pose, since sampleTrack falls back
            // to that when it has no keys.
            if (!it->value.IsArray() || it->value.Empty()) {
                in_.fail(trackPath, "must be a non-empty array of keys");
                return;
            }
            animation.tracks[bone] = readKeys(it->value, trackPath, animation.length);
        }
    }

    // Each key starts from the previous key's pose, so a key names only what changes.
    std::vector<BoneKey> readKeys(const Value& keys, const std::string& path, int length) {
        std::vector<BoneKey> result;
        // The first key inherits from this default: position 0, scale 1, rotation 0, opacity 255
        // and tweening on.
        BoneKey previous;
        for (size_t i = 0; in_.ok() && i < keys.Size(); ++i) {
            std::string keyPath = JsonFields::index(path, i);
            const Value& entry = keys[i];
            if (!entry.IsObject()) {
                in_.fail(keyPath, "must be an object");
                break;
            }
            // If frame 0 sets x 5 and y 3 and frame 10 sets only x 8, the second key is at 8, 3.
            // The frame itself is required, so it is not inherited.
            BoneKey key = previous;
            in_.integer(entry, keyPath, "frame", key.frame, 0, length, Need::Required);
            // Strictly rising frames give sampleTrack the sorted keys its binary search relies on.
            // The first key is exempt, as the default it would be compared with is already at
            // frame 0.
            if (in_.ok() && i > 0 && key.frame <= previous.frame) {
                in_.fail(keyPath + ".frame", "must come after the previous key's frame");
            }
            readPose(entry, keyPath, key.pose);
            // Inherited like the pose: once a key turns tweening off, later keys hold as well
            // until one turns it on.
            in_.boolean(entry, keyPath, "tween", key.tween);
            result.push_back(key);
            previous = key;
        }
        return result;
    }

    void readPose(const Value& entry, const std::string& path, BonePose& pose) {
        in_.number(entry, path, "x", pose.position.x);
        in_.number(entry, path, "y", pose.position.y);
        float scale = 0;
        // The member test keeps a key without this field from replacing its inherited scales with
        // the local 0.
        if (entry.HasMember("scale") && in_.number(entry, path, "scale", scale))
            pose.scaleX = pose.scaleY = scale;
        // Read after the common scale so that a single axis can override it: scale 2 with scaleY 3
        // gives 2 and 3.
        in_.number(entry, path, "scaleX", pose.scaleX);
        in_.number(entry, path, "scaleY", pose.scaleY);
        in_.number(entry, path, "rotation", pose.rotation);
        in_.number(entry, path, "opacity", pose.opacity);
        if (in_.ok() && (pose.opacity < 0 || pose.opacity > 255))
            in_.fail(path + ".opacity", "must be 0 to 255");
    }

    void readEvents(const Value& value, const std::string& path, const ArmatureData& armature,
                    AnimationData& animation) {
        // Events are optional, unlike bones and tracks; without them the loop is skipped and the
        // sort has nothing to do.
        const Value* events = in_.array(value, path, "events");
        for (size_t i = 0; events && in_.ok() && i < events->Size(); ++i) {
            std::string eventPath = JsonFields::index(JsonFields::join(path, "events"), i);
            const Value& entry = (*events)[i];
            if (!entry.IsObject()) {
                in_.fail(eventPath, "must be an object");
                return;
            }
            FrameEventData event;
            // The length itself is allowed, so an event can sit on the very end of a round.
            in_.integer(entry, eventPath, "frame", event.frame, 0, animation.length, Need::Required);
            in_.string(entry, eventPath, "name", event.name, Need::Required);
            in_.string(entry, eventPath, "bone", event.bone);
            // An empty bone name means the event belongs to no bone and is accepted.
            if (in_.ok() && !event.bone.empty() && !hasBone(armature, event.bone)) {
                in_.fail(eventPath + ".bone", "names no bone of the armature");
            }
            animation.events.push_back(std::move(event));
        }
        // The player walks the events with a single index and stops at the first one that is not
        // yet due, so an unsorted list would hold back earlier events. For events at frames 10, 5,
        // 10 the result is 5, then the two at 10 in file order.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }

    static bool hasBone(const ArmatureData& armature, const std::string& name) {
        return std::any_of(armature.bones.begin(), armature.bones.end(),
                           [&](const BoneData& bone) { return bone.name == name; });
    }

    JsonFields in_;
};

}  // namespace

// The output is emptied first and again on failure, so the caller gets all armatures or none. The
// error text is written only on failure.
bool readArmatureText(const std::string& text, std::vector<ArmatureData>& out, std::string& error) {
    out.clear();
    ArmatureReader reader;
    if (reader.read(text, out)) return true;
    out.clear();
    error = reader.error();
    return false;
}

}  // namespace engine
