/*
 * Finds an animation by name and computes a bone's pose at a fractional frame by locating the keys
 * around it and mixing them.
 */
#include "engine/media/ArmatureData.h"

#include <algorithm>

namespace engine {

// Angles are mixed as plain numbers: halfway from 350 to 10 degrees is 180, not 0.
BonePose interpolate(const BonePose& a, const BonePose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    BonePose pose;
    pose.position = Point(mix(a.position.x, b.position.x), mix(a.position.y, b.position.y));
    pose.scaleX = mix(a.scaleX, b.scaleX);
    pose.scaleY = mix(a.scaleY, b.scaleY);
    pose.rotation = mix(a.rotation, b.rotation);
    pose.opacity = mix(a.opacity, b.opacity);
    return pose;
}

const AnimationData* ArmatureData::findAnimation(const std::string& animation) const {
    auto it = animations.find(animation);
    return it == animations.end() ? nullptr : &it->second;
}

BonePose sampleTrack(const std::vector<BoneKey>& keys, float frame) {
    if (keys.empty()) return {};
    // Finds the first key later than the frame, so a frame exactly on a key uses that key.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](float f, const BoneKey& key) { return f < float(key.frame); });
    if (after == keys.begin()) return keys.front().pose;
    if (after == keys.end()) return keys.back().pose;
    const BoneKey& from = *(after - 1);
    if (!from.tween) return from.pose;
    // Keys at 10 and 20 give 0.5 at frame 15.
    float t = (frame - float(from.frame)) / float(after->frame - from.frame);
    return interpolate(from.pose, after->pose, t);
}

}  // namespace engine
