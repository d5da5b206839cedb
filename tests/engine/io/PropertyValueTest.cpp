/*
 * Checks that a PropertyValue can be read as any of its types without failing, whatever it holds.
 * A parameterized table feeds one value at a time through the int, double, float, bool and string
 * accessors; the tests after it cover text round trips, copying, moving, equality and taking
 * containers out. The PropertyMap tests rely on the same leniency, since a lookup of a missing key
 * yields a null value that can itself be read as a map or vector.
 */
#include "engine/io/PropertyValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/PropertyMap.h"

namespace engine {
namespace {

// One row of the table. The name becomes the test name suffix, so it must be unique and hold only
// letters, digits or underscores. There is no float column because the float result is derived
// from asDouble.
struct Conversion {
    const char* name;
    PropertyValue value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

class PropertyValueConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(PropertyValueConversion, ReadsAsEveryType) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

const double kBig = 1e300;

INSTANTIATE_TEST_SUITE_P(
    Table, PropertyValueConversion,
    ::testing::Values(
        Conversion{"null", PropertyValue(), 0, 0.0, false, ""},
        Conversion{"int", PropertyValue(42), 42, 42.0, true, "42"},
        Conversion{"negativeInt", PropertyValue(-1), -1, -1.0, true, "-1"},
        Conversion{"zeroInt", PropertyValue(0), 0, 0.0, false, "0"},
        Conversion{"int64AboveInt", PropertyValue(int64_t{5000000000}), std::numeric_limits<int>::max(), 5e9,
                   true, "5000000000"},
        Conversion{"float", PropertyValue(2.5f), 2, 2.5, true, "2.5"},
        Conversion{"floatTenth", PropertyValue(0.1f), 0, static_cast<double>(0.1f), true, "0.1"},
        Conversion{"negativeDouble", PropertyValue(-1.0), -1, -1.0, true, "-1"},
        Conversion{"doubleTruncates", PropertyValue(-2.9), -2, -2.9, true, "-2.9"},
        Conversion{"hugeDoubleClamps", PropertyValue(kBig), std::numeric_limits<int>::max(), kBig, true,
                   "1e+300"},
        Conversion{"true", PropertyValue(true), 1, 1.0, true, "true"},
        Conversion{"false", PropertyValue(false), 0, 0.0, false, "false"},
        Conversion{"textOne", PropertyValue("1"), 1, 1.0, true, "1"},
        Conversion{"textLeadingNumber", PropertyValue("2.5abc"), 2, 2.5, true, "2.5abc"},
        Conversion{"textNoNumber", PropertyValue("abc"), 0, 0.0, false, "abc"},
        Conversion{"textEmpty", PropertyValue(""), 0, 0.0, false, ""},
        Conversion{"textSpacesAndSign", PropertyValue("  -7.25e1 m"), -7, -72.5, true, "  -7.25e1 m"},
        Conversion{"textPlusFraction", PropertyValue("+.5"), 0, 0.5, true, "+.5"},
        Conversion{"textExponentAlone", PropertyValue("1e"), 1, 1.0, true, "1e"},
        Conversion{"textHexIsNotDecimal", PropertyValue("0x10"), 0, 0.0, false, "0x10"},
        Conversion{"textTrue", PropertyValue("TRUE"), 0, 0.0, true, "TRUE"},
        Conversion{"textYes", PropertyValue("yes"), 0, 0.0, true, "yes"},
        Conversion{"textZero", PropertyValue("0"), 0, 0.0, false, "0"},
        Conversion{"textOverflow", PropertyValue("1e999"), 1, HUGE_VAL, true, "1e999"},
        Conversion{"textIntegerOverflow", PropertyValue("99999999999999999999"),
                   std::numeric_limits<int>::max(), 1e20, true, "99999999999999999999"},
        Conversion{"map", PropertyValue(PropertyMap{{"a", 1}}), 0, 0.0, false, ""},
        Conversion{"vector", PropertyValue(PropertyVector{1, 2}), 0, 0.0, false, ""}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

// The text must carry enough digits to identify the number, down to the smallest subnormal double,
// 5e-324, and up to the largest finite one.
TEST(PropertyValue, NumberTextReadsBackExactly) {
    for (double value : {0.1, 1.0 / 3.0, -1.0, 5e-324, 1.7976931348623157e308, 123456789.123456789}) {
        EXPECT_EQ(PropertyValue(PropertyValue(value).asString()).asDouble(), value);
    }
    // Floats are compared through asFloat because their text is shorter: 0.1f prints as "0.1",
    // which read as a double is not the double value of 0.1f.
    for (float value : {0.1f, 1.0f / 3.0f, -1.0f, 1e-45f, 3.4028235e38f, 16777217.0f}) {
        EXPECT_EQ(PropertyValue(PropertyValue(value).asString()).asFloat(), value);
    }
}

TEST(PropertyValue, CopiesAreDeepAndMovesLeaveNull) {
    PropertyMap inner{{"n", 1}};
    PropertyValue original(PropertyMap{{"inner", inner}, {"list", PropertyVector{"a"}}});
    PropertyValue copy = original;
    PropertyValue moved = std::move(original);

    EXPECT_TRUE(original.isNull());  // NOLINT(bugprone-use-after-move): the documented state
    EXPECT_TRUE(original.asMap().empty());
    EXPECT_EQ(copy, moved);
    // Equal contents at different addresses show that the nested map was duplicated and is not
    // shared between the two values.
    EXPECT_NE(&copy.asMap().get("inner").asMap(), &moved.asMap().get("inner").asMap());
}

TEST(PropertyValue, EveryIntegerTypeIsStoredAsInteger) {
    EXPECT_EQ(PropertyValue(size_t{7}), PropertyValue(7));
    EXPECT_EQ(PropertyValue(static_cast<short>(-3)), PropertyValue(-3));
    EXPECT_EQ(PropertyValue(4102444800LL).asInt64(), 4102444800LL);
    // An unsigned value above the int64_t range clamps to its maximum and does not wrap to -1.
    EXPECT_EQ(PropertyValue(std::numeric_limits<uint64_t>::max()).asInt64(),
              std::numeric_limits<int64_t>::max());
    // bool is an integral type in C++, so construction from integers must not capture it.
    EXPECT_TRUE(PropertyValue(true).isBool());
}

// Equality compares the stored type before conversion could hide it: 1 and 1.0 read alike through
// every accessor, yet they are unequal.
TEST(PropertyValue, EqualityKeepsTypesApart) {
    EXPECT_NE(PropertyValue(1), PropertyValue(1.0));
    EXPECT_NE(PropertyValue(1.0f), PropertyValue(1.0));
    EXPECT_NE(PropertyValue(true), PropertyValue(1));
    EXPECT_NE(PropertyValue("1"), PropertyValue(1));
    EXPECT_EQ(PropertyValue(PropertyVector{1, "x"}), PropertyValue(PropertyVector{1, "x"}));
}

TEST(PropertyMap, MissingKeysReadAsNullWithoutInserting) {
    PropertyMap map{{"present", 3}};
    EXPECT_TRUE(map.get("absent").isNull());
    EXPECT_EQ(map.get("absent").asInt(), 0);
    // Each step of the chain works on the empty result of the one before, so nested lookups need
    // no null checks.
    EXPECT_TRUE(map.get("absent").asMap().get("deeper").asVector().empty());
    EXPECT_EQ(map.size(), 1u);
    EXPECT_FALSE(map.contains("absent"));
    EXPECT_TRUE(map.erase("present"));
    EXPECT_FALSE(map.erase("present"));
}

// Keys sort by bytes, not by letter or number: "B" (0x42) comes before "a" (0x61), and "c10"
// before "c2" because '1' is below '2'. The Japanese key starts with byte 0xE3 and comes last, as
// std::string compares bytes as unsigned.
TEST(PropertyMap, IteratesKeysInSortedOrder) {
    PropertyMap map;
    for (const char* key : {"b", "a", "B", "c10", "c2", "あ"}) map[key] = 1;
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b", "c10", "c2", "あ"}));
}

TEST(PropertyValue, TakeMovesTheContainerOut) {
    PropertyValue value(PropertyMap{{"k", "v"}});
    PropertyMap taken = value.takeMap();
    EXPECT_EQ(taken.get("k").asString(), "v");
    // Unlike a move, which leaves null, taking the map out keeps the type and leaves an empty map.
    EXPECT_TRUE(value.isMap());
    EXPECT_TRUE(value.asMap().empty());
    EXPECT_TRUE(PropertyValue(5).takeVector().empty());
}

}  // namespace
}  // namespace engine
