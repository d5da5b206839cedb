package org.tarvik.cpp;

import android.content.Context;
import android.content.res.AssetManager;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * The game reads its content as plain files, but an APK's assets are not on the file system: they are
 * unpacked once per installed APK into the app's private files, and the game is told where
 * (ZORVEL_ASSETS). Unpacked into a fresh folder that replaces the old one only when complete, so a
 * half-finished copy is never used.
 */
final class AssetUnpacker {
    static final String ENVIRONMENT = "ZORVEL_ASSETS";
    private static final String STAMP = ".unpacked-from";

    private AssetUnpacker() {}

    /** The folder holding the content, ending in "/"; unpacks it first when this APK has not yet. */
    static String unpack(Context context) throws IOException {
        File target = new File(context.getFilesDir(), "assets");
        String stamp = apkStamp(context);
        if (stamp.equals(read(new File(target, STAMP)))) return target.getAbsolutePath() + "/";
        File fresh = new File(context.getFilesDir(), "assets.new");
        deleteTree(fresh);
        int files = copyTree(context.getAssets(), "", fresh);
        write(new File(fresh, STAMP), stamp);
        File old = new File(context.getFilesDir(), "assets.old");
        deleteTree(old);
        if (target.exists() && !target.renameTo(old)) throw new IOException("cannot move " + target);
        if (!fresh.renameTo(target)) throw new IOException("cannot move " + fresh + " to " + target);
        deleteTree(old);
        Log.d(Services.TAG, "unpacked " + files + " content files");
        return target.getAbsolutePath() + "/";
    }

    /** Unpacks and tells the native side, which starts later (SDL_main), where the content is. */
    static void unpackForNative(Context context) {
        try {
            Os.setenv(ENVIRONMENT, unpack(context), true);
        } catch (IOException | ErrnoException e) {
            Log.e(Services.TAG, "cannot unpack the content", e);
        }
    }

    // The installed APK's path and time: a new install or update gives a new stamp.
    private static String apkStamp(Context context) {
        File apk = new File(context.getApplicationInfo().sourceDir);
        return apk.getAbsolutePath() + " " + apk.lastModified() + " " + apk.length();
    }

    // An asset path lists its entries when it is a folder and nothing when it is a file.
    private static int copyTree(AssetManager assets, String path, File destination) throws IOException {
        String[] entries = assets.list(path);
        if (entries == null || entries.length == 0) {
            File parent = destination.getParentFile();
            if (!parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot create " + parent);
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(destination)) {
                byte[] buffer = new byte[64 * 1024];
                for (int read; (read = in.read(buffer)) > 0;) out.write(buffer, 0, read);
            }
            return 1;
        }
        if (!destination.isDirectory() && !destination.mkdirs()) throw new IOException("cannot create " + destination);
        int files = 0;
        for (String entry : entries) {
            files += copyTree(assets, path.isEmpty() ? entry : path + "/" + entry, new File(destination, entry));
        }
        return files;
    }

    private static String read(File file) {
        try (InputStream in = new FileInputStream(file)) {
            byte[] bytes = new byte[(int) file.length()];
            int length = in.read(bytes);
            return new String(bytes, 0, Math.max(length, 0), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    private static void write(File file, String text) throws IOException {
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.getBytes(StandardCharsets.UTF_8));
        }
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        if (file.exists() && !file.delete()) Log.w(Services.TAG, "cannot delete " + file);
    }
}
