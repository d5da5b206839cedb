#pragma once
#include "VaskelScene.h"

// The splash screen shown first: the maker's logo fades in and out over the background, then the
// game moves on to the title through the loading scene. It requests no resources: its atlas is added
// to the frame cache directly and removed again when the scene goes.
class LaunchScene : public VaskelScene {
public:
    static constexpr const char* kAtlas = "launch.plist";
    // The length of the logo's sequence, seconds.
    static constexpr float kShowSeconds = 2.3f;

    static LaunchScene* create();
    static engine::Scene* createScene();
    bool init() override;
    void onExit() override;

    // Starts the change to the title scene.
    void nextScene(float dt);

protected:
    LaunchScene() = default;
};
