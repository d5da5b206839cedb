/*
 * Gives the input tests a running scene and a shared record of listener calls. A touch is queued
 * on the director and one frame is run, so its listeners have been called by the time touch()
 * returns. The helpers create listeners that append (who, what) pairs to the record, and
 * receivedBy and callsOf read it back from either side.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

// A running scene on the real director, touches delivered through its frames, and a record of which
// listener got which call, in order.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ending first drops whatever an earlier test or case left on the shared director. Tests
        // also call SetUp directly to start over; they must clear calls_ themselves.
        director()->end();
        scene_ = Scene::create();
        director()->runWithScene(scene_.get());
    }
    void TearDown() override { director()->end(); }

    // Static, as is dispatcher(), so that lambdas in case tables can use them without capturing
    // the fixture.
    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Queues one platform touch and runs the frame that delivers it.
    void touch(TouchPhase phase, int id = 0, const Point& at = Point(10, 10)) {
        // Queuing alone delivers nothing yet; the frame below does, which makes touches arrive one
        // at a time and in order.
        director()->queueTouch(phase, id, at);
        director()->mainLoop(1.0f / 60);
    }
    void tap(int id = 0) {
        // Three frames with one id, so the dispatcher sees a single touch from start to end.
        touch(TouchPhase::Began, id);
        touch(TouchPhase::Moved, id);
        touch(TouchPhase::Ended, id);
    }

    // The returned pointer is not owned by the caller: once the autorelease pool has drained, the
    // node lives only as long as its parent keeps it.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    void record(const std::string& who, const std::string& what) { calls_.emplace_back(who, what); }

    // A listener that records every phase under `name` and claims as told.
    EventListenerTouchOneByOne* recordingListener(const std::string& name, bool claims = true,
                                                  bool swallows = false) {
        // The listener is not registered yet. Its callbacks hold copies of the name and refer to
        // this fixture, and tests may replace single callbacks while the others go on recording.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            record(name, "began");
            // Claiming decides whether this listener gets the later phases of the touch;
            // swallowing decides whether a claim hides the touch from listeners further back.
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { record(name, "moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { record(name, "ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { record(name, "cancelled"); };
        return listener;
    }
    EventListenerTouchOneByOne* listenOn(Node* node, const std::string& name, bool claims = true,
                                         bool swallows = false) {
        auto* listener = recordingListener(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claims = true,
                                            bool swallows = false) {
        auto* listener = recordingListener(name, claims, swallows);
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }
    EventListenerCustom* listenCustom(const std::string& eventName, const std::string& name,
                                      Node* node = nullptr) {
        // Without a node the listener is tied to the event name alone and comes after the ones
        // tied to nodes.
        return dispatcher()->addCustomEventListener(
            eventName, [this, name](EventCustom*) { record(name, "custom"); }, node);
    }

    // Who got `what`, in order, separated by spaces.
    std::string receivedBy(const std::string& what) const {
        // With (a, began), (b, began), (a, ended) recorded, asking for "began" gives "a b".
        // Repeated calls are repeated in the result, so it also shows duplicates.
        std::string names;
        for (const auto& [who, call] : calls_) {
            if (call != what) continue;
            if (!names.empty()) names += ' ';
            names += who;
        }
        return names;
    }

    // What `who` got, in order, separated by spaces.
    std::string callsOf(const std::string& who) const {
        // The same record read by listener: in that example, asking for "a" gives "began ended".
        std::string whats;
        for (const auto& [caller, call] : calls_) {
            if (caller != who) continue;
            if (!whats.empty()) whats += ' ';
            whats += call;
        }
        return whats;
    }

    // Keeps the scene alive independently of the director, until the next SetUp replaces it.
    RefPtr<Scene> scene_;
    // Pairs of listener name and call, in the order in which they happened.
    std::vector<std::pair<std::string, std::string>> calls_;
};

}  // namespace engine
