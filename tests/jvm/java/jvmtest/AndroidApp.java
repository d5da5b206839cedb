package jvmtest;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * Starts the game's Java side as Android would: its classes (and SDL's activity) in a class loader of
 * their own over the framework (the stubs, on the class path), that loader as the thread's context
 * loader, the activity created and its onCreate run, which loads the native libraries.
 */
public final class AndroidApp {
    private static URLClassLoader appLoader;
    private static Object activity;

    private AndroidApp() {}

    /** `jars`: the application's jars, separated by File.pathSeparator. "" when started, else why not. */
    public static String start(String jars) {
        try {
            List<URL> urls = new ArrayList<>();
            for (String jar : jars.split(File.pathSeparator)) urls.add(new File(jar).toURI().toURL());
            appLoader = new URLClassLoader(urls.toArray(new URL[0]), AndroidApp.class.getClassLoader());
            Thread.currentThread().setContextClassLoader(appLoader);
            activity = appLoader.loadClass("org.tarvik.cpp.AppActivity").getDeclaredConstructor().newInstance();
            invoke(activity, "onCreate", new Class<?>[] {android.os.Bundle.class}, new Object[] {null});
            return "";
        } catch (ReflectiveOperationException | java.io.IOException | RuntimeException | LinkageError e) {
            return e.toString();
        }
    }

    /** Runs the activity's onDestroy: the bridge classes go back to only logging. */
    public static void destroy() throws ReflectiveOperationException {
        invoke(activity, "onDestroy", new Class<?>[0], new Object[0]);
    }

    /** Creates the activity again, as after a rotation (the library stays loaded). */
    public static void recreate() throws ReflectiveOperationException {
        activity = appLoader.loadClass("org.tarvik.cpp.AppActivity").getDeclaredConstructor().newInstance();
        invoke(activity, "onCreate", new Class<?>[] {android.os.Bundle.class}, new Object[] {null});
    }

    public static Object activity() {
        return activity;
    }

    /** A class of the application, through its loader. */
    public static Class<?> appClass(String name) throws ClassNotFoundException {
        return appLoader.loadClass(name);
    }

    /**
     * The classes AndroidManifest.xml names (".Name" relative to its package) that do not load; "none"
     * when all do.
     */
    public static String missingManifestClasses(String manifestPath) {
        Element manifest;
        try {
            manifest = readManifest(manifestPath);
        } catch (Exception e) {
            return "cannot read " + manifestPath + ": " + e;
        }
        String packageName = "org.tarvik.cpp";
        List<String> missing = new ArrayList<>();
        for (String tag : new String[] {"activity", "provider", "receiver", "service"}) {
            NodeList nodes = manifest.getElementsByTagName(tag);
            for (int i = 0; i < nodes.getLength(); ++i) {
                String name = ((Element) nodes.item(i)).getAttribute("android:name");
                String className = name.startsWith(".") ? packageName + name : name;
                try {
                    Class.forName(className, false, appLoader);
                } catch (ClassNotFoundException e) {
                    missing.add(className);
                }
            }
        }
        if (nodesNamed(manifest) == 0) return "no classes named";
        return missing.isEmpty() ? "none" : String.join(" ", missing);
    }

    /**
     * How the manifest declares the components and permissions, one "tag name attribute=value..." line
     * each (the android: prefix left off), in document order.
     */
    public static String manifestDeclarations(String manifestPath) {
        Element manifest;
        try {
            manifest = readManifest(manifestPath);
        } catch (Exception e) {
            return "cannot read " + manifestPath + ": " + e;
        }
        List<String> lines = new ArrayList<>();
        for (String tag : new String[] {"uses-permission", "activity", "provider", "receiver"}) {
            NodeList nodes = manifest.getElementsByTagName(tag);
            for (int i = 0; i < nodes.getLength(); ++i) {
                Element element = (Element) nodes.item(i);
                StringBuilder line = new StringBuilder(tag).append(' ').append(element.getAttribute("android:name"));
                for (String attribute : new String[] {"exported", "grantUriPermissions", "authorities"}) {
                    if (element.hasAttribute("android:" + attribute)) {
                        line.append(' ').append(attribute).append('=').append(element.getAttribute("android:" + attribute));
                    }
                }
                lines.add(line.toString());
            }
        }
        return String.join("\n", lines);
    }

    private static Element readManifest(String manifestPath) throws Exception {
        return DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(new File(manifestPath))
                .getDocumentElement();
    }

    private static int nodesNamed(Element manifest) {
        int count = 0;
        for (String tag : new String[] {"activity", "provider", "receiver", "service"}) {
            count += manifest.getElementsByTagName(tag).getLength();
        }
        return count;
    }

    static Object invoke(Object target, String name, Class<?>[] types, Object[] args)
            throws ReflectiveOperationException {
        for (Class<?> c = target.getClass(); c != null; c = c.getSuperclass()) {
            try {
                Method method = c.getDeclaredMethod(name, types);
                method.setAccessible(true);
                return method.invoke(target, args);
            } catch (NoSuchMethodException e) {
                // declared further up
            }
        }
        throw new NoSuchMethodException(name);
    }
}
