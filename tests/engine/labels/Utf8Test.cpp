/*
 * Checks the conversion between UTF-8 and code points in both directions. Decoding is compared
 * with a table of valid and malformed input, and encoding is checked by a round trip.
 */
#include <gtest/gtest.h>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u32string codePoints;
};

// In the malformed cases each bad byte gives its own U+FFFD: the cut-off pair E3 82 becomes two,
// and the encoded surrogate ED A0 80 becomes three.
TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    const Utf8Case cases[] = {
        {"ascii", "Tap!", U"Tap!"},
        {"kana", "\xE3\x82\x82\xE3\x81\x86", U"\u3082\u3046"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated at the end", "a\xE3\x82", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.utf8), c.codePoints) << c.name;
    }
}

TEST(Utf8Test, EncodingRoundTrips) {
    // Must be well-formed, since replaced bytes would not come back. It mixes sequences of one,
    // three and four bytes.
    std::string text = "ねらってタッチ！\n(Keep touching) \xF0\x9F\x98\x80";
    EXPECT_EQ(encodeUtf8(decodeUtf8(text)), text);
}

}  // namespace
}  // namespace engine
