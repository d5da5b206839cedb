/*
 * Runs the play head of one armature and reports frame and movement events along the way. play
 * picks the animation and resets the state, update moves the head in segments that end at the
 * animation's end, and getBonePose samples the tracks at the head, mixed with the poses captured
 * at play. Callbacks can re-enter play or stop, so the generation counter is compared after each
 * one before any more state is touched.
 */
#include "engine/media/ArmatureAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/Armature.h"

namespace engine {
namespace {

constexpr const char* kTag = "armature";
// Frame times within this much of a frame count as reaching it, so 1/60 s steps of a 60 fps
// animation land on whole frames despite rounding.
constexpr double kFrameTolerance = 1e-4;

}  // namespace

bool ArmatureAnimation::play(const std::string& name, int blendFrames, int loop) {
    const AnimationData* animation = owner_.getArmatureData().findAnimation(name);
    if (!animation) {
        logError(kTag, "%s: no animation \"%s\"", owner_.getArmatureData().name.c_str(), name.c_str());
        return false;
    }
    // Must come before current_ and head_ change, as it samples the outgoing animation, including
    // a blend still under way.
    capturePoses();
    current_ = animation;
    loop_ = loop < 0 ? animation->loop : loop != 0;
    blendFrames_ = blendFrames < 0 ? animation->blendFrames : blendFrames;
    head_ = 0;
    framesSincePlay_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    ++generation_;
    // Looks up the animation by the current movement name, so current_ must already be set.
    owner_.prepareParts();
    return true;
}

// The animation and the head stay as they are, so the armature keeps showing the pose it stopped
// at.
void ArmatureAnimation::stop() {
    playing_ = false;
    ++generation_;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

void ArmatureAnimation::capturePoses() {
    size_t count = owner_.getArmatureData().bones.size();
    blendFrom_.assign(count, BonePose());
    blendFromShown_.assign(count, false);
    if (!current_) return;
    for (size_t i = 0; i < count; ++i) {
        BonePose pose;
        blendFromShown_[i] = getBonePose(i, pose);
        blendFrom_[i] = pose;
    }
}

bool ArmatureAnimation::getBonePose(size_t boneIndex, BonePose& pose) const {
    const std::vector<BoneData>& bones = owner_.getArmatureData().bones;
    if (!current_ || boneIndex >= bones.size()) return false;
    auto track = current_->tracks.find(bones[boneIndex].name);
    if (track == current_->tracks.end()) return false;
    pose = sampleTrack(track->second, static_cast<float>(head_));
    // With 10 blend frames and 3 played, the pose is 30% of the way to the new one. Zero blend
    // frames never pass the first test, which also prevents a division by zero. A bone that was
    // hidden before takes its new pose at once.
    if (framesSincePlay_ < blendFrames_ && boneIndex < blendFrom_.size() && blendFromShown_[boneIndex]) {
        pose = interpolate(blendFrom_[boneIndex], pose, static_cast<float>(framesSincePlay_ / blendFrames_));
    }
    return true;
}

// Leaving the running scene ends the play only if the owner was in it when the update began.
bool ArmatureAnimation::stillCurrent(uint64_t generation, bool wasRunning) const {
    return generation == generation_ && playing_ && (!wasRunning || owner_.isRunning());
}

bool ArmatureAnimation::fireEventsUpTo(double frame, uint64_t generation, bool wasRunning) {
    while (nextEvent_ < current_->events.size() &&
           current_->events[nextEvent_].frame <= frame + kFrameTolerance) {
        // The index moves on before the callback, so a play inside it can reset the index to 0
        // without that being undone.
        const FrameEventData& data = current_->events[nextEvent_++];
        if (!frameEventCallback_) continue;
        FrameEvent event{&owner_, current_->name, data.name, data.bone, data.frame};
        // A copy: the callback may replace itself.
        FrameEventCallback callback = frameEventCallback_;
        callback(event);
        if (!stillCurrent(generation, wasRunning)) return false;
    }
    return true;
}

bool ArmatureAnimation::fireMovement(MovementEventType type, uint64_t generation, bool wasRunning) {
    if (movementEventCallback_) {
        MovementEventCallback callback = movementEventCallback_;
        callback(&owner_, type, current_->name);
    }
    return stillCurrent(generation, wasRunning);
}

void ArmatureAnimation::update(float dt) {
    if (!playing_ || paused_ || !current_) return;
    const uint64_t generation = generation_;
    const bool wasRunning = owner_.isRunning();
    const double length = current_->length;
    const double advance = static_cast<double>(dt) * current_->fps * speedScale_;
    framesSincePlay_ += advance;
    double target = head_ + advance;
    // Each pass covers one round at most: at length 60, head 50 and an advance of 25, it runs to
    // 60, reports the loop, then runs from 0 to 15.
    while (true) {
        double segmentEnd = std::min(target, length);
        if (!fireEventsUpTo(segmentEnd, generation, wasRunning)) return;
        // Set after the events, so a head reset by play in a callback is not overwritten.
        head_ = segmentEnd;
        if (target < length - kFrameTolerance) break;
        if (!loop_) {
            head_ = length;
            // The end state is in place before the callback, which may therefore start another
            // animation.
            playing_ = false;
            complete_ = true;
            fireMovement(MovementEventType::Complete, generation, wasRunning);
            return;
        }
        if (!fireMovement(MovementEventType::LoopComplete, generation, wasRunning)) return;
        // The tolerance can end a round just short of its length; the clamp keeps that from giving
        // a negative target.
        target = std::max(0.0, target - length);
        head_ = 0;
        nextEvent_ = 0;
    }
}

}  // namespace engine
