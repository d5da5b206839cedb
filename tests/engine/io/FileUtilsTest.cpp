/*
 * Checks how file names are resolved to paths under a resource root with ordered search paths, how
 * contents are read, and where writable files may go. The tests share the one FileUtils instance,
 * so the fixture sets its root and search paths before each test and clears them afterwards.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

const std::string kAssets = ZORVEL_TEST_DATA "/io/assets/";

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files_->setResourceRoot(kAssets);
        files_->setSearchPaths({"HD", "physics", "gamedata", "stages", "share_mold"});
    }
    // The instance outlives the test, so paths left in it would leak into whichever test runs
    // next.
    void TearDown() override {
        files_->setResourceRoot("");
        files_->setSearchPaths({});
        files_->setWritablePath("");
    }
    FileUtils* files_ = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files_->fullPathForFilename("both.txt"), kAssets + "HD/both.txt");
    files_->setSearchPaths({"SD", "HD"});
    EXPECT_EQ(files_->fullPathForFilename("both.txt"), kAssets + "SD/both.txt");
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "SD copy\n");
}

TEST_F(FileUtilsTest, FindsNamesWithFolderPartsAndAtTheRoot) {
    EXPECT_EQ(files_->fullPathForFilename("fonts/mplus.ttf"), kAssets + "share_mold/fonts/mplus.ttf");
    EXPECT_EQ(files_->fullPathForFilename("root.txt"), kAssets + "root.txt");
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResults) {
    // sd_only.txt exists, but only in SD, which is not among the search paths here. "fonts" and
    // "HD" do match something, but they are folders, and a folder doesn't count as a file.
    for (const char* name : {"sd_only.txt", "nothing.txt", "", "fonts", "HD"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files_->fullPathForFilename(name), "");
        EXPECT_FALSE(files_->isFileExist(name));
        EXPECT_EQ(files_->getStringFromFile(name), "");
        EXPECT_TRUE(files_->getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    std::string absolute = kAssets + "SD/sd_only.txt";
    EXPECT_EQ(files_->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files_->fullPathForFilename(kAssets + "SD/none.txt"), "");
}

TEST_F(FileUtilsTest, BytesComeBackUnchanged) {
    std::vector<uint8_t> bytes = files_->getDataFromFile("bytes.bin");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'b', 'i', 'n', 0, 'a', 'r', 'y', 0xff}));
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreatedOnDemand) {
    test::TempDir dir;
    // Given without a final slash, which the getter adds so that a file name can be appended
    // directly.
    files_->setWritablePath(dir.file("data/zorvel"));
    EXPECT_EQ(files_->getWritablePath(), dir.file("data/zorvel/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data/zorvel")));
    EXPECT_EQ(files_->writableFilePath("screenshot.jpg"), dir.file("data/zorvel/screenshot.jpg"));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgDataHome) {
    test::TempDir dir;
    // Copied into strings because later setenv calls may change what the getenv pointers refer to.
    std::string savedDataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // An empty path selects the default, and setting it again after each change makes the new
    // environment count. XDG_DATA_HOME is used first; once it is unset, the path falls back to
    // .local/share under HOME.
    files_->setWritablePath("");
    EXPECT_EQ(files_->getWritablePath(), dir.path() + "zorvel/");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", dir.file("home").c_str(), 1);
    files_->setWritablePath("");
    EXPECT_EQ(files_->getWritablePath(), dir.file("home/.local/share/zorvel/"));
    setenv("HOME", savedHome.c_str(), 1);
    if (!savedDataHome.empty()) setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
}

TEST_F(FileUtilsTest, WritableNamesMustBePlainFileNames) {
    test::TempDir dir;
    files_->setWritablePath(dir.path());
    for (const char* name : {"../x", "/etc/passwd", "sub/x.jpg", "..", ".", "", "a\\b"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each name, so the count of one message belongs to this name alone.
        LogCapture capture;
        EXPECT_EQ(files_->writableFilePath(name), "");
        ASSERT_EQ(capture.messages("files").size(), 1u);
        EXPECT_NE(capture.messages("files")[0].find("not a plain file name"), std::string::npos);
    }
    // Only the exact names "." and ".." are refused; leading dots in a longer name are fine.
    EXPECT_EQ(files_->writableFilePath("..hidden"), dir.path() + "..hidden");
}

}  // namespace
}  // namespace engine
