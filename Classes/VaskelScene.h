#pragma once
#include <memory>

#include "ResourceRequest.h"
#include "VaskelGameState.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// Base of every screen's layer: the screen's resource list (read by the loading scene when the game
// changes screens) and one running state.
//
// First-frame rule: a concrete scene's init does nothing that needs its resources; it schedules its
// own updateFirst once with delay 0 and builds its content there, after the loading scene has loaded
// what getResource() asked for.
class VaskelScene : public engine::Layer {
public:
    static VaskelScene* create();
    // An engine scene whose only child is a new layer of this class.
    static engine::Scene* createScene();
    bool init() override;

    // The screen's resource list; concrete scenes add their entries before returning it.
    virtual ResourceRequest* getResource();

    // Attaches `next` (a new state whose scene is set), ends and removes the running state, then
    // starts `next`. May be called from the running state's startUp, touch handler or update: the
    // state being replaced stays alive until the end of the frame, so its caller may still return
    // through its own members.
    void setState(VaskelGameState* next);
    VaskelGameState* getCurrentState() const { return currentState; }
    engine::Node* getStateNode() const { return stateNode.get(); }

    // The layer of a scene made by createScene() (its first child), or null when it is not a T.
    template <typename T>
    static T* layerOf(engine::Scene* scene) {
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<T*>(scene->children().front());
    }

protected:
    VaskelScene();
    ~VaskelScene() override;
    // createScene() of every screen: a new engine scene holding `layer`; null when `layer` is null.
    static engine::Scene* sceneWith(engine::Layer* layer);

    // The parent of the running state; the concrete scene places it in its graph.
    engine::RefPtr<engine::Node> stateNode;
    // Kept alive by the scene graph (through stateNode) while it runs.
    VaskelGameState* currentState = nullptr;
    std::unique_ptr<ResourceRequest> resourceRequest;
};
