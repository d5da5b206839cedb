package android.app;

import android.content.Context;

public class Notification {
    private final String text;

    private Notification(String text) {
        this.text = text;
    }

    @Override
    public String toString() {
        return text;
    }

    public static class Builder {
        private final String channel;
        private int icon;
        private CharSequence title;
        private CharSequence content;
        private PendingIntent contentIntent;
        private boolean autoCancel;

        public Builder(Context context, String channelId) {
            this.channel = channelId;
        }

        /** @deprecated since API 26, as on a device */
        @Deprecated
        public Builder(Context context) {
            this.channel = null;
        }

        public Builder setSmallIcon(int icon) {
            this.icon = icon;
            return this;
        }

        public Builder setContentTitle(CharSequence title) {
            this.title = title;
            return this;
        }

        public Builder setContentText(CharSequence text) {
            this.content = text;
            return this;
        }

        public Builder setContentIntent(PendingIntent intent) {
            this.contentIntent = intent;
            return this;
        }

        public Builder setAutoCancel(boolean autoCancel) {
            this.autoCancel = autoCancel;
            return this;
        }

        public Notification build() {
            return new Notification("channel=" + channel + " icon=0x" + Integer.toHexString(icon) + " title=" + title
                    + " text=" + content + " tap=" + contentIntent + " autoCancel=" + autoCancel);
        }
    }
}
