package org.tarvik.cpp;

import android.content.ContentProvider;
import android.content.ContentValues;
import android.content.Context;
import android.database.Cursor;
import android.database.MatrixCursor;
import android.net.Uri;
import android.os.ParcelFileDescriptor;
import android.provider.OpenableColumns;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * Hands the picture of the last share to the app the player shares with: a copy of it, read-only,
 * under one fixed content URI. Not exported; the share intent grants read access to that URI alone, so
 * no path from outside ever reaches the file system (Android 7+ refuses file:// URIs anyway).
 */
public class ShareImageProvider extends ContentProvider {
    static final String PICTURE_NAME = "picture.jpg";

    /** The provider's one URI; the authority is declared in AndroidManifest.xml. */
    static Uri pictureUri(Context context) {
        return Uri.parse("content://" + context.getPackageName() + ".shareimage/" + PICTURE_NAME);
    }

    /** Replaces the shared copy with `picture` and answers the URI that serves it. */
    static Uri keep(Context context, File picture) throws IOException {
        File kept = keptPicture(context);
        File folder = kept.getParentFile();
        if (!folder.isDirectory() && !folder.mkdirs()) throw new IOException("cannot create " + folder);
        try (InputStream in = new FileInputStream(picture); OutputStream out = new FileOutputStream(kept)) {
            byte[] buffer = new byte[64 * 1024];
            for (int read; (read = in.read(buffer)) > 0;) out.write(buffer, 0, read);
        }
        return pictureUri(context);
    }

    private static File keptPicture(Context context) {
        return new File(new File(context.getCacheDir(), "share"), PICTURE_NAME);
    }

    @Override
    public boolean onCreate() {
        return true;
    }

    @Override
    public ParcelFileDescriptor openFile(Uri uri, String mode) throws FileNotFoundException {
        Context context = getContext();
        if (context == null || !pictureUri(context).equals(uri)) throw new FileNotFoundException(String.valueOf(uri));
        if (!"r".equals(mode)) throw new FileNotFoundException("read-only: " + uri);
        return ParcelFileDescriptor.open(keptPicture(context), ParcelFileDescriptor.MODE_READ_ONLY);
    }

    @Override
    public String getType(Uri uri) {
        Context context = getContext();
        return context != null && pictureUri(context).equals(uri) ? "image/jpeg" : null;
    }

    /** The picture's name and size, which apps that receive a share commonly ask for first. */
    @Override
    public Cursor query(Uri uri, String[] projection, String selection, String[] selectionArgs, String sortOrder) {
        Context context = getContext();
        if (context == null || !pictureUri(context).equals(uri)) return null;
        String[] columns = projection != null ? projection : new String[] {OpenableColumns.DISPLAY_NAME, OpenableColumns.SIZE};
        Object[] row = new Object[columns.length];
        for (int i = 0; i < columns.length; ++i) {
            if (OpenableColumns.DISPLAY_NAME.equals(columns[i])) row[i] = PICTURE_NAME;
            if (OpenableColumns.SIZE.equals(columns[i])) row[i] = keptPicture(context).length();
        }
        MatrixCursor cursor = new MatrixCursor(columns, 1);
        cursor.addRow(row);
        return cursor;
    }

    @Override
    public Uri insert(Uri uri, ContentValues values) {
        throw new UnsupportedOperationException("read-only");
    }

    @Override
    public int delete(Uri uri, String selection, String[] selectionArgs) {
        throw new UnsupportedOperationException("read-only");
    }

    @Override
    public int update(Uri uri, ContentValues values, String selection, String[] selectionArgs) {
        throw new UnsupportedOperationException("read-only");
    }
}
