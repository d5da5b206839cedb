package org.tarvik.cpp;

import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.os.Build;

/** Posts the notification scheduled by AppActivity when its alarm fires, on the "molds" channel. */
public class LocalNotificationReceiver extends BroadcastReceiver {
    static final String EXTRA_TITLE = "title";
    static final String EXTRA_CONTENT = "content";
    static final String CHANNEL_ID = "molds";
    static final int NOTIFICATION_ID = 1;

    /** The alarm's intent. One pending at a time: the same request code replaces or cancels it. */
    static PendingIntent pendingIntent(Context context, String title, String content) {
        Intent intent = new Intent(context, LocalNotificationReceiver.class);
        intent.putExtra(EXTRA_TITLE, title);
        intent.putExtra(EXTRA_CONTENT, content);
        return PendingIntent.getBroadcast(
                context, 0, intent, PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    @Override
    public void onReceive(Context context, Intent intent) {
        NotificationManager manager = (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        Notification.Builder builder;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            manager.createNotificationChannel(
                    new NotificationChannel(CHANNEL_ID, "Molds", NotificationManager.IMPORTANCE_DEFAULT));
            builder = new Notification.Builder(context, CHANNEL_ID);
        } else {
            builder = new Notification.Builder(context);
        }
        Intent open = new Intent(context, AppActivity.class);
        PendingIntent tap = PendingIntent.getActivity(context, 0, open, PendingIntent.FLAG_IMMUTABLE);
        Notification notification = builder.setSmallIcon(context.getApplicationInfo().icon)
                                            .setContentTitle(intent.getStringExtra(EXTRA_TITLE))
                                            .setContentText(intent.getStringExtra(EXTRA_CONTENT))
                                            .setContentIntent(tap)
                                            .setAutoCancel(true)
                                            .build();
        manager.notify(NOTIFICATION_ID, notification);
    }
}
