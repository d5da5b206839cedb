package org.tarvik.cpp;

/** Static entry points the native game calls for the icon ad strip and the offer wall. */
public final class ADController {
    private ADController() {}

    public static void test() {}

    public static void hideIcon() {
        AppServices services = Services.get();
        if (services != null) services.showIconAd(false);
    }

    public static void showIcon() {
        AppServices services = Services.get();
        if (services != null) services.showIconAd(true);
    }

    public static void setIconAdY(int y) {
        AppServices services = Services.get();
        if (services != null) services.setIconAdY(y);
    }

    public static void setUseIcon(int value, boolean use) {
        AppServices services = Services.get();
        if (services != null) services.setUseIconAd(value, use);
    }

    public static void showOfferwall() {
        AppServices services = Services.get();
        if (services != null) services.showOfferWall();
    }
}
