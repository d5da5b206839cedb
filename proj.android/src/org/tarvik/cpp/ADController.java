package org.tarvik.cpp;

/** Static entry points the native game calls for the icon ad strip and the offer wall. */
public final class ADController {
    private ADController() {}

    public static void test() {
        Services.call("test", s -> {});
    }

    public static void hideIcon() {
        Services.call("hideIcon", s -> s.showIconAd(false));
    }

    public static void showIcon() {
        Services.call("showIcon", s -> s.showIconAd(true));
    }

    public static void setIconAdY(int y) {
        Services.call("setIconAdY", s -> s.setIconAdY(y));
    }

    public static void setUseIcon(int value, boolean use) {
        Services.call("setUseIcon", s -> s.setUseIconAd(value, use));
    }

    public static void showOfferwall() {
        Services.call("showOfferwall", AppServices::showOfferWall);
    }
}
