#pragma once
#include <functional>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Geometry.h"

namespace engine {

// An action that takes no time: it acts in the frame it is stepped (or, inside a composite, the
// moment the composite's time reaches it) and is then done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

// Puts the target at a position (points, in its parent's space).
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    Place* clone() const override;
    void update(float t) override;

private:
    explicit Place(const Point& position) : position_(position) {}
    Point position_;
};

// Removes the target from its parent with clean-up, which stops this action and every other one of
// the target. If the parent held the last reference the target goes once the action manager lets go.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

// Calls a function. The function may remove, destroy or stop anything, its own target included.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

}  // namespace engine
