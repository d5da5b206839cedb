package org.tarvik.cpp;

import android.Manifest;
import android.app.AlarmManager;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import java.io.File;
import java.io.IOException;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity. SDL's Android backend (SDLActivity) owns the GL surface, the frame loop,
 * touches and the lifecycle, loads the libraries below and calls the game library's entry; this class
 * answers the native bridge through AppServices. Bridge calls arrive on the game's thread: UI work is
 * handed to the UI thread, so they return at once. No ad network, push service or analytics SDK is
 * part of this build: those calls keep their state and log.
 */
public class AppActivity extends SDLActivity implements AppServices {
    static final String TAG = Services.TAG;
    static final String ANALYTICS_TAG = "Analytics";
    /** The maker's page of its other games, shown for the offer wall. */
    static final String OTHER_GAMES_LINK = "https://www.example.com/games";

    private static final int PUSH_PERMISSION_REQUEST = 1;

    private int iconAdY;
    private boolean iconAdVisible;

    /** Whether advertising runs in test mode; the native side always answers false. */
    static native boolean getTestingAD();

    @Override
    protected String[] getLibraries() {
        // The last one is the game, whose SDL_main SDL calls.
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "zorvel"};
    }

    /** What SDL hands to SDL_main: the game keeps the player's data in the app's private files. */
    @Override
    protected String[] getArguments() {
        return new String[] {"--data", getFilesDir().getAbsolutePath() + "/"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // Before SDL starts the game, which reads the content at once.
        AssetUnpacker.unpackForNative(this);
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
        File tmp = new File(getCacheDir(), "tmp");
        if (!tmp.isDirectory() && !tmp.mkdirs()) Log.w(TAG, "cannot create " + tmp);
        return tmp.getAbsolutePath() + "/";
    }

    @Override
    public String cachePath() {
        return getCacheDir().getAbsolutePath() + "/";
    }

    @Override
    public void sendTweetWithImage(String text, String imagePath) {
        onUiThread("sendTweetWithImage", () -> {
            Uri picture;
            try {
                picture = ShareImageProvider.keep(this, new File(imagePath));
            } catch (IOException e) {
                Log.e(TAG, "cannot share the picture " + imagePath, e);
                sendTweet(text);
                return;
            }
            Intent share = new Intent(Intent.ACTION_SEND);
            share.setType("image/jpeg");
            share.putExtra(Intent.EXTRA_TEXT, text);
            share.putExtra(Intent.EXTRA_STREAM, picture);
            share.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            startActivity(Intent.createChooser(share, null));
        });
    }

    @Override
    public void sendTweet(String text) {
        onUiThread("sendTweet", () -> {
            Intent share = new Intent(Intent.ACTION_SEND);
            share.setType("text/plain");
            share.putExtra(Intent.EXTRA_TEXT, text);
            startActivity(Intent.createChooser(share, null));
        });
    }

    @Override
    public void navigateTo(String link) {
        onUiThread("navigateTo", () -> view(link));
    }

    @Override
    public void navigateToReview() {
        navigateToAppPage();
    }

    @Override
    public void navigateToAppPage() {
        onUiThread("navigateToAppPage", () -> {
            try {
                startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + getPackageName())));
            } catch (ActivityNotFoundException noStoreApp) {
                view("https://play.google.com/store/apps/details?id=" + getPackageName());
            }
        });
    }

    @Override
    public void scheduleLocalNotification(String title, String content, long fireAtSeconds) {
        onUiThread("scheduleLocalNotification", () -> {
            AlarmManager alarms = (AlarmManager) getSystemService(ALARM_SERVICE);
            // Inexact: a notification that the tree is full may come a little late.
            alarms.set(AlarmManager.RTC_WAKEUP, fireAtSeconds * 1000L,
                    LocalNotificationReceiver.pendingIntent(this, title, content));
        });
    }

    @Override
    public void unscheduleLocalNotification() {
        onUiThread("unscheduleLocalNotification", () -> {
            AlarmManager alarms = (AlarmManager) getSystemService(ALARM_SERVICE);
            alarms.cancel(LocalNotificationReceiver.pendingIntent(this, "", ""));
            NotificationManager notifications = (NotificationManager) getSystemService(NOTIFICATION_SERVICE);
            notifications.cancel(LocalNotificationReceiver.NOTIFICATION_ID);
        });
    }

    @Override
    public void registerPush() {
        // Nothing sends pushes; what is left is the permission local notifications need (Android 13+).
        onUiThread("registPush", () -> {
            if (Build.VERSION.SDK_INT < Build.VERSION_CODES.TIRAMISU) return;
            if (checkSelfPermission(Manifest.permission.POST_NOTIFICATIONS) == PackageManager.PERMISSION_GRANTED) {
                return;
            }
            requestPermissions(new String[] {Manifest.permission.POST_NOTIFICATIONS}, PUSH_PERMISSION_REQUEST);
        });
    }

    @Override
    public void showIconAd(boolean visible) {
        iconAdVisible = visible;
        Log.d(TAG, "icon ad " + (visible ? "shown" : "hidden") + " at y " + iconAdY);
    }

    @Override
    public void setIconAdY(int y) {
        iconAdY = y;
        Log.d(TAG, "icon ad y " + y + (iconAdVisible ? ", shown" : ", hidden"));
    }

    @Override
    public void setUseIconAd(int value, boolean use) {
        Log.d(TAG, "icon ad use " + value + " " + use);
    }

    @Override
    public void showOfferWall() {
        onUiThread("showOfferwall", () -> view(OTHER_GAMES_LINK));
    }

    @Override
    public void startAnalytics() {
        Log.d(ANALYTICS_TAG, "setup");
    }

    @Override
    public void sendAppView(String screenName) {
        Log.d(ANALYTICS_TAG, "screen " + screenName);
    }

    @Override
    public void sendEvent(String category, String action, String label, int value) {
        Log.d(ANALYTICS_TAG, "event " + category + " " + action + " " + label + " " + value);
    }

    private void view(String link) {
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(link)));
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "nothing can open " + link);
        }
    }

    /** Runs `work` on the UI thread, logging what it throws there. */
    private void onUiThread(String what, Runnable work) {
        runOnUiThread(() -> {
            try {
                work.run();
            } catch (RuntimeException e) {
                Log.e(TAG, what + " failed", e);
            }
        });
    }
}
