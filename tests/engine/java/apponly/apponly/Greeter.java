package apponly;

/** Lives only in a jar that is not on the class path: reachable through its own class loader alone. */
public final class Greeter {
    private Greeter() {}

    public static String greet(String name) {
        return "hello " + name;
    }
}
