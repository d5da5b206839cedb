package android.os;

public class Build {
    public static class VERSION {
        /** Not a compile-time constant, as on a device: the test picks it with -Dandroidstub.sdk. */
        public static final int SDK_INT = Integer.getInteger("androidstub.sdk", 34);
    }

    public static class VERSION_CODES {
        public static final int O = 26;
        public static final int TIRAMISU = 33;
    }
}
