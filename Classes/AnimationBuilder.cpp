/*
 * Composes scale, rotate, move and place actions into ready-made sequences. Random values are
 * drawn while an action is being built, so a repeating action replays the same values on every
 * round.
 */
#include "AnimationBuilder.h"

#include "Vask.h"
#include "engine/actions/Actions.h"

namespace {

engine::ActionInterval* easedIn(engine::ActionInterval* action, float rate) {
    return engine::EaseIn::create(action, rate);
}

engine::ActionInterval* easedOut(engine::ActionInterval* action, float rate) {
    return engine::EaseOut::create(action, rate);
}

engine::FiniteTimeAction* squashAndStretch() {
    return engine::Sequence::create(engine::ScaleTo::create(0.05f, 0.95f, 1.05f),
                                    engine::ScaleTo::create(0.05f, 1.05f, 0.95f),
                                    engine::ScaleTo::create(0.05f, 1.0f, 1.0f));
}

}  // namespace

engine::FiniteTimeAction* AnimationBuilder::touchButton() {
    return squashAndStretch();
}

engine::FiniteTimeAction* AnimationBuilder::shakeTree() {
    return squashAndStretch();
}

// One draw sets all three steps: with t = 2 a round lasts 6 s. The next round starts at -6, so its
// first step covers 12 degrees in the time the others take for 6.
engine::Action* AnimationBuilder::waitTree() {
    float t = vask::rangerand(1.5f, 3.5f);
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(t, 6), engine::RotateTo::create(t, 0), engine::RotateTo::create(t, -6)));
}

// A round lasts 0.54 s: three scale steps of 0.07 s and a rest of 0.33 s at normal size before the
// tall stretch.
engine::Action* AnimationBuilder::moldDance() {
    return engine::RepeatForever::create(engine::Sequence::create(
        easedIn(engine::ScaleTo::create(0.07f, 1.2f, 0.9f), 1.2f),
        easedIn(engine::ScaleTo::create(0.07f, 1.0f, 1.0f), 1.2f), engine::DelayTime::create(0.33f),
        easedIn(engine::ScaleTo::create(0.07f, 0.9f, 1.2f), 1.2f)));
}

engine::Action* AnimationBuilder::waitStartBtn() {
    return engine::RepeatForever::create(
        engine::Sequence::create(easedIn(engine::ScaleTo::create(0.6f, 1.05f, 0.9f), 1.2f),
                                 easedIn(engine::ScaleTo::create(0.6f, 1.0f, 1.0f), 1.2f),
                                 easedOut(engine::ScaleTo::create(0.6f, 0.95f, 1.1f), 1.2f),
                                 easedOut(engine::ScaleTo::create(0.6f, 1.0f, 1.0f), 1.2f)));
}

// The moves are relative and cancel out over 4 s, so the node bobs from wherever it stands;
// stopped midway, it keeps the offset reached.
engine::Action* AnimationBuilder::activeAreaIcon() {
    return engine::RepeatForever::create(
        engine::Sequence::create(easedOut(engine::MoveBy::create(2, engine::Point(0, 5)), 1),
                                 easedIn(engine::MoveBy::create(2, engine::Point(0, -5)), 1)));
}

// For p = (100, 50) and range = 20, x is drawn from 90 to 110 and y, separately, from 40 to 60.
engine::FiniteTimeAction* AnimationBuilder::randPlace(const engine::Point& p, float range) {
    float x = vask::rangerand(p.x - range / 2, p.x + range / 2);
    float y = vask::rangerand(p.y - range / 2, p.y + range / 2);
    return engine::Place::create(engine::Point(x, y));
}

// With scale 0.8 and duration 0.1 the node reaches 0.88 after 0.1 s and rests at 0.8 after 0.2 s.
engine::FiniteTimeAction* AnimationBuilder::pop(float scale, float duration) {
    return engine::Sequence::create(easedOut(engine::ScaleTo::create(duration, scale * 1.1f), 1.5f),
                                    easedIn(engine::ScaleTo::create(duration, scale), 1.5f));
}
