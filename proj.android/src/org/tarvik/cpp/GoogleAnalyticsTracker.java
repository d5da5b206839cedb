package org.tarvik.cpp;

/** Static entry points the native game calls to report screens and play events. */
public final class GoogleAnalyticsTracker {
    private GoogleAnalyticsTracker() {}

    public static void setup() {
        AppServices services = Services.get();
        if (services != null) services.startAnalytics();
    }

    public static void sendAppView(String screenName) {
        AppServices services = Services.get();
        if (services != null) services.sendAppView(screenName);
    }

    public static void sendEvent(String category, String action, String label, int value) {
        AppServices services = Services.get();
        if (services != null) services.sendEvent(category, action, label, value);
    }
}
