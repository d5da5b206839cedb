/*
 * Checks the text form of shots in both directions: table words are parsed, compared field by
 * field, written out and parsed again, while malformed words must give no value at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/solver/ShotNotation.h"

namespace {

// `held` tells only whether a hold is set, not how long it is, and `jetAfter` is compared only
// where there is a jet.
struct WordCase {
    const char* word;
    int degree;
    int delay;
    int jetDegree;  // -1: no jet
    int jetAfter;
    bool held;
};

class ShotWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(ShotWordTest, ReadsAndWritesBack) {
    const WordCase& c = GetParam();
    std::optional<autoplay::Shot> shot = solver::parseShot(c.word);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->degree, c.degree);
    EXPECT_EQ(shot->delayFrames, c.delay);
    EXPECT_EQ(shot->jetDegree.value_or(-1), c.jetDegree);
    if (c.jetDegree >= 0) {
        EXPECT_EQ(shot->jetAfterFrames, c.jetAfter);
    }
    EXPECT_EQ(shot->holdFrames.has_value(), c.held);
    EXPECT_EQ(solver::parseShot(solver::shotText(*shot))->degree, c.degree);
    // The written text need not equal the word read, so the second writing is compared with the
    // first one and not with the word.
    EXPECT_EQ(solver::shotText(*solver::parseShot(solver::shotText(*shot))), solver::shotText(*shot));
}

// "4/90j8@30h" is degree 4 after a delay of 90 frames, with a jet at degree 8 after 30 frames,
// held. "12j96" has no "@" and gets 10 frames.
INSTANTIATE_TEST_SUITE_P(
    Words, ShotWordTest,
    ::testing::Values(WordCase{"-28", -28, 0, -1, 0, false}, WordCase{"90h", 90, 0, -1, 0, true},
                      WordCase{"-28j24@30h", -28, 0, 24, 30, true}, WordCase{"0j356@0", 0, 0, 356, 0, false},
                      WordCase{"12j96", 12, 0, 96, 10, false}, WordCase{"-28/90h", -28, 90, -1, 0, true},
                      WordCase{"4/90j8@30h", 4, 90, 8, 30, true}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::to_string(info.index); });

// The parts have a fixed order, so "12h/90" is refused, and one bad word refuses a whole list.
TEST(ShotWords, RefusesWhatIsNoShot) {
    for (const char* word : {"", "h", "j", "12x", "12j", "12j24@", "12j24@-3", "12hh", "1234567", "12 ",
                             "12/-5", "12/", "12h/90"})
        EXPECT_FALSE(solver::parseShot(word)) << word;
    EXPECT_FALSE(solver::parseShots("-28 12k"));
    EXPECT_EQ(solver::parseShots("-28  12h")->size(), 2u);
}

}  // namespace
