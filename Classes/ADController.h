#pragma once

// The game's calls to the Java class "org/tarvik/cpp/ADController": the icon ad strip and the offer
// wall. Nothing happens when the Java side is missing.
class ADController {
public:
    static void test();
    static void hideIcon();
    static void showIcon();
    // In the Java side's units; the stage select screen passes 280.
    static void setIconAdY(int y);
    static void setUseIcon(int value, bool use);
    static void showOfferWall();
};
