package android.content;

import android.net.Uri;
import android.os.Parcelable;
import java.util.Map;
import java.util.TreeMap;

public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;

    private String action;
    private Uri data;
    private String type;
    private String component;
    private int flags;
    private final Map<String, Object> extras = new TreeMap<>();

    public Intent(String action) {
        this.action = action;
    }

    public Intent(String action, Uri uri) {
        this.action = action;
        this.data = uri;
    }

    public Intent(Context packageContext, Class<?> cls) {
        this.component = cls.getName();
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.extras.put(EXTRA_INTENT, target);
        if (title != null) chooser.extras.put(EXTRA_TITLE, title);
        return chooser;
    }

    public String getAction() {
        return action;
    }

    public Uri getData() {
        return data;
    }

    public String getType() {
        return type;
    }

    public Intent setType(String type) {
        this.type = type;
        return this;
    }

    public int getFlags() {
        return flags;
    }

    public Intent addFlags(int flags) {
        this.flags |= flags;
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, Parcelable value) {
        extras.put(name, value);
        return this;
    }

    public String getStringExtra(String name) {
        Object value = extras.get(name);
        return value instanceof String ? (String) value : null;
    }

    @SuppressWarnings("unchecked")
    public <T extends Parcelable> T getParcelableExtra(String name) {
        return (T) extras.get(name);
    }

    /** Stub only: the nested intent of a chooser. */
    public Intent stubExtraIntent() {
        return (Intent) extras.get(EXTRA_INTENT);
    }

    /** Stub only: the class an explicit intent names. */
    public String stubComponent() {
        return component;
    }

    @Override
    public String toString() {
        StringBuilder out = new StringBuilder("Intent {");
        if (action != null) out.append(" act=").append(action);
        if (data != null) out.append(" dat=").append(data);
        if (type != null) out.append(" typ=").append(type);
        if (flags != 0) out.append(" flg=0x").append(Integer.toHexString(flags));
        if (component != null) out.append(" cmp=").append(component);
        for (Map.Entry<String, Object> extra : extras.entrySet()) {
            out.append(' ').append(extra.getKey()).append('=').append(extra.getValue());
        }
        return out.append(" }").toString();
    }
}
