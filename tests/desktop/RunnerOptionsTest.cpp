/*
 * Passes argument lists to parseRunnerOptions and checks the options or the error text that comes
 * back. One test sets every option at once, one relies on the defaults, and one goes through bad
 * command lines. Errors are compared as whole strings, so a change of wording in the parser has to
 * be made here too.
 */
#include <gtest/gtest.h>

#include "desktop/RunnerOptions.h"

namespace desktop {
namespace {

TEST(RunnerOptionsTest, ReadsEveryOption) {
    // The list holds only the arguments, without a program name. --headless takes no value, so the
    // word after it must be read as the next option.
    ParseResult parsed = parseRunnerOptions(
        {"--size",     "750x1334",    "--lang",   "ja",      "--data",     "/tmp/d",         "--headless",
         "--renderer", "software",    "--frames", "3",       "--input",    "in.txt",         "--screenshot",
         "out.png",    "--seed",      "42",       "--clock", "1700000000", "--version-host", "127.0.0.1:8080",
         "--scene",    "render-demo", "--stage",  "area1-3", "--rube",     "/tmp/s.json"});
    ASSERT_EQ(parsed.error, "");
    const RunnerOptions& o = parsed.options;
    // The size is written as width, "x", height: 750x1334 becomes Size(750, 1334).
    EXPECT_EQ(o.frameSize, engine::Size(750, 1334));
    EXPECT_EQ(o.language, engine::Language::Japanese);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.renderer, "software");
    EXPECT_EQ(o.frames, 3u);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.clockStart, 1700000000);
    EXPECT_EQ(o.versionHost, "127.0.0.1:8080");
    EXPECT_EQ(o.scene, "render-demo");
    EXPECT_EQ(o.stage, "area1-3");
    EXPECT_EQ(o.rubeFile, "/tmp/s.json");
}

TEST(RunnerOptionsTest, DefaultsNeedNoOptions) {
    ParseResult parsed = parseRunnerOptions({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.frameSize, engine::Size(640, 1136));
    // With no --lang the language stays unset instead of taking a default, so a caller can tell
    // that none was asked for.
    EXPECT_FALSE(parsed.options.language.has_value());
    EXPECT_EQ(parsed.options.renderer, "auto");
    EXPECT_TRUE(parsed.options.versionHost.empty());
}

TEST(RunnerOptionsTest, RejectsBadCommandLines) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // "0x100" has the right form but a width of 0. "--frames" as the last word has no value at
    // all, which gives a different message from a value that is wrong.
    const Case cases[] = {
        {{"--size", "640"}, "bad value for --size: 640"},
        {{"--size", "0x100"}, "bad value for --size: 0x100"},
        {{"--lang", "fr"}, "bad value for --lang: fr"},
        {{"--renderer", "vulkan"}, "bad value for --renderer: vulkan"},
        {{"--frames", "-1"}, "bad value for --frames: -1"},
        {{"--seed", "abc"}, "bad value for --seed: abc"},
        {{"--clock", "-5"}, "bad value for --clock: -5"},
        {{"--frames"}, "--frames needs a value"},
        {{"--rube", ""}, "bad value for --rube: "},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(parseRunnerOptions(c.arguments).error, c.error);
    }
}

}  // namespace
}  // namespace desktop
