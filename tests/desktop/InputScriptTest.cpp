/*
 * Feeds short scripts to parseInputScript and checks the three lists it fills: touches, background
 * or foreground changes, and keys. Each list comes out in frame order, whatever the order of the
 * lines. A line that cannot be read gives an error starting with its number, and all three lists
 * are then empty.
 */
#include <gtest/gtest.h>

#include "desktop/InputScript.h"

namespace desktop {
namespace {

TEST(InputScriptTest, ReadsTouchesInFrameOrder) {
    // The text mixes a comment, a Windows line end, a blank line, leading spaces, and frame 32
    // written before frame 30.
    InputScript script = parseInputScript(
        "# a tap and a drag\r\n"
        "32 ended 160 284\n"
        "\n"
        "30 began 160 284\n"
        "  40 moved 10.5 -2\n");
    ASSERT_EQ(script.error, "");
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(script.touches.size(), 3u);
    EXPECT_EQ(script.touches[0].frame, 30u);
    EXPECT_EQ(script.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(script.touches[1].phase, engine::TouchPhase::Ended);
    // 10.5 has an exact float value, so plain equality holds.
    EXPECT_EQ(script.touches[2].location, engine::Point(10.5f, -2));
}

TEST(InputScriptTest, ReadsBackgroundAndForegroundLinesApartFromTheTouches) {
    InputScript script = parseInputScript(
        "90 foreground\n"
        "10 began 1 2\n"
        "30 background\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.touches.size(), 1u);
    ASSERT_EQ(script.lifecycle.size(), 2u);
    EXPECT_EQ(script.lifecycle[0].frame, 30u);
    EXPECT_TRUE(script.lifecycle[0].background);
    EXPECT_EQ(script.lifecycle[1].frame, 90u);
    EXPECT_FALSE(script.lifecycle[1].background);
}

TEST(InputScriptTest, ReadsKeysInFrameOrderApartFromTheTouches) {
    // Frame 9 is written before frame 4, and the key names must keep their spelling.
    InputScript script = parseInputScript("9 key F3\n2 began 1 2\n4 key space\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    EXPECT_EQ(script.touches.size(), 1u);
    ASSERT_EQ(script.keys.size(), 2u);
    EXPECT_EQ(script.keys[0].frame, 4u);
    EXPECT_EQ(script.keys[0].name, "space");
    EXPECT_EQ(script.keys[1].frame, 9u);
    EXPECT_EQ(script.keys[1].name, "F3");
}

TEST(InputScriptTest, NamesTheFirstBadLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 began 1 2\n2 tapped 1 2\n", "line 2"},
        {"x began 1 2\n", "line 1"},
        {"1 began 1\n", "line 1"},
        {"1 began 1 2 3\n", "line 1"},
        {"-1 began 1 2\n", "line 1"},
        {"1 began nan 2\n", "line 1"},
        {"1 background 2\n", "line 1"},
        {"-1 foreground\n", "line 1"},
        {"1 began 1 2\n2 sleep\n", "line 2"},
        {"1 key\n", "line 1"},
        {"1 key F3 F4\n", "line 1"},
        {"-1 key F3\n", "line 1"},
        {"1 key F3\n2 tapped 1 2\n", "line 2"},
    };
    for (auto [text, line] : cases) {
        SCOPED_TRACE(text);
        InputScript script = parseInputScript(text);
        EXPECT_EQ(script.error.rfind(line, 0), 0u) << script.error;
        EXPECT_TRUE(script.touches.empty());
        EXPECT_TRUE(script.lifecycle.empty());
        EXPECT_TRUE(script.keys.empty());
    }
}

}  // namespace
}  // namespace desktop
