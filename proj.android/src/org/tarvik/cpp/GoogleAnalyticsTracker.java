package org.tarvik.cpp;

/** Static entry points the native game calls to report screens and play events. */
public final class GoogleAnalyticsTracker {
    private GoogleAnalyticsTracker() {}

    public static void setup() {
        Services.call("setup", AppServices::startAnalytics);
    }

    public static void sendAppView(String screenName) {
        Services.call("sendAppView", s -> s.sendAppView(screenName));
    }

    public static void sendEvent(String category, String action, String label, int value) {
        Services.call("sendEvent", s -> s.sendEvent(category, action, label, value));
    }
}
