package org.tarvik.cpp;

import android.app.Notification;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;

/** Shows the notification scheduled by AppActivity when its alarm fires. */
public class LocalNotificationReceiver extends BroadcastReceiver {
    static final String EXTRA_TITLE = "title";
    static final String EXTRA_CONTENT = "content";

    @Override
    public void onReceive(Context context, Intent intent) {
        Intent open = new Intent(context, AppActivity.class);
        PendingIntent tap = PendingIntent.getActivity(context, 0, open, PendingIntent.FLAG_IMMUTABLE);
        Notification notification = new Notification.Builder(context)
                .setSmallIcon(context.getApplicationInfo().icon)
                .setContentTitle(intent.getStringExtra(EXTRA_TITLE))
                .setContentText(intent.getStringExtra(EXTRA_CONTENT))
                .setContentIntent(tap)
                .setAutoCancel(true)
                .build();
        NotificationManager manager =
                (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        manager.notify(1, notification);
    }
}
