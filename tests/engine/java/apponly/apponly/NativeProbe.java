package apponly;

/**
 * Loads a native library the way an Android activity does: from a class of the application's own
 * loader, with that loader as the thread's context loader.
 */
public final class NativeProbe {
    private NativeProbe() {}

    public static void load(String libraryPath) {
        Thread thread = Thread.currentThread();
        ClassLoader previous = thread.getContextClassLoader();
        thread.setContextClassLoader(NativeProbe.class.getClassLoader());
        try {
            System.load(libraryPath);
        } finally {
            thread.setContextClassLoader(previous);
        }
    }

    /** Asks Greeter for a greeting from a thread the native side starts and attaches itself. */
    public static native String greetFromNativeThread(String name);
}
