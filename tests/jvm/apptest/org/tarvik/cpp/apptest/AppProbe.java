package org.tarvik.cpp.apptest;

import android.app.AlarmManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.content.pm.ProviderInfo;
import android.net.Uri;
import android.os.ParcelFileDescriptor;
import androidstub.Recording;
import java.io.FileNotFoundException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Map;
import org.tarvik.cpp.AppServices;
import org.tarvik.cpp.LocalNotificationReceiver;
import org.tarvik.cpp.ShareImageProvider;
import org.tarvik.cpp.Services;

/** Runs inside the application's class loader, as an instrumentation test would on a device. */
public final class AppProbe {
    private AppProbe() {}

    /** What the started intent at `index` carries, the chooser's target spelt out. */
    public static String startedIntent(int index) {
        Intent intent = (Intent) Recording.startedIntents().get(index);
        Intent target = intent.stubExtraIntent();
        return target != null ? intent.getAction() + " of " + target : intent.toString();
    }

    /** The shared picture's bytes as the provider serves `uri` in `mode`, or the refusal. */
    public static String openShared(String uri, String mode) {
        ShareImageProvider provider = new ShareImageProvider();
        provider.attachInfo((Context) jvmtestActivity(), new ProviderInfo());
        try (ParcelFileDescriptor descriptor = provider.openFile(Uri.parse(uri), mode)) {
            return "read-only " + (descriptor.stubMode() == ParcelFileDescriptor.MODE_READ_ONLY) + ": "
                    + new String(Files.readAllBytes(descriptor.stubFile().toPath()), StandardCharsets.UTF_8);
        } catch (FileNotFoundException e) {
            return "refused";
        } catch (java.io.IOException e) {
            return e.toString();
        }
    }

    /** What the provider answers a query for `uri` with the default columns, or "null". */
    public static String queryShared(String uri) {
        ShareImageProvider provider = new ShareImageProvider();
        provider.attachInfo((Context) jvmtestActivity(), new ProviderInfo());
        return String.valueOf(provider.query(Uri.parse(uri), null, null, null, null));
    }

    /** Fires every pending alarm: the receiver posts its notification. */
    public static void fireAlarms() {
        Context context = (Context) jvmtestActivity();
        AlarmManager alarms = (AlarmManager) context.getSystemService(Context.ALARM_SERVICE);
        for (Map.Entry<PendingIntent, Long> alarm : alarms.stubPending().entrySet()) {
            new LocalNotificationReceiver().onReceive(context, alarm.getKey().stubIntent());
        }
    }

    public static int pendingAlarms() {
        Context context = (Context) jvmtestActivity();
        return ((AlarmManager) context.getSystemService(Context.ALARM_SERVICE)).stubPending().size();
    }

    /** Platform services whose every call throws an Error, which no bridge class may swallow. */
    public static void installFailingServices() {
        Services.install((AppServices) java.lang.reflect.Proxy.newProxyInstance(AppProbe.class.getClassLoader(),
                new Class<?>[] {AppServices.class}, (proxy, method, args) -> {
                    throw new AssertionError("thrown on purpose by " + method.getName());
                }));
    }

    /** The arguments SDL's activity would hand to SDL_main. */
    public static String mainArguments() throws ReflectiveOperationException {
        Object activity = jvmtestActivity();
        java.lang.reflect.Method arguments = activity.getClass().getDeclaredMethod("getArguments");
        arguments.setAccessible(true);
        return String.join(" ", (String[]) arguments.invoke(activity));
    }

    public static void withoutStoreApp() {
        Recording.unhandledSchemes.add("market");
    }

    public static void grantNotifications() {
        Recording.notificationsGranted = true;
    }

    private static Object jvmtestActivity() {
        try {
            return Class.forName("jvmtest.AndroidApp").getMethod("activity").invoke(null);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }
}
