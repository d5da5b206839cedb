package android.app;

import android.content.Context;
import android.content.Intent;
import java.util.Objects;

/** Two pending intents are the same when kind, request code and target class match, as on a device. */
public final class PendingIntent {
    public static final int FLAG_UPDATE_CURRENT = 0x08000000;
    public static final int FLAG_IMMUTABLE = 0x04000000;

    private final String kind;
    private final int requestCode;
    private final Intent intent;
    private final int flags;

    private PendingIntent(String kind, int requestCode, Intent intent, int flags) {
        this.kind = kind;
        this.requestCode = requestCode;
        this.intent = intent;
        this.flags = flags;
    }

    public static PendingIntent getBroadcast(Context context, int requestCode, Intent intent, int flags) {
        return new PendingIntent("broadcast", requestCode, intent, flags);
    }

    public static PendingIntent getActivity(Context context, int requestCode, Intent intent, int flags) {
        return new PendingIntent("activity", requestCode, intent, flags);
    }

    /** Stub only: the intent it carries. */
    public Intent stubIntent() {
        return intent;
    }

    public int stubFlags() {
        return flags;
    }

    @Override
    public boolean equals(Object o) {
        if (!(o instanceof PendingIntent)) return false;
        PendingIntent other = (PendingIntent) o;
        return kind.equals(other.kind) && requestCode == other.requestCode
                && Objects.equals(intent.stubComponent(), other.intent.stubComponent());
    }

    @Override
    public int hashCode() {
        return Objects.hash(kind, requestCode, intent.stubComponent());
    }

    @Override
    public String toString() {
        return "PendingIntent{" + kind + " " + requestCode + " " + intent.stubComponent() + "}";
    }
}
