/*
 * Checks the log's formatting, its assertion macro and the replacement of its sink, including
 * sinks that call back into the log. LogCapture collects lines while it lives and hands back to
 * the earlier receiver afterwards. The cases that could block forever run their work through
 * finishesWithin.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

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
    // A failed condition logs one line and execution goes on to the next statement; the true one
    // below adds no line.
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

// Runs `work` on its own thread; a deadlock there ends the process with a failure instead of hanging
// the suite.
template <typename Work>
void finishesWithin(std::chrono::seconds limit, Work work) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    // Detached, because joining a deadlocked thread would hang the suite as well.
    std::thread(std::move(task)).detach();
    if (done.wait_for(limit) == std::future_status::ready) return;
    std::printf("the log deadlocked\n");  // stderr may be captured by the test
    // _Exit neither flushes streams nor runs exit handlers, so the message has to be pushed out
    // first.
    std::fflush(stdout);
    std::_Exit(1);
}

TEST(LogTest, SinkMayLogAndAssertAndItsOwnLinesReachStderrOnce) {
    int calls = 0;
    // While the sink handles "outer", its own warning and failed assertion go straight to stderr.
    // Sending them back here would recurse without end, and calls would pass 1.
    Log::Sink previous = Log::setSink([&calls](const LogLine& line) {
        ++calls;
        logWarning("sink", "handling %s", line.message.c_str());
        ENGINE_ASSERT(line.message != "outer", "the sink asserts");
    });
    testing::internal::CaptureStderr();
    finishesWithin(std::chrono::seconds(10), [] { logDebug("t", "outer"); });
    std::string stderrText = testing::internal::GetCapturedStderr();
    // The sink refers to the local counter, so it has to be taken out before the test returns.
    Log::setSink(std::move(previous));
    EXPECT_EQ(calls, 1) << "the sink's own lines do not come back into it";
    EXPECT_EQ(stderrText, "W/sink: handling outer\nE/assert: the sink asserts\n");
}

TEST(LogTest, SinkMayReplaceItselfWhileHandlingALine) {
    LogCapture capture;
    Log::Sink previous;
    // Captured by reference because the old sink is known only once setSink returns. The
    // replacement drops the callable that is running, so the log must keep it alive until it is
    // done.
    previous = Log::setSink([&previous](const LogLine&) { Log::setSink(previous); });
    finishesWithin(std::chrono::seconds(10), [] { logDebug("t", "swap"); });
    logDebug("t", "after");
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace engine
