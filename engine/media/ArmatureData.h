#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/BlendMode.h"

namespace engine {

// What a part looks like at one moment. Position in points from the armature's anchor point, y up;
// rotation in degrees clockwise; opacity 0..255.
struct BonePose {
    Point position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    float opacity = 255;
};

// The pose a fraction t (0..1) of the way from a to b, every value in a straight line.
BonePose interpolate(const BonePose& a, const BonePose& b, float t);

// One keyframe of a part's track. With `tween` the pose moves linearly to the next key; without it
// the pose holds until the next key.
struct BoneKey {
    int frame = 0;
    BonePose pose;
    bool tween = true;
};

// A part of the armature: a sprite frame from the sprite-frame cache, drawn in the order of the
// armature's bone list.
struct BoneData {
    std::string name;
    std::string frameName;
    BlendMode blend = BlendMode::Alpha;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    std::string bone;  // may be empty
};

// A named animation: `length` frames at `fps` frames per second; keys per bone (sorted by frame);
// frame events sorted by frame (ties keep the file's order). Bones without a track are hidden while
// the animation plays.
struct AnimationData {
    std::string name;
    int length = 1;
    float fps = 60;
    bool loop = false;
    int blendFrames = 0;  // frames to cross-fade from the previous pose when played
    std::map<std::string, std::vector<BoneKey>> tracks;
    std::vector<FrameEventData> events;

    float durationSeconds() const { return length / fps; }
};

struct ArmatureData {
    std::string name;
    Size size;  // the armature's content size, points
    std::vector<BoneData> bones;
    std::map<std::string, AnimationData> animations;

    const AnimationData* findAnimation(const std::string& animation) const;
};

// The pose of a track at a frame time (frames, fractional); the first key before it, the last after.
BonePose sampleTrack(const std::vector<BoneKey>& keys, float frame);

}  // namespace engine
