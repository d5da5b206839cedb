#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

namespace engine {

// A running scene on the headless director, stepped at 1/60 s, with one node in it to animate.
class ActionTest : public ::testing::Test {
protected:
    static constexpr int kNeverFrame = -1;

    ActionTest() {
        scene = Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    // Steps up to `limit` frames and gives the count of frames stepped when `done` first holds.
    int framesUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step();
            if (done()) return frame;
        }
        return kNeverFrame;
    }

    HeadlessHarness harness;
    Scene* scene;
    Node* node;
};

// A node that reports its destruction.
class ProbeNode : public Node {
public:
    static ProbeNode* create(bool* destroyed) {
        auto* probe = new ProbeNode(destroyed);
        probe->init();
        return static_cast<ProbeNode*>(probe->autorelease());
    }

private:
    explicit ProbeNode(bool* destroyed) : destroyed_(destroyed) {}
    ~ProbeNode() override { *destroyed_ = true; }

    bool* destroyed_;
};

}  // namespace engine
