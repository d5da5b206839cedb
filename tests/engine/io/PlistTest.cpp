/*
 * Writes property values as plists and reads them back, then tries the reader on fixture files and
 * on a table of bad texts. A read yields a status, an error text and a value, and a failed read is
 * expected to give an empty container of the requested root kind. Refusals and left-out values
 * must also appear in the log, collected by a LogCapture that has to exist before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "TempDir.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

namespace engine {
namespace {

using Status = PlistReadResult::Status;

const std::string kData = ZORVEL_TEST_DATA "/io/plist/";

// Repeats each text `depth` times inside one plist element: array tags with depth 2 give an array
// that holds one empty array.
std::string nested(const char* open, const char* close, int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text + "</plist>";
}

bool anyLineContains(const LogCapture& capture, const std::string& part) {
    for (const std::string& message : capture.messages("plist")) {
        if (message.find(part) != std::string::npos) return true;
    }
    return false;
}

PropertyMap everyType() {
    PropertyMap record{{"bestMoldNum", -1}, {"bestTime", -1.0}};
    PropertyMap map;
    map["int"] = 42;
    map["negative"] = -1;
    // Written as a subtraction because the literal 9223372036854775808 doesn't fit a signed 64-bit
    // integer, and a minus sign would apply only after it.
    map["int64"] = int64_t{-9223372036854775807 - 1};
    map["double"] = -1.0;
    map["tenth"] = 0.1;
    map["third"] = 1.0 / 3.0;
    // The smallest positive double; like the thirds, it comes back equal only if the writer puts
    // out enough digits.
    map["tiny"] = 5e-324;
    map["float"] = 0.1f;
    map["floatThird"] = 1.0f / 3.0f;
    map["true"] = true;
    map["false"] = false;
    map["escaped"] = "<&> \"quoted\" 'single' ]]>";
    map["japanese"] = "モールドを発射！";
    // XML parsing turns a raw CR LF into LF, so this comes back equal only if the writer protects
    // the CR and the reader trims nothing.
    map["whitespace"] = "  line one\r\nline two\t ";
    map["emptyString"] = "";
    map["emptyMap"] = PropertyMap();
    map["emptyVector"] = PropertyVector();
    map["area1/3"] = record;
    map["nested"] =
        PropertyMap{{"inner", PropertyMap{{"list", PropertyVector{1, "two", 3.5, false, record}}}}};
    map["キー<&>"] = "key needs escaping too";
    return map;
}

// Reals come back as doubles; the value written from a float reads back equal as a float.
void expectSameAfterReading(const PropertyValue& written, const PropertyValue& read,
                            const std::string& where) {
    // Names the place of a failure, such as root/nested/inner/list/4/bestTime for the record at
    // index 4 of the list.
    SCOPED_TRACE(where);
    switch (written.getType()) {
        // 0.1f comes back as a double, so the comparison has to be made after narrowing to float.
        case PropertyValue::Type::Float:
            ASSERT_TRUE(read.isDouble());
            EXPECT_EQ(read.asFloat(), written.asFloat());
            break;
        case PropertyValue::Type::Map:
            ASSERT_TRUE(read.isMap());
            // The loop visits only the written keys, so without the size check an extra key would
            // pass unseen. For vectors the same check keeps the index inside what was read.
            ASSERT_EQ(read.asMap().size(), written.asMap().size());
            for (const auto& [key, value] : written.asMap()) {
                expectSameAfterReading(value, read.asMap().get(key), where + "/" + key);
            }
            break;
        case PropertyValue::Type::Vector:
            ASSERT_TRUE(read.isVector());
            ASSERT_EQ(read.asVector().size(), written.asVector().size());
            for (size_t i = 0; i < written.asVector().size(); ++i) {
                expectSameAfterReading(written.asVector()[i], read.asVector()[i],
                                       where + "/" + std::to_string(i));
            }
            break;
        default:
            EXPECT_EQ(read, written);
    }
}

TEST(Plist, EveryValueTypeSurvivesAFileRoundTrip) {
    test::TempDir dir;
    PropertyMap written = everyType();
    ASSERT_TRUE(writeMapToFile(written, dir.file("round.plist")));

    PlistReadResult read = readPlistFile(dir.file("round.plist"), PlistRoot::Map);
    ASSERT_TRUE(read.ok()) << read.error;
    expectSameAfterReading(PropertyValue(written), read.value, "root");
    // -1 and -1.0 are numerically equal, so the types are checked by themselves: a real without a
    // fraction must not turn into an integer.
    EXPECT_EQ(read.value.asMap().get("negative").getType(), PropertyValue::Type::Integer);
    EXPECT_EQ(read.value.asMap().get("double").getType(), PropertyValue::Type::Double);
    EXPECT_EQ(read.value.asMap().get("area1/3").asMap().get("bestTime").asDouble(), -1.0);
}

TEST(Plist, WritesTheStandardHeaderAndReadableLayout) {
    // Passed as b, a, s and written as a, b, s: the output is in key order. Entries are indented
    // by one tab, the root dict by none.
    std::string text = mapToPlistText(PropertyMap{{"b", 1}, {"a", PropertyVector()}, {"s", "<&>"}});
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<array/>\n"
              "\t<key>b</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>s</key>\n"
              "\t<string>&lt;&amp;&gt;</string>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(Plist, ArrayRootRoundTripsAndReadsAsVector) {
    test::TempDir dir;
    PropertyVector written{"area1", "area2", PropertyMap{{"k", -1}}};
    ASSERT_TRUE(writeVectorToFile(written, dir.file("areas.plist")));
    EXPECT_EQ(readVectorFromFile(dir.file("areas.plist")), written);

    PropertyVector fixture = readVectorFromFile(kData + "area_data.plist");
    ASSERT_EQ(fixture.size(), 3u);
    EXPECT_EQ(fixture[0].asString(), "area1");
    EXPECT_TRUE(fixture[2].asMap().get("nested").asBool());
}

TEST(Plist, ReadsWhatHandWrittenFilesUse) {
    PlistReadResult read = readPlistFile(kData + "handwritten.plist", PlistRoot::Map);
    ASSERT_TRUE(read.ok()) << read.error;
    const PropertyMap& map = read.value.asMap();
    // Inside CDATA the entity is not decoded, so its five characters stay in the string.
    EXPECT_EQ(map.get("cdata").asString(), "<b>&amp;</b>");
    EXPECT_EQ(map.get("mixed").asString(), "a<b");
    EXPECT_EQ(map.get("references").asString(), "あい<&>\"'");
    EXPECT_EQ(map.get("spaces").asString(), "  two  ");
    // White space is content in a string, even when there is nothing else, while in the array
    // checked below it adds no element.
    EXPECT_EQ(map.get("blank").asString(), "   ");
    EXPECT_EQ(map.get("empty"), PropertyValue(""));
    EXPECT_EQ(map.get("emptyDict"), PropertyValue(PropertyMap()));
    EXPECT_EQ(map.get("emptyArray"), PropertyValue(PropertyVector()));
    EXPECT_EQ(map.get("emptyArrayWithSpace"), PropertyValue(PropertyVector()));
    EXPECT_EQ(map.get("duplicate"), PropertyValue(2));
    EXPECT_EQ(map.get("spacedInteger"), PropertyValue(-17));
    EXPECT_EQ(map.get("plusInteger"), PropertyValue(5));
    EXPECT_EQ(map.get("exponent"), PropertyValue(-1.5e-3));
    EXPECT_EQ(map.get("integralReal"), PropertyValue(3.0));
    EXPECT_EQ(map.get("infinity").asDouble(), -std::numeric_limits<double>::infinity());
    // Dates and base64 data have no value type of their own here and come back as their text,
    // undecoded.
    EXPECT_EQ(map.get("date"), PropertyValue("2013-05-01T12:00:00Z"));
    EXPECT_EQ(map.get("data"), PropertyValue("SGVsbG8="));
    EXPECT_EQ(map.get("日本語キー").asString(), "モールド");
}

TEST(Plist, MissingAndEmptyFilesReadAsEmptyContainersWithALogLine) {
    LogCapture capture;
    // A missing or an empty file is not damage, so damaged() stays false, and the value follows
    // the root asked for: a map here, a vector below.
    PlistReadResult missing = readPlistFile(kData + "no_such.plist", PlistRoot::Map);
    EXPECT_EQ(missing.status, Status::Missing);
    EXPECT_FALSE(missing.damaged());
    EXPECT_EQ(missing.value, PropertyValue(PropertyMap()));
    EXPECT_TRUE(anyLineContains(capture, "no_such.plist"));

    PlistReadResult empty = readPlistFile(kData + "empty.plist", PlistRoot::Vector);
    EXPECT_EQ(empty.status, Status::Empty);
    EXPECT_FALSE(empty.damaged());
    EXPECT_EQ(empty.value, PropertyValue(PropertyVector()));
    EXPECT_TRUE(anyLineContains(capture, "empty.plist: empty file"));
}

TEST(Plist, MalformedFileIsReportedWithFileAndParseError) {
    LogCapture capture;
    PlistReadResult read = readPlistFile(kData + "malformed.plist", PlistRoot::Map);
    EXPECT_EQ(read.status, Status::Malformed);
    EXPECT_TRUE(read.damaged());
    EXPECT_EQ(read.value, PropertyValue(PropertyMap()));
    EXPECT_NE(read.error.find("offset"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("line"), std::string::npos) << read.error;
    EXPECT_TRUE(anyLineContains(capture, "malformed.plist: " + read.error));
    // This shorter call returns no status, so its caller sees a damaged file as an empty map.
    EXPECT_TRUE(readMapFromFile(kData + "malformed.plist").empty());
}

// One refused text with its expected status. Only a part of the message is compared, so the rest
// of the wording is free to change.
struct BadText {
    const char* name;
    const char* text;
    Status status;
    const char* errorPart;
};

class PlistBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(PlistBadText, IsRefusedWithAReason) {
    LogCapture capture;
    PlistReadResult read = readPlistText(GetParam().text, "test.plist", PlistRoot::Map);
    EXPECT_EQ(read.status, GetParam().status);
    EXPECT_NE(read.error.find(GetParam().errorPart), std::string::npos) << read.error;
    // Nothing parsed before the error is handed out, and a root of the wrong kind is replaced by
    // an empty map.
    EXPECT_TRUE(read.value.isMap());
    EXPECT_TRUE(read.value.asMap().empty());
    EXPECT_TRUE(anyLineContains(capture, "test.plist: "));
}

// The names become test-name suffixes, so they must be unique and alphanumeric. In integerOverflow
// the number is one more than int64_t can hold; 12x and 1.5.2 begin with valid numbers, so they
// are refused only if the entire text has to match.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistBadText,
    ::testing::Values(
        BadText{"whiteSpaceOnly", " \n\t ", Status::Empty, "empty"},
        BadText{"notXml", "hello", Status::Malformed, "offset"},
        BadText{"binary", "bplist00\x01\x02", Status::Malformed, "binary"},
        BadText{"otherRootElement", "<dict/>", Status::Malformed, "<plist>"},
        BadText{"noObject", "<plist version=\"1.0\"></plist>", Status::Malformed, "no object"},
        BadText{"arrayWhereDictExpected", "<plist><array/></plist>", Status::WrongRoot, "dictionary"},
        BadText{"scalarRoot", "<plist><string>x</string></plist>", Status::WrongRoot, "dictionary"},
        BadText{"keyWithoutValue", "<plist><dict><key>a</key></dict></plist>", Status::Malformed,
                "\"a\" has no value"},
        BadText{"valueWithoutKey", "<plist><dict><string>a</string></dict></plist>", Status::Malformed,
                "<key>"},
        BadText{"badInteger", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
                Status::Malformed, "bad <integer> \"12x\""},
        BadText{"integerOverflow",
                "<plist><dict><key>a</key><integer>9223372036854775808</integer></dict></plist>",
                Status::Malformed, "bad <integer>"},
        BadText{"badReal", "<plist><dict><key>a</key><real>1.5.2</real></dict></plist>", Status::Malformed,
                "bad <real>"},
        BadText{"unknownElement", "<plist><dict><key>a</key><number>1</number></dict></plist>",
                Status::Malformed, "unknown element <number>"},
        BadText{"elementInString", "<plist><dict><key>a</key><string><b/></string></dict></plist>",
                Status::Malformed, "unexpected <b>"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

TEST(Plist, NestingDeeperThanTheLimitIsRefused) {
    LogCapture capture;
    EXPECT_TRUE(readPlistText(nested("<array>", "</array>", kPlistMaxDepth), "deep", PlistRoot::Vector).ok());
    // 64 levels are accepted and 65 refused, which pins the boundary. With 100000 levels the
    // reader has to stop at the limit, since recursing through all of them could exhaust the
    // stack.
    for (int depth : {kPlistMaxDepth + 1, 100000}) {
        PlistReadResult read = readPlistText(nested("<array>", "</array>", depth), "deep", PlistRoot::Vector);
        EXPECT_EQ(read.status, Status::Malformed);
        EXPECT_NE(read.error.find("nested deeper than 64"), std::string::npos) << read.error;
    }
    // The innermost key has no value either, but reading stops at the depth limit long before it
    // gets there.
    PlistReadResult dicts =
        readPlistText(nested("<dict><key>k</key>", "</dict>", 100000), "deep", PlistRoot::Map);
    EXPECT_NE(dicts.error.find("nested deeper than 64"), std::string::npos) << dicts.error;
}

TEST(Plist, WritingRefusesValuesNestedTooDeep) {
    test::TempDir dir;
    LogCapture capture;
    PropertyVector deep;
    // deep starts as an empty vector, which is one level, and each turn wraps it in another: 64
    // turns give 65 levels, one too many.
    for (int i = 0; i < kPlistMaxDepth; ++i) deep = PropertyVector{PropertyValue(std::move(deep))};
    EXPECT_FALSE(writeVectorToFile(deep, dir.file("deep.plist")));
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_TRUE(anyLineContains(capture, "nested deeper than 64"));
}

TEST(Plist, NullValuesAreLeftOutWithAWarning) {
    LogCapture capture;
    // A property list has no element for null. The key goes together with its value, since a key
    // alone would make the text malformed for the reader.
    PropertyMap map{{"kept", 1}, {"gone", PropertyValue()}};
    PlistReadResult read = readPlistText(mapToPlistText(map), "nulls", PlistRoot::Map);
    EXPECT_EQ(read.value, PropertyValue(PropertyMap{{"kept", 1}}));
    EXPECT_TRUE(anyLineContains(capture, "\"gone\""));
}

TEST(Plist, TextAPropertyListCannotHoldIsLeftOutWithAWarning) {
    LogCapture capture;
    const std::string nul("a\0b", 3);
    // XML 1.0 allows neither NUL, U+0001 nor U+FFFF, not even as character references. A bad key
    // or value takes its whole entry with it; in a list only the bad string goes, so y moves from
    // index 2 to 1.
    PropertyMap map{{"kept", "ok"},
                    {"nul", nul},
                    {"control\x01", "key"},
                    {"list", PropertyVector{"x", "\xEF\xBF\xBF", "y"}}};
    PlistReadResult read = readPlistText(mapToPlistText(map), "text", PlistRoot::Map);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value, PropertyValue(PropertyMap{{"kept", "ok"}, {"list", PropertyVector{"x", "y"}}}));
    EXPECT_TRUE(anyLineContains(capture, "left out key \"nul\""));
    EXPECT_TRUE(anyLineContains(capture, "left out key \"control\x01\""));
    EXPECT_TRUE(anyLineContains(capture, "left out string at index 1"));
}

TEST(Plist, ReadsFilesThroughTheSearchPaths) {
    test::TempDir dir;
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(dir.path());
    files->setSearchPaths({"gamedata"});
    std::filesystem::create_directories(dir.file("gamedata"));
    ASSERT_TRUE(writeMapToFile(PropertyMap{{"numBroken", 3}}, dir.file("gamedata/enemyData.plist")));
    // The bare name is found in gamedata under the resource root, so the reader takes such names
    // as well as the full paths used above.
    EXPECT_EQ(readMapFromFile("enemyData.plist").get("numBroken").asInt(), 3);
    // FileUtils is shared by the whole test program and the directory goes away with `dir`, so
    // later tests must not find these paths set.
    files->setResourceRoot("");
    files->setSearchPaths({});
}

}  // namespace
}  // namespace engine
