package bridgetest;

/** Records what native calls pass in; the test reads it back in forms that survive any conversion. */
public final class Recorder {
    private static String text = "";
    private static String other = "";
    private static int number;
    private static boolean flag;
    private static int calls;

    private Recorder() {}

    public static void record(String text, String other, int number, boolean flag) {
        Recorder.text = text;
        Recorder.other = other;
        Recorder.number = number;
        Recorder.flag = flag;
        ++calls;
    }

    public static void touch() {
        ++calls;
    }

    public static int calls() {
        return calls;
    }

    /** The code points of the last text as lower-case hex, space-separated: plain ASCII. */
    public static String textCodePoints() {
        return codePoints(text);
    }

    public static String otherCodePoints() {
        return codePoints(other);
    }

    public static int number() {
        return number;
    }

    public static boolean flag() {
        return flag;
    }

    /** The text, a bar and its length in UTF-16 units. */
    public static String echo(String text) {
        return text + "|" + text.length();
    }

    /** A string whose code points are given as hex, made on the Java side. */
    public static String fromCodePoints(String hex) {
        StringBuilder out = new StringBuilder();
        for (String part : hex.trim().split(" ")) {
            if (!part.isEmpty()) out.appendCodePoint(Integer.parseInt(part, 16));
        }
        return out.toString();
    }

    public static int twice(int value) {
        return value * 2;
    }

    public static boolean negate(boolean value) {
        return !value;
    }

    public static String nothing() {
        return null;
    }

    public static void fail() {
        throw new IllegalStateException("thrown on purpose");
    }

    private static String codePoints(String value) {
        StringBuilder out = new StringBuilder();
        value.codePoints().forEach(
                c -> out.append(out.length() == 0 ? "" : " ").append(Integer.toHexString(c)));
        return out.toString();
    }
}
