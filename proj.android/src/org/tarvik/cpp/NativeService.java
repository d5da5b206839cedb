package org.tarvik.cpp;

/** Static entry points the native game calls for sharing, notifications, push and store pages. */
public final class NativeService {
    private NativeService() {}

    public static String getTmpDirPath() {
        AppServices services = Services.get();
        return services != null ? services.tmpDirPath() : "";
    }

    public static String getCachePath() {
        AppServices services = Services.get();
        return services != null ? services.cachePath() : "";
    }

    public static void sendTweetWithImage(String text, String imagePath) {
        AppServices services = Services.get();
        if (services != null) services.sendTweetWithImage(text, imagePath);
    }

    public static void sendTweet(String text) {
        AppServices services = Services.get();
        if (services != null) services.sendTweet(text);
    }

    public static void navigateTo(String link) {
        AppServices services = Services.get();
        if (services != null) services.navigateTo(link);
    }

    public static void navigateToReview() {
        AppServices services = Services.get();
        if (services != null) services.navigateToReview();
    }

    public static void navigateToAppPage() {
        AppServices services = Services.get();
        if (services != null) services.navigateToAppPage();
    }

    public static void scheduleLocalNotification(String title, String content, int fireAtSeconds) {
        AppServices services = Services.get();
        if (services != null) services.scheduleLocalNotification(title, content, fireAtSeconds);
    }

    public static void unscheduleLocalNotification() {
        AppServices services = Services.get();
        if (services != null) services.unscheduleLocalNotification();
    }

    public static void registPush() {
        AppServices services = Services.get();
        if (services != null) services.registerPush();
    }
}
