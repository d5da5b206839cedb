package org.tarvik.cpp;

import android.app.Activity;
import android.app.AlarmManager;
import android.app.PendingIntent;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;

import java.io.File;

/**
 * The game's activity: loads the native library and answers the native bridge through AppServices.
 * Bridge calls arrive on the game's thread and are handed to the UI thread, so they return at once.
 * The advertising, push and analytics SDKs are not part of this build: those calls are logged only.
 */
public class AppActivity extends Activity implements AppServices {
    private static final String TAG = "zorvel";

    static {
        System.loadLibrary("zorvel");
    }

    /** Whether advertising runs in test mode; the native side always answers false. */
    private static native boolean getTestingAD();

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        Services.install(this);
        Log.d(TAG, "testing ads: " + getTestingAD());
    }

    @Override
    protected void onDestroy() {
        Services.install(null);
        super.onDestroy();
    }

    @Override
    public String tmpDirPath() {
        return getCacheDir().getAbsolutePath();
    }

    @Override
    public String cachePath() {
        File external = getExternalCacheDir();
        return (external != null ? external : getCacheDir()).getAbsolutePath();
    }

    @Override
    public void sendTweetWithImage(String text, String imagePath) {
        Intent share = new Intent(Intent.ACTION_SEND);
        share.setType("image/jpeg");
        share.putExtra(Intent.EXTRA_TEXT, text);
        share.putExtra(Intent.EXTRA_STREAM, Uri.fromFile(new File(imagePath)));
        startOnUiThread(Intent.createChooser(share, null));
    }

    @Override
    public void sendTweet(String text) {
        Intent share = new Intent(Intent.ACTION_SEND);
        share.setType("text/plain");
        share.putExtra(Intent.EXTRA_TEXT, text);
        startOnUiThread(Intent.createChooser(share, null));
    }

    @Override
    public void navigateTo(String link) {
        startOnUiThread(new Intent(Intent.ACTION_VIEW, Uri.parse(link)));
    }

    @Override
    public void navigateToReview() {
        navigateToAppPage();
    }

    @Override
    public void navigateToAppPage() {
        navigateTo("market://details?id=" + getPackageName());
    }

    @Override
    public void scheduleLocalNotification(String title, String content, int fireAtSeconds) {
        AlarmManager alarms = (AlarmManager) getSystemService(ALARM_SERVICE);
        alarms.set(AlarmManager.RTC_WAKEUP, fireAtSeconds * 1000L, notificationIntent(title, content));
    }

    @Override
    public void unscheduleLocalNotification() {
        AlarmManager alarms = (AlarmManager) getSystemService(ALARM_SERVICE);
        alarms.cancel(notificationIntent("", ""));
    }

    @Override
    public void registerPush() {
        Log.d(TAG, "push registration is not part of this build");
    }

    @Override
    public void showIconAd(boolean visible) {
        Log.d(TAG, "icon ad visible: " + visible);
    }

    @Override
    public void setIconAdY(int y) {
        Log.d(TAG, "icon ad y: " + y);
    }

    @Override
    public void setUseIconAd(int value, boolean use) {
        Log.d(TAG, "icon ad use: " + value + " " + use);
    }

    @Override
    public void showOfferWall() {
        Log.d(TAG, "offer wall");
    }

    @Override
    public void startAnalytics() {
        Log.d(TAG, "analytics started");
    }

    @Override
    public void sendAppView(String screenName) {
        Log.d(TAG, "screen: " + screenName);
    }

    @Override
    public void sendEvent(String category, String action, String label, int value) {
        Log.d(TAG, "event: " + category + " " + action + " " + label + " " + value);
    }

    private void startOnUiThread(final Intent intent) {
        runOnUiThread(() -> startActivity(intent));
    }

    // One pending notification at a time: the same request code replaces or cancels it.
    private PendingIntent notificationIntent(String title, String content) {
        Intent intent = new Intent(this, LocalNotificationReceiver.class);
        intent.putExtra(LocalNotificationReceiver.EXTRA_TITLE, title);
        intent.putExtra(LocalNotificationReceiver.EXTRA_CONTENT, content);
        return PendingIntent.getBroadcast(this, 0, intent,
                PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }
}
