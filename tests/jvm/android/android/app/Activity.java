package android.app;

import android.content.Context;
import android.os.Bundle;
import androidstub.Recording;

public class Activity extends Context {
    public Activity() {}

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    /** The stub's UI thread is a queue the test drains (androidstub.Recording.drainUiThread). */
    public final void runOnUiThread(Runnable action) {
        Recording.post(action);
    }

    public final void requestPermissions(String[] permissions, int requestCode) {
        Recording.note("requestPermissions " + String.join(",", permissions) + " " + requestCode);
    }
}
