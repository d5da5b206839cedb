package android.system;

import androidstub.Recording;

public final class Os {
    private Os() {}

    /** The stub does not change the process environment; it records the call. */
    public static void setenv(String name, String value, boolean overwrite) throws ErrnoException {
        Recording.note("setenv " + name + "=" + value);
    }
}
