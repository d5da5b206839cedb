package android.content.res;

import androidstub.Recording;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;

/** Serves the folder Recording.assetsDir as the APK's assets. */
public final class AssetManager {
    public String[] list(String path) throws IOException {
        if (Recording.assetsDir.isEmpty()) throw new IOException("the test set no assets folder");
        String[] names = new File(Recording.assetsDir, path).list();
        if (names != null) java.util.Arrays.sort(names);
        return names != null ? names : new String[0];
    }

    public InputStream open(String fileName) throws IOException {
        return new FileInputStream(new File(Recording.assetsDir, fileName));
    }
}
