package androidstub;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * What the Android stubs saw, for tests: activities started, alarms set and cancelled, notifications
 * posted and removed, permission requests and log lines, in order, one line each. The UI thread is a
 * queue the test drains. Also the platform's answers the test controls.
 */
public final class Recording {
    private static final List<String> lines = new ArrayList<>();
    private static final List<Object> started = new ArrayList<>();
    private static final ArrayDeque<Runnable> uiQueue = new ArrayDeque<>();

    /** Actions no installed app handles (startActivity throws ActivityNotFoundException). */
    public static final List<String> unhandledSchemes = new ArrayList<>();
    public static boolean notificationsGranted;
    public static String cacheDir = System.getProperty("java.io.tmpdir");
    /** The folder the stub AssetManager serves, and the file standing in for the installed APK. */
    public static String assetsDir = "";
    public static String apkPath = "";

    private Recording() {}

    public static synchronized void note(String line) {
        lines.add(line);
    }

    public static synchronized void started(Object intent) {
        started.add(intent);
    }

    public static synchronized void post(Runnable work) {
        uiQueue.add(work);
    }

    /** Runs what was handed to the UI thread, including what that work hands on; how many ran. */
    public static int drainUiThread() {
        int ran = 0;
        for (Runnable next; (next = poll()) != null; ++ran) next.run();
        return ran;
    }

    private static synchronized Runnable poll() {
        return uiQueue.poll();
    }

    public static synchronized String lines() {
        return String.join("\n", lines);
    }

    public static synchronized List<Object> startedIntents() {
        return new ArrayList<>(started);
    }

    public static synchronized void clear() {
        lines.clear();
        started.clear();
        uiQueue.clear();
        unhandledSchemes.clear();
        notificationsGranted = false;
    }
}
