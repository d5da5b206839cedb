#include <gtest/gtest.h>

#include <sstream>

#include "Checks.h"
#include "engine/core/LogCapture.h"

namespace {

// The shipped content passes every check; on failure the message lists the validator's fault lines.
TEST(RealAssets, ShippedContentIsClean) {
    engine::LogCapture quiet;
    validate::Report report;
    validate::checkAll(validate::ContentFolder(ZORVEL_SOURCE_DIR "/assets"), report);
    std::ostringstream lines;
    report.print(lines);
    EXPECT_TRUE(report.clean()) << "assets/ has content faults:\n" << lines.str();
}

}  // namespace
