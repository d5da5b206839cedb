#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/ArmatureData.h"

namespace engine {

class Armature;

struct FrameEvent {
    Armature* armature = nullptr;
    std::string animation;
    std::string name;
    std::string bone;  // empty when the event belongs to no bone
    int frame = 0;
};

enum class MovementEventType {
    Complete,      // a non-looping animation reached its last frame
    LoopComplete,  // a looping animation finished one round and starts the next
};

using FrameEventCallback = std::function<void(const FrameEvent& event)>;
using MovementEventCallback =
    std::function<void(Armature* armature, MovementEventType type, const std::string& animation)>;

// Plays an armature's animations. The play head advances by dt * fps * speed frames per update;
// every frame event whose frame the head reaches fires exactly once per round, in frame order, also
// when one long update passes several of them (or several rounds of a loop). An event at frame 0
// fires on the first update after `play`; an event at the last frame fires before the movement
// event of that round.
//
// Callbacks may stop or replace the animation, change their own callbacks, and remove or destroy
// the armature or its parent: the armature is kept alive until the update returns, and nothing more
// fires for an animation that a callback stopped, replaced or took out of the running scene.
class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& owner) : owner_(owner) {}
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts `name` from frame 0. blendFrames < 0 and loop < 0 take the file's settings (loop 0: play
    // once, 1: loop). False with a log line when the armature has no such animation.
    bool play(const std::string& name, int blendFrames = -1, int loop = -1);
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // A non-looping animation played to its end (it keeps showing its last frame).
    bool isComplete() const { return complete_; }
    const std::string& getCurrentMovementID() const;
    // The play head in frames (fractional), 0 .. the animation's length.
    float getCurrentFrame() const { return static_cast<float>(head_); }
    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }

    void setFrameEventCallFunc(FrameEventCallback callback) { frameEventCallback_ = std::move(callback); }
    void setMovementEventCallFunc(MovementEventCallback callback) {
        movementEventCallback_ = std::move(callback);
    }

    // Where a bone stands now; false when the current animation does not show it.
    bool getBonePose(size_t boneIndex, BonePose& pose) const;

private:
    friend class Armature;

    // Advances by dt seconds; the owner keeps itself alive around it.
    void update(float dt);
    // Fires the events up to `frame`; false when a callback ended this play.
    bool fireEventsUpTo(double frame, uint64_t generation, bool wasRunning);
    bool fireMovement(MovementEventType type, uint64_t generation, bool wasRunning);
    bool stillCurrent(uint64_t generation, bool wasRunning) const;
    void capturePoses();

    Armature& owner_;
    const AnimationData* current_ = nullptr;  // owned by the armature's data
    double head_ = 0;
    double framesSincePlay_ = 0;
    size_t nextEvent_ = 0;
    bool loop_ = false;
    int blendFrames_ = 0;
    std::vector<BonePose> blendFrom_;
    std::vector<bool> blendFromShown_;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    float speedScale_ = 1;
    uint64_t generation_ = 0;  // changes on every play and stop
    FrameEventCallback frameEventCallback_;
    MovementEventCallback movementEventCallback_;
};

}  // namespace engine
