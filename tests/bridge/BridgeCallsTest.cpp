/*
 * Checks that the game's static bridge functions turn into the right Java calls, without a JVM. A
 * BridgeRecorder takes the place of the handler that receives calls when there is no JVM, and
 * keeps each call as a printable line and as a record with class path, signature and arguments.
 * One table of calls drives both the test with a recorder and the test without one. Recorders and
 * handlers replace each other in process-wide state, so the tests rely on each one being put back
 * in reverse order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "ADController.h"
#include "GoogleAnalyticsTracker.h"
#include "NativeService.h"
#include "engine/core/LogCapture.h"
#include "engine/testing/BridgeRecorder.h"
#include "engine/testing/HeadlessHarness.h"

namespace {

// Pairs a bridge function, called with fixed arguments, with the exact text the recorder must hold
// afterwards: class, Java method name, and arguments with quotes and backslashes escaped.
struct CallCase {
    std::function<void()> call;
    const char* recorded;
};

// Every bridge function of the game, once, with arguments that must cross intact.
const CallCase kCalls[] = {
    {[] { NativeService::getTmpDirPath(); }, "NativeService.getTmpDirPath()"},
    {[] { NativeService::getCachePath(); }, "NativeService.getCachePath()"},
    {[] { NativeService::sendTweetWithImage("育てた😀 \"5\"", "/data/screenshot.jpg"); },
     R"(NativeService.sendTweetWithImage("育てた😀 \"5\"", "/data/screenshot.jpg"))"},
    {[] { NativeService::sendTweet("a\\b"); }, R"(NativeService.sendTweet("a\\b"))"},
    {[] { NativeService::navigateTo(""); }, R"(NativeService.navigateTo(""))"},
    {[] { NativeService::navigateToReview(); }, "NativeService.navigateToReview()"},
    {[] { NativeService::navigateToAppPage(); }, "NativeService.navigateToAppPage()"},
    {[] { NativeService::scheduleLocalNotification("満タン", "木がいっぱい", 1767227700); },
     R"(NativeService.scheduleLocalNotification("満タン", "木がいっぱい", 1767227700))"},
    {[] { NativeService::unscheduleLocalNotification(); }, "NativeService.unscheduleLocalNotification()"},
    {[] { NativeService::registPush(); }, "NativeService.registPush()"},
    {[] { ADController::test(); }, "ADController.test()"},
    {[] { ADController::hideIcon(); }, "ADController.hideIcon()"},
    {[] { ADController::showIcon(); }, "ADController.showIcon()"},
    {[] { ADController::setIconAdY(280); }, "ADController.setIconAdY(280)"},
    {[] { ADController::setUseIcon(-1, false); }, "ADController.setUseIcon(-1, false)"},
    {[] { ADController::showOfferWall(); }, "ADController.showOfferwall()"},
    {[] { GoogleAnalyticsTracker::setup(); }, "GoogleAnalyticsTracker.setup()"},
    {[] { GoogleAnalyticsTracker::sendAppView("stage_select"); },
     R"(GoogleAnalyticsTracker.sendAppView("stage_select"))"},
    {[] { GoogleAnalyticsTracker::sendEvent("PlayEvent", "UpdateScore", "1/3", INT_MAX); },
     R"(GoogleAnalyticsTracker.sendEvent("PlayEvent", "UpdateScore", "1/3", 2147483647))"},
};

// The expected name is that of the recorded Java method, which may differ from the C++ one:
// showOfferWall must arrive as showOfferwall.
TEST(BridgeCallsTest, EveryFunctionMakesOneCallNamingItsRow) {
    engine::BridgeRecorder recorder;
    for (const auto& c : kCalls) {
        // Without this the lines of earlier rows would pile up. Comparing the whole list then
        // shows that the row made one call and no second one.
        recorder.clear();
        c.call();
        ASSERT_EQ(recorder.lines(), std::vector<std::string>{c.recorded});
    }
}

// Uses one function of each class, with different parameter types, because the printed lines of
// the table show neither the package path nor the JNI types.
TEST(BridgeCallsTest, CallsCarryTheClassPathAndTheSignatureOfTheirRow) {
    engine::BridgeRecorder recorder;
    NativeService::scheduleLocalNotification("t", "c", 5);
    ADController::setUseIcon(3, true);
    GoogleAnalyticsTracker::sendEvent("a", "b", "c", 1);
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].classPath, "org/tarvik/cpp/NativeService");
    // JNI notation: two strings and a 32-bit int go in and nothing comes back. The fire time
    // therefore has to fit in an I, which NotificationTimeCrossesAsItsLow32Bits relies on.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(calls[1].classPath, "org/tarvik/cpp/ADController");
    EXPECT_EQ(calls[1].signature, "(IZ)V");
    EXPECT_EQ(calls[2].classPath, "org/tarvik/cpp/GoogleAnalyticsTracker");
    EXPECT_EQ(calls[2].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
}

TEST(BridgeCallsTest, PathGettersAnswerWhatTheStandInAnswers) {
    engine::BridgeRecorder recorder;
    // Asked before any answer is set, to fix the default: a recorder with nothing to say yields an
    // empty string.
    EXPECT_EQ(NativeService::getTmpDirPath(), "");
    recorder.answer("getTmpDirPath", "/data/日本語/tmp/");
    recorder.answer("getCachePath", "/data/cache/");
    EXPECT_EQ(NativeService::getTmpDirPath(), "/data/日本語/tmp/");
    EXPECT_EQ(NativeService::getCachePath(), "/data/cache/");
}

// No recorder is created here, so the calls go to whatever handles them by default. They must
// return normally for each row of the table, including those with text and number arguments.
TEST(BridgeCallsTest, WithoutAnyStandInEveryFunctionReturnsAndGettersAnswerEmpty) {
    engine::LogCapture log;
    for (const auto& c : kCalls) c.call();
    EXPECT_EQ(NativeService::getTmpDirPath(), "");
    EXPECT_EQ(NativeService::getCachePath(), "");
    // Asks for messages of every tag, so a warning from any of the calls above would fail the
    // comparison as well.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"TEST"}) << "only setUseIcon's own line";
}

TEST(BridgeCallsTest, SetUseIconWritesTestBeforeItsCall) {
    engine::BridgeRecorder recorder;
    engine::LogCapture log;
    bool loggedBeforeCall = false;
    // Replaces the recorder's handler for one call. The lambda samples the log at the moment the
    // call arrives; if no call arrived, the flag would stay false and the test would fail.
    engine::JavaBridge::NoJvmHandler previous =
        engine::JavaBridge::setNoJvmHandler([&](const engine::JavaCall&) {
            loggedBeforeCall = log.contains("TEST");
            return std::string();
        });
    ADController::setUseIcon(1, true);
    // Must happen before the locals captured by reference go out of scope, and before the recorder
    // is destroyed.
    engine::JavaBridge::setNoJvmHandler(previous);
    EXPECT_TRUE(loggedBeforeCall);
    EXPECT_EQ(log.messages("game"), std::vector<std::string>{"TEST"});
}

// The wire format keeps a 32-bit int; its bits are the fire time's low 32 bits, read unsigned by the
// Java side, so times after 2038-01-19 still arrive.
TEST(BridgeCallsTest, NotificationTimeCrossesAsItsLow32Bits) {
    struct TimeCase {
        int64_t fireTime;
        int wire;
    };
    // Around the point where the sign bit is reached. For example 4102444800 - 4294967296 =
    // -192522496 crosses the bridge, and reading those bits as unsigned gives 4102444800 again.
    const TimeCase cases[] = {
        {1767227700, 1767227700},
        {INT32_MAX, INT32_MAX},
        {int64_t{INT32_MAX} + 1, INT32_MIN},                      // 2038-01-19 03:14:08
        {4102444800, static_cast<int>(4102444800 - 4294967296)},  // 2100-01-01
        {int64_t{UINT32_MAX}, -1},                                // 2106-02-07, the last one that fits
    };
    engine::BridgeRecorder recorder;
    for (const auto& c : cases) {
        recorder.clear();
        NativeService::scheduleLocalNotification("t", "c", c.fireTime);
        auto calls = recorder.calls();
        ASSERT_EQ(calls.size(), 1u);
        // args[2] is the time; the two strings come before it.
        EXPECT_EQ(calls[0].args[2].number(), c.wire) << c.fireTime;
        // Does what the receiver has to do: reinterpret the int as unsigned and get the full fire
        // time back. This holds up to UINT32_MAX.
        EXPECT_EQ(static_cast<uint32_t>(calls[0].args[2].number()), static_cast<uint64_t>(c.fireTime))
            << c.fireTime;
    }
}

// These functions are handled in C++ alone. The null path is included because it must return
// normally and make no call either.
TEST(BridgeCallsTest, NativeOnlyFunctionsCallNothing) {
    engine::BridgeRecorder recorder;
    NativeService::dispatchEvent("event", "data");
    NativeService::deleteFile("/tmp/x");
    NativeService::deleteFile(nullptr);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(BridgeCallsTest, RecorderPutsBackTheHandlerBeforeIt) {
    engine::BridgeRecorder outer;
    {
        // The inner recorder lives only in this block. Its destructor has to reinstate the outer
        // one, or hideIcon below would go unrecorded.
        engine::BridgeRecorder inner;
        ADController::showIcon();
        EXPECT_EQ(inner.count("showIcon"), 1u);
    }
    ADController::hideIcon();
    // An exact match also shows that showIcon reached the inner recorder alone and was not passed
    // on to the outer one.
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"ADController.hideIcon()"});
}

// Declares no recorder of its own: the harness brings one, reachable through bridge(), and it
// keeps calls of different classes in one sequence.
TEST(BridgeCallsTest, TheHeadlessHarnessRecordsTheGamesCallsInOrder) {
    engine::HeadlessHarness harness;
    GoogleAnalyticsTracker::sendAppView("title");
    NativeService::registPush();
    EXPECT_EQ(harness.bridge().lines(),
              (std::vector<std::string>{R"(GoogleAnalyticsTracker.sendAppView("title"))",
                                        "NativeService.registPush()"}));
}

}  // namespace
