#pragma once
#include <memory>

#include "ResourceRequest.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class VaskelScene;

// The one-frame screen every change of screen passes through: on its first frame it requests the next
// screen's resources, releases the old screen's, purges unused textures, removes every event listener
// and fades into the next scene in 0.3 s. On creation it also asks the maker's server for the release
// version (once the server has answered 1, never again).
class LoadingScene : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr const char* kReleaseVersionKey = "releaseVersion";

    static LoadingScene* create();
    // An engine scene whose only child is a new loading layer.
    static engine::Scene* createScene();
    bool init() override;

    // Copies of the lists of the screen being left and of the next one; either may be null.
    void setResourceRequest(const ResourceRequest* oldRequest, const ResourceRequest* newRequest);
    void setNextScene(engine::Scene* scene);

    // The change of screen: a new loading scene given `current`'s and `next`'s lists (`current` may be
    // null at launch) and `next`, shown at once without a transition.
    static void changeScreen(VaskelScene* current, engine::Scene* next);

    virtual void callbackLoaded(engine::HttpClient* client, engine::HttpResponse* response);
    // The loading screen's own visuals: none in this game.
    virtual void initNode() {}
    // The one-frame load step.
    void loadResource(float dt);

protected:
    LoadingScene() = default;

private:
    void checkVersion();

    ResourceRequest oldRequest;
    ResourceRequest newRequest;
    engine::RefPtr<engine::Scene> nextScene;
};
