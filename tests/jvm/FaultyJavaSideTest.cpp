/*
 * Runs the bridge functions against a deliberately incomplete Java side, and checks that missing
 * methods, null results and exceptions neither stop later calls nor stay pending. The environment
 * starts the JVM and hands it to the bridge before the first test.
 */
#include <gtest/gtest.h>

#include "ADController.h"
#include "BridgeTable.h"
#include "JvmProcess.h"
#include "NativeService.h"
#include "engine/core/LogCapture.h"
#include "engine/java/JavaBridge.h"

// A Java side that is not what the game expects: no showOfferwall (a build without the ad class's
// offer wall), most methods missing, getters that answer null, a method that throws.
namespace {

using engine::JavaBridge;

class FaultyJavaSideEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        JavaVM* vm = jvmtest::startJvm({ANDROID_STUBS_JAR, FAULTY_JAVA_SIDE_JAR});
        ASSERT_NE(vm, nullptr);
        // The bridge is given the JVM directly; it needs it before any call can reach Java.
        JavaBridge::onLoad(vm);
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new FaultyJavaSideEnvironment);

std::string recorded() {
    return JavaBridge::callStaticStringMethod("androidstub/Recording", "lines", "()Ljava/lang/String;");
}

TEST(FaultyJavaSideTest, MissingMethodsDoNothingAndTheOthersStillArrive) {
    engine::LogCapture log;
    // sendTweet throws early in this list, yet navigateToReview and showIcon, which come later,
    // must still be recorded.
    for (const auto& c : jvmtest::everyBridgeFunction()) c.call();
    EXPECT_TRUE(log.contains("no static method org/tarvik/cpp/ADController.showOfferwall()V"));
    EXPECT_EQ(recorded(),
              "D/faulty: sendTweetWithImage 日本語😀 /data/shot.jpg\nD/faulty: navigateToReview\nD/faulty: "
              "showIcon");
    EXPECT_FALSE(JavaBridge::getEnv()->ExceptionCheck());
}

// A null reference must turn into "", since a std::string has no null state.
TEST(FaultyJavaSideTest, ANullStringResultReadsEmpty) {
    EXPECT_EQ(NativeService::getTmpDirPath(), "");
    EXPECT_EQ(NativeService::getCachePath(), "");
}

TEST(FaultyJavaSideTest, AThrowingMethodReturnsWithOneLogLineAndTheNextCallWorks) {
    engine::LogCapture log;
    NativeService::sendTweet("a");
    // A pending exception would make the next JNI call illegal, so the bridge has to clear it
    // before returning.
    EXPECT_FALSE(JavaBridge::getEnv()->ExceptionCheck());
    EXPECT_EQ(log.messages("java"),
              std::vector<std::string>{"org/tarvik/cpp/NativeService.sendTweet(Ljava/lang/String;)V threw"});
    ADController::showIcon();
    EXPECT_EQ(recorded(), "D/faulty: showIcon");
    EXPECT_EQ(jvmtest::jvmOutput().find("WARNING"), std::string::npos) << jvmtest::jvmOutput();
}

}  // namespace
