/*
 * Checks that a Result starts out empty, hands back what its setters were given, and derives its
 * kind from the code. The kind is the code's hundreds: 1 is OK, 5 a warning, 9 an error.
 */
#include <gtest/gtest.h>

#include "Result.h"

namespace {

TEST(ResultTest, StartsEmpty) {
    Result result;
    EXPECT_EQ(result.getCode(), 0);
    EXPECT_EQ(result.getMessage(), "");
    EXPECT_EQ(result.getParameter(), nullptr);
}

TEST(ResultTest, AccessorsKeepWhatTheyAreGiven) {
    Result result;
    int parameter = 7;
    result.setCode(503);
    result.setMessage("混雑中");
    result.setParameter(&parameter);
    EXPECT_EQ(result.getCode(), 503);
    EXPECT_EQ(result.getMessage(), "混雑中");
    EXPECT_EQ(result.getParameter(), &parameter);
}

TEST(ResultTest, TheHundredsOfTheCodeGiveItsKind) {
    struct Case {
        int code;
        int type;
        bool ok, warn, error;
    };
    // The rows sit on the edges of the ranges: 199 still counts as 1, while 1000 gives 10 and is
    // no error. For -150 the expected -1 is division cut toward zero; rounding down would give -2.
    const Case cases[] = {
        {0, 0, false, false, false},     {99, 0, false, false, false}, {100, 1, true, false, false},
        {199, 1, true, false, false},    {500, 5, false, true, false}, {599, 5, false, true, false},
        {900, 9, false, false, true},    {999, 9, false, false, true}, {-150, -1, false, false, false},
        {1000, 10, false, false, false},
    };
    for (const auto& c : cases) {
        Result result;
        result.setCode(c.code);
        EXPECT_EQ(result.getType(), c.type) << c.code;
        EXPECT_EQ(result.isOK(), c.ok) << c.code;
        EXPECT_EQ(result.isWarn(), c.warn) << c.code;
        EXPECT_EQ(result.isError(), c.error) << c.code;
    }
}

}  // namespace
