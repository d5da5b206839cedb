#pragma once
#include <cstdint>

#include "engine/app/Application.h"

// The game's application object: sets up the view and the content folders when the platform has
// launched, and pauses, saves and re-arms the "tree is full" notification around the background.
class GameApplication : public engine::Application {
public:
    static constexpr float kDesignWidth = 320;
    static constexpr float kDesignHeight = 568;
    // Frames wider than 1.5 x the design width load the double-resolution pictures.
    static constexpr float kHdRatio = 1.5f;
    // Raised first when the game goes to the background, so screens can store what they must not
    // lose (the system may end a background app without notice).
    static constexpr const char* kEnterBackgroundEvent = "app_enter_background";

    GameApplication() = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // When the tree will be full, in seconds since the epoch: one mold a minute up to 50.
    static int64_t fullTreeTime(int64_t now, int curMolds, int waitMolds);

private:
    void scheduleFullTreeNotification();
};
