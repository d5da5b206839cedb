/*
 * Checks that an atomic write either replaces the whole target or leaves it as it was, with no
 * temporary beside it in both outcomes. Failures are provoked by a missing directory, a rename
 * that can't succeed and a file-size limit, and their log lines are searched for the path or
 * reason.
 */
#include "engine/io/detail/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "ChildProcess.h"
#include "TempDir.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

bool logged(const LogCapture& capture, const std::string& part) {
    for (const std::string& message : capture.messages("files")) {
        if (message.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(AtomicFile, CreatesAndReplacesWithoutLeavingTemporaries) {
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("a.plist"), "first"));
    EXPECT_EQ(dir.read("a.plist"), "first");
    // The count of 12 carries the text past its NUL; a plain literal would end after "second".
    ASSERT_TRUE(writeFileAtomically(dir.file("a.plist"), std::string("second\0bytes", 12)));
    EXPECT_EQ(dir.read("a.plist"), std::string("second\0bytes", 12));
    ASSERT_TRUE(writeFileAtomically(dir.file("a.plist"), ""));
    EXPECT_EQ(dir.read("a.plist"), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.plist"});
}

TEST(AtomicFile, MissingDirectoryFailsWithPathAndReason) {
    test::TempDir dir;
    LogCapture capture;
    std::string path = dir.file("missing/a.plist");
    EXPECT_FALSE(writeFileAtomically(path, "x"));
    EXPECT_TRUE(logged(capture, path));
    EXPECT_TRUE(logged(capture, "No such file or directory"));
}

TEST(AtomicFile, FailedRenameLeavesTheTargetAndRemovesTheTemporary) {
    test::TempDir dir;
    // A file can't be renamed over a directory, so the write gets as far as the rename and fails
    // there.
    std::filesystem::create_directories(dir.file("target/inside"));
    LogCapture capture;
    EXPECT_FALSE(writeFileAtomically(dir.file("target"), "x"));
    EXPECT_TRUE(logged(capture, "rename failed"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("target/inside")));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"target"});
}

TEST(AtomicFile, FailedWriteLeavesThePreviousFileIntact) {
    test::TempDir dir;
    std::string path = dir.file("settings.plist");
    dir.write("settings.plist", "previous");
    test::ChildEnd end = test::runInChild([&] {
        // The file-size limit makes write() fail part-way with EFBIG, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        // Lowering the hard limit can't be undone by an ordinary process, so this happens in a
        // child. 4096 bytes is well below the 100000 being written.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture capture;
        bool written = writeFileAtomically(path, std::string(100000, 'x'));
        return !written && logged(capture, path) && logged(capture, "File too large") ? 0 : 1;
    });
    EXPECT_TRUE(end.exited && end.exitCode == 0);
    EXPECT_EQ(dir.read("settings.plist"), "previous");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"settings.plist"});
}

}  // namespace
}  // namespace engine
