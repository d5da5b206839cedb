package org.tarvik.cpp;

import android.util.Log;
import java.util.function.Consumer;
import java.util.function.Function;

/**
 * The installed platform services, through which the three bridge classes reach the activity. The
 * native side calls in on its own thread and relies on quick returns: every call here returns at once,
 * before the activity is attached only logs, and logs what it throws instead of throwing it back.
 */
public final class Services {
    static final String TAG = "zorvel";

    private static volatile AppServices current;

    private Services() {}

    public static void install(AppServices services) {
        current = services;
    }

    static AppServices get() {
        return current;
    }

    /** Runs one bridge call on the installed services; `what` names it in the log. */
    static void call(String what, Consumer<AppServices> action) {
        AppServices services = current;
        if (services == null) {
            Log.d(TAG, what + ": no activity attached yet");
            return;
        }
        try {
            action.accept(services);
        } catch (RuntimeException e) {
            Log.e(TAG, what + " failed", e);
        }
    }

    /** A string answer of the installed services; "" before the activity is attached or on failure. */
    static String ask(String what, Function<AppServices, String> getter) {
        AppServices services = current;
        if (services == null) {
            Log.d(TAG, what + ": no activity attached yet");
            return "";
        }
        try {
            String answer = getter.apply(services);
            return answer != null ? answer : "";
        } catch (RuntimeException e) {
            Log.e(TAG, what + " failed", e);
            return "";
        }
    }
}
