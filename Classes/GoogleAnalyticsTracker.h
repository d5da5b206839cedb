#pragma once
#include <string>

// Reports to the analytics service on the Java side. For now it reports nothing.
class GoogleAnalyticsTracker {
public:
    // The screen `name` ("title", "stage_select", "game") has been built.
    static void sendAppView(const std::string& name);
};
