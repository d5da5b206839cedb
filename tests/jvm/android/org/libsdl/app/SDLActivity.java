package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/**
 * Stands in for SDL's activity: only what AppActivity uses. As SDL's does, onCreate loads the
 * libraries getLibraries names, in order, through the application's own class loader.
 */
public class SDLActivity extends Activity {
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    protected String[] getArguments() {
        return new String[0];
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        for (String library : getLibraries()) System.loadLibrary(library);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
    }
}
