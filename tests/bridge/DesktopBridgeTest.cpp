/*
 * Runs the game's bridge functions against the desktop handler and checks what it logs, answers
 * and writes to disk. Each test gets a fresh temporary folder as the writable path, then installs
 * the handler, calls the game's functions and compares the log lines under the "bridge" tag with
 * the files left in that folder. The handler and the writable path are process-wide, so the
 * fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ADController.h"
#include "GoogleAnalyticsTracker.h"
#include "NativeService.h"
#include "desktop/DesktopBridge.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/java/JavaBridge.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so a comparison with expected content
// fails rather than throws.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// the next call reads them. An existing file is replaced.
void writeWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class DesktopBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvel-bridge-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the slash can be added only
        // afterwards. Tests append plain names to dataDir and rely on that slash.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern + "/";
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        desktop::DesktopBridge::install();
    }
    void TearDown() override {
        // An empty handler uninstalls the desktop one before its folder is deleted.
        engine::JavaBridge::setNoJvmHandler({});
        engine::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dataDir);
    }

    std::string dataDir;
    // Constructed before SetUp runs, so lines logged while the bridge is installed would show up
    // in the exact comparisons too.
    engine::LogCapture log;
};

TEST_F(DesktopBridgeTest, EachCallIsOneLineUnderTheBridgeTag) {
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {[] { GoogleAnalyticsTracker::sendAppView("stage_select"); },
         R"(GoogleAnalyticsTracker.sendAppView("stage_select"))"},
        {[] { NativeService::sendTweet("モールド😀を育てた \"x\" \\o/"); },
         R"(NativeService.sendTweet("モールド😀を育てた \"x\" \\o/"))"},
        {[] { NativeService::scheduleLocalNotification("満タン", "", 1767227700); },
         R"(NativeService.scheduleLocalNotification("満タン", "", 1767227700))"},
        {[] { ADController::setIconAdY(280); }, "ADController.setIconAdY(280)"},
        {[] { ADController::setUseIcon(0, true); }, "ADController.setUseIcon(0, true)"},
        {[] { ADController::showOfferWall(); }, "ADController.showOfferwall()"},
        {[] { NativeService::navigateToReview(); }, "NativeService.navigateToReview()"},
        {[] { GoogleAnalyticsTracker::sendEvent("PlayEvent", "FirstStageClear", "1/3", -1); },
         R"(GoogleAnalyticsTracker.sendEvent("PlayEvent", "FirstStageClear", "1/3", -1))"},
    };
    for (const auto& c : cases) {
        // Leaves only this row's output, so the comparison also rejects an extra line.
        log.clear();
        c.call();
        EXPECT_EQ(log.messages("bridge"), std::vector<std::string>{c.line});
    }
}

TEST_F(DesktopBridgeTest, PathGettersAnswerFoldersOfTheDataDirectory) {
    EXPECT_EQ(NativeService::getTmpDirPath(), dataDir + "tmp/");
    EXPECT_EQ(NativeService::getCachePath(), dataDir + "cache/");
    EXPECT_TRUE(fs::is_directory(dataDir + "tmp"));
    EXPECT_TRUE(fs::is_directory(dataDir + "cache"));
    EXPECT_EQ(log.messages("bridge"),
              (std::vector<std::string>{"NativeService.getTmpDirPath()", "NativeService.getCachePath()"}));
}

TEST_F(DesktopBridgeTest, SharedPicturesAreKeptUnderNewNumberedNames) {
    std::string picture = dataDir + "screenshot.jpg";
    writeWhole(picture, "first picture");
    NativeService::sendTweetWithImage("一枚目", picture);
    // Overwrites the same source file between the two shares. share-1.jpg can still hold the first
    // bytes only if the picture was copied when it was shared.
    writeWhole(picture, "second picture");
    NativeService::sendTweetWithImage("二枚目", picture);

    EXPECT_EQ(readWhole(dataDir + "shares/share-1.jpg"), "first picture");
    EXPECT_EQ(readWhole(dataDir + "shares/share-2.jpg"), "second picture");
    EXPECT_EQ(log.messages("bridge"),
              (std::vector<std::string>{"NativeService.sendTweetWithImage(\"一枚目\", \"" + picture + "\")",
                                        "shared picture kept as shares/share-1.jpg",
                                        "NativeService.sendTweetWithImage(\"二枚目\", \"" + picture + "\")",
                                        "shared picture kept as shares/share-2.jpg"}));
}

TEST_F(DesktopBridgeTest, AMissingPictureIsReportedAndNothingIsKept) {
    NativeService::sendTweetWithImage("text", dataDir + "missing.jpg");
    // is_empty throws for a folder that does not exist, so this also requires that shares/ was
    // created although no picture went into it.
    EXPECT_TRUE(fs::is_empty(dataDir + "shares"));
    auto messages = log.messages("bridge");
    ASSERT_EQ(messages.size(), 2u);
    // rfind with position 0 tests for a prefix. The text after the colon is the reason for the
    // failure and is left open.
    EXPECT_EQ(messages[1].rfind("cannot keep the shared picture " + dataDir + "missing.jpg: ", 0), 0u)
        << messages[1];
}

}  // namespace
