package android.content;

import android.app.AlarmManager;
import android.app.NotificationManager;
import android.content.pm.ApplicationInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import androidstub.Recording;
import java.io.File;

/** The stub has one context for the whole process: package "org.tarvik.cpp", the test's cache folder. */
public abstract class Context {
    public static final String ALARM_SERVICE = "alarm";
    public static final String NOTIFICATION_SERVICE = "notification";

    private static final AlarmManager alarms = new AlarmManager();
    private static final NotificationManager notifications = new NotificationManager();

    public String getPackageName() {
        return "org.tarvik.cpp";
    }

    public File getCacheDir() {
        return new File(Recording.cacheDir);
    }

    public File getFilesDir() {
        return new File(Recording.cacheDir, "files");
    }

    public ApplicationInfo getApplicationInfo() {
        ApplicationInfo info = new ApplicationInfo();
        info.icon = 0x7f010000;
        info.sourceDir = Recording.apkPath;
        return info;
    }

    public AssetManager getAssets() {
        return new AssetManager();
    }

    public Object getSystemService(String name) {
        switch (name) {
            case ALARM_SERVICE:
                return alarms;
            case NOTIFICATION_SERVICE:
                return notifications;
            default:
                return null;
        }
    }

    public int checkSelfPermission(String permission) {
        return Recording.notificationsGranted ? PackageManager.PERMISSION_GRANTED : PackageManager.PERMISSION_DENIED;
    }

    /** Throws ActivityNotFoundException for a view of a link whose scheme no installed app handles. */
    public void startActivity(Intent intent) {
        if (Intent.ACTION_VIEW.equals(intent.getAction()) && intent.getData() != null
                && Recording.unhandledSchemes.contains(intent.getData().getScheme())) {
            throw new ActivityNotFoundException("No Activity found to handle " + intent);
        }
        Recording.started(intent);
        Recording.note("startActivity " + intent);
    }
}
