/*
 * Supplies one list of named calls that sends each listed bridge function through once, with fixed
 * arguments. The test programs whose Java side is faulty or absent loop over it and then check
 * logs and recordings themselves.
 */
#include "BridgeTable.h"

#include "ADController.h"
#include "GoogleAnalyticsTracker.h"
#include "NativeService.h"

namespace jvmtest {

const std::vector<BridgeCall>& everyBridgeFunction() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. The getters' results are dropped here; tests that care about them call the getters
    // directly. The order counts, because tests compare the recorded lines in sequence.
    static const std::vector<BridgeCall> calls = {
        {"getTmpDirPath", [] { NativeService::getTmpDirPath(); }},
        {"getCachePath", [] { NativeService::getCachePath(); }},
        {"sendTweetWithImage", [] { NativeService::sendTweetWithImage("日本語😀", "/data/shot.jpg"); }},
        {"sendTweet", [] { NativeService::sendTweet("\"quoted\""); }},
        {"navigateTo", [] { NativeService::navigateTo(""); }},
        {"navigateToReview", [] { NativeService::navigateToReview(); }},
        {"navigateToAppPage", [] { NativeService::navigateToAppPage(); }},
        {"scheduleLocalNotification", [] { NativeService::scheduleLocalNotification("t", "c", 4102444800); }},
        {"unscheduleLocalNotification", [] { NativeService::unscheduleLocalNotification(); }},
        {"registPush", [] { NativeService::registPush(); }},
        {"test", [] { ADController::test(); }},
        {"hideIcon", [] { ADController::hideIcon(); }},
        {"showIcon", [] { ADController::showIcon(); }},
        {"setIconAdY", [] { ADController::setIconAdY(280); }},
        {"setUseIcon", [] { ADController::setUseIcon(1, true); }},
        {"showOfferWall", [] { ADController::showOfferWall(); }},
        {"setup", [] { GoogleAnalyticsTracker::setup(); }},
        {"sendAppView", [] { GoogleAnalyticsTracker::sendAppView("title"); }},
        {"sendEvent", [] { GoogleAnalyticsTracker::sendEvent("PlayEvent", "UpdateScore", "1/1", 0); }},
    };
    return calls;
}

}  // namespace jvmtest
