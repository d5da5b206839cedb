package org.tarvik.cpp;

import android.util.Log;

/** A broken Java side: getters that answer null, a call that throws, the other calls arriving. */
public final class NativeService {
    private NativeService() {}

    public static String getTmpDirPath() {
        return null;
    }

    public static String getCachePath() {
        return null;
    }

    public static void sendTweet(String text) {
        throw new IllegalStateException("thrown on purpose");
    }

    public static void sendTweetWithImage(String text, String imagePath) {
        Log.d("faulty", "sendTweetWithImage " + text + " " + imagePath);
    }

    public static void navigateToReview() {
        Log.d("faulty", "navigateToReview");
    }
}
