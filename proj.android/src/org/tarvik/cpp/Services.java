package org.tarvik.cpp;

/** The installed platform services; until one is installed every bridge call does nothing. */
public final class Services {
    private static volatile AppServices current;

    private Services() {}

    public static void install(AppServices services) {
        current = services;
    }

    static AppServices get() {
        return current;
    }
}
