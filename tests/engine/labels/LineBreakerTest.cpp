/*
 * Checks where breakLines cuts text and which characters isCjk accepts. The cut helper replaces
 * font metrics with a width of 1 per character, so the widths in the table are simply character
 * counts. It turns the returned ranges back into UTF-8 strings that can be compared with the
 * expected lines.
 */
#include <gtest/gtest.h>

#include "engine/render/Utf8.h"
#include "engine/render/detail/LineBreaker.h"

namespace engine {
namespace {

struct BreakCase {
    const char* name;
    std::string text;
    // 0 means no wrapping, so only newlines break.
    float width;  // every character is 1 wide
    bool anywhere;
    std::vector<std::string> lines;
};

std::vector<std::string> cut(const std::string& utf8, float width, bool anywhere) {
    // Ranges and measurements count code points, so the text is decoded first; one kana is then 1
    // wide rather than 3 bytes.
    std::u32string text = decodeUtf8(utf8);
    auto measure = [](size_t begin, size_t end) { return static_cast<float>(end - begin); };
    std::vector<std::string> out;
    for (const TextLine& line : breakLines(text, width, anywhere, measure)) {
        out.push_back(encodeUtf8(text.substr(line.begin, line.end - line.begin)));
    }
    return out;
}

// In "あい「うえ」" at width 3, "あい「" would fit but end with an opening mark, so the mark moves down.
// "「うえ" would fit too, but then "」" would start a line, so "え" moves down with it. Empty text
// gives no lines at all, while a trailing newline adds an empty one.
TEST(LineBreakerTest, BreaksAtNewlinesAndWrapsByScript) {
    const BreakCase cases[] = {
        {"empty", "", 10, false, {}},
        {"no width: newlines only",
         "Keep touching until\nthe mold hit a robot.",
         0,
         false,
         {"Keep touching until", "the mold hit a robot."}},
        {"crlf", "one\r\ntwo", 0, false, {"one", "two"}},
        {"trailing newline", "one\n", 0, false, {"one", ""}},
        {"blank line kept", "a\n\nb", 0, false, {"a", "", "b"}},
        {"words", "the mold hit a robot", 10, false, {"the mold", "hit a", "robot"}},
        {"spaces at the wrap dropped", "ab    cd", 3, false, {"ab", "cd"}},
        {"long word cut between letters", "abcdefgh ij", 3, false, {"abc", "def", "gh", "ij"}},
        {"anywhere", "abcd efgh", 6, true, {"abcd e", "fgh"}},
        {"words not cut without the flag", "abcd efgh", 6, false, {"abcd", "efgh"}},
        {"kana between characters", "ねらってタッチしよう", 4, false, {"ねらって", "タッチし", "よう"}},
        {"no line starts with a closing mark", "あいう。えお", 3, false, {"あい", "う。え", "お"}},
        {"no line ends with an opening mark", "あい「うえ」", 3, false, {"あい", "「う", "え」"}},
        {"mixed", "Tap ゆびをはなそう", 6, false, {"Tap ゆび", "をはなそう"}},
        {"explicit break inside wrapped text", "ねらって\nタッチ", 3, false, {"ねらっ", "て", "タッチ"}},
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(cut(c.text, c.width, c.anywhere), c.lines) << c.name;
    }
}

TEST(LineBreakerTest, KnowsWhichScriptsGoWithoutSpaces) {
    // The full-width "！" counts as CJK while the ASCII "!" does not. The cast prints the code
    // point as a number, as C++20 has no stream output for char32_t.
    for (char32_t c : {U'あ', U'タ', U'漢', U'！', U'한'}) EXPECT_TRUE(isCjk(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'a', U'!', U'é', U' '}) EXPECT_FALSE(isCjk(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace engine
