/*
 * Calls the bridge functions in a JVM that lacks the game's classes and checks that they return
 * quietly. The environment starts that JVM and gives it to the bridge first.
 */
#include <gtest/gtest.h>

#include "BridgeTable.h"
#include "JvmProcess.h"
#include "NativeService.h"
#include "engine/core/LogCapture.h"
#include "engine/java/JavaBridge.h"

// A JVM that has none of the game's Java classes (only the platform): every bridge function returns,
// does nothing, and the getters answer "".
namespace {

class NoGameClassesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        JavaVM* vm = jvmtest::startJvm({ANDROID_STUBS_JAR});
        ASSERT_NE(vm, nullptr);
        engine::JavaBridge::onLoad(vm);
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new NoGameClassesEnvironment);

TEST(NoGameClassesTest, EveryFunctionReturnsAndGettersAnswerEmpty) {
    // Makes sure the bridge really has a JVM; otherwise the calls could do nothing for a different
    // reason than the missing classes.
    ASSERT_NE(engine::JavaBridge::getEnv(), nullptr);
    engine::LogCapture log;
    for (const auto& c : jvmtest::everyBridgeFunction()) c.call();
    EXPECT_EQ(NativeService::getTmpDirPath(), "");
    EXPECT_EQ(NativeService::getCachePath(), "");
    // A missing class must be logged, as the next check shows, but below the error level.
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    EXPECT_TRUE(log.contains("class org/tarvik/cpp/NativeService not found"));
    EXPECT_FALSE(engine::JavaBridge::getEnv()->ExceptionCheck());
    EXPECT_EQ(jvmtest::jvmOutput().find("WARNING"), std::string::npos) << jvmtest::jvmOutput();
}

}  // namespace
