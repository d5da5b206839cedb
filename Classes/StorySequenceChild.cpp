#include "StorySequenceChild.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

StorySequenceChild* StorySequenceChild::create() {
    auto* child = new StorySequenceChild();
    if (child->init()) {
        child->autorelease();
        return child;
    }
    child->release();
    return nullptr;
}

void StorySequenceChild::startUp() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        goNext();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void StorySequenceChild::goNext() {
    ++pageIndex;
    if (pageIndex >= selifs.size())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("sequence_child_end");
}
