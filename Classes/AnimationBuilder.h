#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Geometry.h"

// The game's stock animations, so that every screen moves the same way. Each call returns a new
// autoreleased action; durations in seconds, scales per axis.
class AnimationBuilder {
public:
    // The press feedback of buttons and counters: a squash and stretch of 0.15 s back to (1, 1).
    static engine::FiniteTimeAction* touchButton();
    // The tree's reaction to a tap: the same three steps as touchButton().
    static engine::FiniteTimeAction* shakeTree();
    // The tree's idle sway between 6 and -6 degrees, at a pace drawn once from [1.5, 3.5) s; forever.
    static engine::Action* waitTree();
    static engine::Action* moldDance();
    static engine::Action* waitStartBtn();
    // A slow bob of 5 points up and down, forever.
    static engine::Action* activeAreaIcon();
    // An instant placement at a random point of the square of side `range` centred on `p`.
    static engine::FiniteTimeAction* randPlace(const engine::Point& p, float range);
    // Overshoot to scale x 1.1, then settle at `scale`; `duration` per step.
    static engine::FiniteTimeAction* pop(float scale, float duration);
};
