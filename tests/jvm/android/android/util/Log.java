package android.util;

import androidstub.Recording;

public final class Log {
    private Log() {}

    public static int d(String tag, String msg) {
        Recording.note("D/" + tag + ": " + msg);
        return 0;
    }

    public static int w(String tag, String msg) {
        Recording.note("W/" + tag + ": " + msg);
        return 0;
    }

    public static int e(String tag, String msg, Throwable tr) {
        Recording.note("E/" + tag + ": " + msg + ": " + tr);
        return 0;
    }
}
