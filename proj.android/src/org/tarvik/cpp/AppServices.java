package org.tarvik.cpp;

/**
 * What the native bridge classes need from the platform. The activity implements it on Android;
 * tests install a recording one. Kept free of Android types.
 */
public interface AppServices {
    String tmpDirPath();

    String cachePath();

    void sendTweetWithImage(String text, String imagePath);

    void sendTweet(String text);

    void navigateTo(String link);

    void navigateToReview();

    void navigateToAppPage();

    /** @param fireAtSeconds the moment to notify, in seconds since the Unix epoch */
    void scheduleLocalNotification(String title, String content, long fireAtSeconds);

    void unscheduleLocalNotification();

    void registerPush();

    void showIconAd(boolean visible);

    void setIconAdY(int y);

    void setUseIconAd(int value, boolean use);

    void showOfferWall();

    void startAnalytics();

    void sendAppView(String screenName);

    void sendEvent(String category, String action, String label, int value);
}
