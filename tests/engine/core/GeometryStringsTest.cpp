/*
 * Pins down the text form of points and rects: the strict parsers answer nullopt for malformed
 * text, toString writes what they can read back, and the lenient readers turn bad text into a zero
 * value.
 */
#include <gtest/gtest.h>

#include "engine/core/GeometryStrings.h"

namespace engine {
namespace {

TEST(GeometryStringsTest, ParsesPointStrings) {
    struct Case {
        const char* text;
        std::optional<Point> expected;
    };
    // Spaces around braces and numbers are allowed, as are exponents. A missing brace, an extra
    // number or a nested pair rejects the whole text; no partial point is returned.
    const Case cases[] = {
        {"{1,2}", Point(1, 2)},          {"{0.5,-37.5}", Point(0.5f, -37.5f)},
        {" { 3 , 4 } ", Point(3, 4)},    {"{1e2,0}", Point(100, 0)},
        {"{1,2", std::nullopt},          {"{1,2,3}", std::nullopt},
        {"{a,b}", std::nullopt},         {"", std::nullopt},
        {"{{1,2},{3,4}}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsePoint(c.text), c.expected);
    }
}

TEST(GeometryStringsTest, ParsesRectStringsWithSpaces) {
    EXPECT_EQ(parseRect("{{252, 1},{251, 181}}"), Rect(252, 1, 251, 181));
    EXPECT_EQ(parseRect("{{0,0},{1.5,2}}"), Rect(0, 0, 1.5f, 2));
    EXPECT_EQ(parseRect("{1,2}"), std::nullopt);
    EXPECT_EQ(parseRect("{{1,2},{3}}"), std::nullopt);
}

TEST(GeometryStringsTest, FormatsWhatItParses) {
    EXPECT_EQ(toString(Point(1.5f, -2)), "{1.5,-2}");
    EXPECT_EQ(toString(Rect(1, 2, 3, 4)), "{{1,2},{3,4}}");
    // A large value checks that whichever notation toString picks can be parsed again without
    // loss.
    EXPECT_EQ(parsePoint(toString(Point(0.25f, 1e6f))), Point(0.25f, 1e6f));
}

TEST(GeometryStringsTest, LenientFormsReadMalformedTextAsZero) {
    EXPECT_EQ(pointFromString("nonsense"), Point());
    EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
}

}  // namespace
}  // namespace engine
