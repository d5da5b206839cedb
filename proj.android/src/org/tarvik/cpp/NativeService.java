package org.tarvik.cpp;

/** Static entry points the native game calls for sharing, notifications, push and store pages. */
public final class NativeService {
    private NativeService() {}

    public static String getTmpDirPath() {
        return Services.ask("getTmpDirPath", AppServices::tmpDirPath);
    }

    public static String getCachePath() {
        return Services.ask("getCachePath", AppServices::cachePath);
    }

    public static void sendTweetWithImage(String text, String imagePath) {
        Services.call("sendTweetWithImage", s -> s.sendTweetWithImage(text, imagePath));
    }

    public static void sendTweet(String text) {
        Services.call("sendTweet", s -> s.sendTweet(text));
    }

    public static void navigateTo(String link) {
        Services.call("navigateTo", s -> s.navigateTo(link));
    }

    public static void navigateToReview() {
        Services.call("navigateToReview", AppServices::navigateToReview);
    }

    public static void navigateToAppPage() {
        Services.call("navigateToAppPage", AppServices::navigateToAppPage);
    }

    /**
     * @param fireTime seconds since the Unix epoch, as an unsigned 32-bit number (the native side
     *     passes the low 32 bits), so times after January 2038 arrive too
     */
    public static void scheduleLocalNotification(String title, String content, int fireTime) {
        long fireAtSeconds = Integer.toUnsignedLong(fireTime);
        Services.call("scheduleLocalNotification", s -> s.scheduleLocalNotification(title, content, fireAtSeconds));
    }

    public static void unscheduleLocalNotification() {
        Services.call("unscheduleLocalNotification", AppServices::unscheduleLocalNotification);
    }

    public static void registPush() {
        Services.call("registPush", AppServices::registerPush);
    }
}
