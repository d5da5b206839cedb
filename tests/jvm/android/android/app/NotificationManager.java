package android.app;

import androidstub.Recording;

public class NotificationManager {
    public static final int IMPORTANCE_DEFAULT = 3;

    public void createNotificationChannel(NotificationChannel channel) {
        Recording.note("channel " + channel.getId());
    }

    public void notify(int id, Notification notification) {
        Recording.note("notify " + id + " " + notification);
    }

    public void cancel(int id) {
        Recording.note("notification cancel " + id);
    }
}
