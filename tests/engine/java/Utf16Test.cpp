/*
 * Checks both directions of the UTF-8 and UTF-16 conversion. Well-formed text must survive each
 * way, while malformed input on either side must become U+FFFD without disturbing its valid
 * neighbours.
 */
#include <gtest/gtest.h>

#include "engine/java/detail/Utf16.h"

namespace {

using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

TEST(Utf16Test, WellFormedTextRoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The NUL case passes an explicit length of 3, since a plain literal would end at "a".
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"日本語", u"日本語"},
        {"😀", u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"é€𝄞", u"é€\U0001D11E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16Test, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // Each byte of a bad sequence gives its own replacement: E6 97 at the end gives two, the
    // encoded surrogate ED A0 80 three.
    const Case cases[] = {
        {"stray byte",
         "a\xff"
         "b",
         u"a\uFFFDb"},
        {"cut short at the end", "a\xe6\x97", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"missing continuation",
         "\xe6"
         "ab",
         u"\uFFFDab"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDE00), u'x'}), "\xEF\xBF\xBDx");
}

}  // namespace
