#pragma once
#include <string>

// The game's calls to the Java class "org/tarvik/cpp/GoogleAnalyticsTracker". Nothing happens when
// the Java side is missing.
class GoogleAnalyticsTracker {
public:
    // Once, when the game has launched.
    static void setup();
    // `screen`: "title", "stage_select" or "game", once the screen has been built.
    static void sendAppView(const std::string& screen);
    // The clear state's play events: the stage ID as label, a mold count or a time in ms as value.
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value);
};
