#include "ModalSequence.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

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
    engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners("sequence_child_end");
}

void ModalSequence::addSequence(ModalSequenceChild* child) {
    children.emplace_back(child);
}

void ModalSequence::startSequence(engine::Node* parent) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("sequence_child_end",
                                       [this](engine::EventCustom* event) { endSequenceChild(event); });
    startChild();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    parent->addChild(this);
}

void ModalSequence::startChild() {
    if (currentChild) {
        currentChild->end();
        currentChild->removeFromParent();
    }
    ModalSequenceChild* child = children.at(childIndex).get();
    addChild(child);
    child->startUp();
    currentChild = child;
}

void ModalSequence::endSequenceChild(engine::EventCustom*) {
    ++childIndex;
    if (childIndex < children.size()) {
        startChild();
        return;
    }
    retain();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(endEventName);
    removeFromParent();
    autorelease();
}
