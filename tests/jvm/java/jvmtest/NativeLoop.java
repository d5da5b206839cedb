package jvmtest;

/**
 * Enters native code from Java and stays there, as SDL's thread runs the game inside one native call
 * on Android: the JVM then checks the local references that call makes against its capacity.
 */
public final class NativeLoop {
    private NativeLoop() {}

    /** Registered by the test; runs the calls it was given. */
    static native void run();

    public static void enter() {
        run();
    }
}
