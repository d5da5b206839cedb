package org.tarvik.cpp;

import android.util.Log;

/**
 * The installed platform services, through which the three bridge classes reach the activity. The
 * native side calls in on its own thread and relies on quick returns: every call here returns at once,
 * before the activity is attached only logs, and logs what it throws instead of throwing it back.
 */
public final class Services {
    static final String TAG = "zorvel";

    private static volatile AppServices current;

    /** One bridge call's work (java.util.function needs a newer Android than the game supports). */
    interface Call {
        void on(AppServices services);
    }

    interface Question {
        String of(AppServices services);
    }

    private Services() {}

    public static void install(AppServices services) {
        current = services;
    }

    static AppServices get() {
        return current;
    }

    /** Runs one bridge call on the installed services; `what` names it in the log. */
    static void call(String what, Call action) {
        AppServices services = current;
        if (services == null) {
            Log.d(TAG, what + ": no activity attached yet");
            return;
        }
        try {
            action.on(services);
        } catch (RuntimeException e) {
            Log.e(TAG, what + " failed", e);
        }
    }

    /** A string answer of the installed services; "" before the activity is attached or on failure. */
    static String ask(String what, Question getter) {
        AppServices services = current;
        if (services == null) {
            Log.d(TAG, what + ": no activity attached yet");
            return "";
        }
        try {
            String answer = getter.of(services);
            return answer != null ? answer : "";
        } catch (RuntimeException e) {
            Log.e(TAG, what + " failed", e);
            return "";
        }
    }
}
