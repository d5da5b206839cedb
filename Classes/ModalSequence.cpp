/*
 * Runs a list of steps as one modal layer. startSequence listens for the shared step end event,
 * starts the first step and blocks touches. Each matching end event advances childIndex and either
 * swaps in the next step or calls finish, which announces the end and removes the layer.
 * currentChild decides whether an event counts, so it is set before a step starts and cleared on
 * finishing.
 */
#include "ModalSequence.h"

#include "engine/core/Log.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

ModalSequence* ModalSequence::create() {
    auto* sequence = new ModalSequence();
    if (sequence->init()) {
        sequence->autorelease();
        return sequence;
    }
    sequence->release();
    return nullptr;
}

ModalSequence::~ModalSequence() {
    // Only this sequence's listeners: another sequence may still be running.
    if (childEndListener) dispatcher()->removeEventListener(childEndListener.get());
    if (touchListener) dispatcher()->removeEventListener(touchListener.get());
}

void ModalSequence::addSequence(ModalSequenceChild* child) {
    children.emplace_back(child);
}

void ModalSequence::startSequence(engine::Node* parent) {
    // Registered before the first step starts, so that no end event of a step can be missed.
    childEndListener = dispatcher()->addCustomEventListener(
        ModalSequenceChild::kEndEventName, [this](engine::EventCustom* event) { endSequenceChild(event); });
    if (children.empty()) {
        engine::logError("game", "modal sequence %s has no steps; it ends at once", endEventName.c_str());
        // Deferred because the sequence has no parent to be removed from yet, and the caller may
        // still set the end event name after this method returns.
        scheduleOnce([this](float) { finish(); }, 0, "finish");
    } else {
        startChild();
    }

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);

    parent->addChild(this);
}

void ModalSequence::startChild() {
    // Null for the first step, when there is nothing to replace.
    if (currentChild) {
        currentChild->end();
        currentChild->removeFromParent();
    }
    ModalSequenceChild* next = children.at(static_cast<size_t>(childIndex)).get();
    addChild(next);
    // Set before startUp, so the step already counts as current if it reports its end from there.
    currentChild = next;
    next->startUp();
}

void ModalSequence::endSequenceChild(engine::EventCustom* event) {
    // All steps share one event name, so another sequence's step also arrives here and is told
    // apart by its pointer.
    if (!currentChild || event->getUserData() != currentChild) return;
    ++childIndex;
    if (static_cast<size_t>(childIndex) < children.size()) {
        startChild();
    } else {
        finish();
    }
}

void ModalSequence::finish() {
    // Called from inside a step's callback or a scheduled one: sequence and step stay alive until the
    // frame ends, whatever the end event's listeners and the removal do.
    retain();
    autorelease();
    if (currentChild) {
        currentChild->retain();
        currentChild->autorelease();
    }
    // Done: a late event of a step moves nothing any more.
    dispatcher()->removeEventListener(childEndListener.get());
    // Cleared so that the destructor does not remove the listener a second time.
    childEndListener = nullptr;
    currentChild = nullptr;
    if (!endEventName.empty()) dispatcher()->dispatchCustomEvent(endEventName);
    removeFromParent();
}
