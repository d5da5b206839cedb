#pragma once
#include <string>

// The game's calls to the Java class "org/tarvik/cpp/GoogleAnalyticsTracker". Nothing happens when
// the Java side is missing.
class GoogleAnalyticsTracker {
public:
    static void setup();
    static void sendAppView(const std::string& screen);
};
