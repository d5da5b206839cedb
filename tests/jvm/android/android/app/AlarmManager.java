package android.app;

import androidstub.Recording;
import java.util.LinkedHashMap;
import java.util.Map;

public class AlarmManager {
    public static final int RTC_WAKEUP = 0;

    private final Map<PendingIntent, Long> pending = new LinkedHashMap<>();

    public void set(int type, long triggerAtMillis, PendingIntent operation) {
        pending.put(operation, triggerAtMillis);
        Recording.note("alarm set " + type + " " + triggerAtMillis + " " + operation.stubIntent());
    }

    public void cancel(PendingIntent operation) {
        pending.remove(operation);
        Recording.note("alarm cancel " + operation);
    }

    /** Stub only: the alarms still pending, by their intents. */
    public Map<PendingIntent, Long> stubPending() {
        return new LinkedHashMap<>(pending);
    }
}
