#pragma once
#include <string>

// The game's calls to the Java class "org/tarvik/cpp/GoogleAnalyticsTracker". Nothing happens when
// the Java side is missing.
class GoogleAnalyticsTracker {
public:
    // `screen`: "title", "stage_select" or "game", once the screen has been built.
    static void sendAppView(const std::string& screen);
};
