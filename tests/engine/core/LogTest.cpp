#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

TEST(LogTest, CaptureHoldsExactlyTheFormattedMessage) {
    LogCapture capture;
    logDebug("resource", "resource:%s request", "1:friend.plist");
    logDebug("main", "%d=>%d", 1, 0);
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"resource:1:friend.plist request", "1=>0"}));
    EXPECT_EQ(capture.messages("main"), std::vector<std::string>{"1=>0"});
}

TEST(LogTest, FailedAssertionLogsAndCarriesOn) {
    LogCapture capture;
    int reached = 0;
    ENGINE_ASSERT(1 + 1 == 3, "OverMolds");
    ++reached;
    ENGINE_ASSERT(true, "never");
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].tag, "assert");
    EXPECT_EQ(capture.lines()[0].message, "OverMolds");
}

TEST(LogTest, CapturesNestAndRestore) {
    LogCapture outer;
    {
        LogCapture inner;
        logDebug("t", "inner");
        EXPECT_TRUE(inner.contains("inner"));
    }
    logDebug("t", "outer");
    EXPECT_EQ(outer.messages(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace engine
