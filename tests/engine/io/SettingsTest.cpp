/*
 * Runs the Settings store against real files in a temporary directory, from defaults and typed
 * reads to damaged files, a process killed while writing and text that cannot be stored. Settings
 * and FileUtils are shared by the whole process, so the fixture points them at its own directory
 * and resets them around each test. Most tests set values, flush, then restart the store so that
 * the next read has to come from disk. Loading happens at the first use after a reset, which is
 * why tests can damage the file or start capturing the log just before a read.
 */
#include "engine/io/Settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "ChildProcess.h"
#include "TempDir.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { useDirectory(dir_.path()); }
    // Runs before dir_ is destroyed, so the shared store is detached from the directory before its
    // files are removed.
    void TearDown() override {
        FileUtils::getInstance()->setWritablePath("");
        settings_->resetForTesting();
    }
    // A fresh start on `directory`, as after a restart of the game.
    void useDirectory(const std::string& directory) {
        // Both calls are needed: a store that has already loaded stays with its old directory when
        // only the writable path changes.
        FileUtils::getInstance()->setWritablePath(directory);
        settings_->resetForTesting();
    }
    // Drops what is in memory, including unflushed changes, while the files stay in place.
    void restart() { useDirectory(dir_.path()); }

    test::TempDir dir_;
    Settings* settings_ = Settings::getInstance();
};

TEST_F(SettingsTest, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(settings_->getIntegerForKey("waitMolds", 50), 50);
    EXPECT_EQ(settings_->getIntegerForKey("curMolds"), 0);
    EXPECT_EQ(settings_->getFloatForKey("releaseVersion", 0.0f), 0.0f);
    EXPECT_TRUE(settings_->getBoolForKey("notifyEnabled", true));
    EXPECT_EQ(settings_->getStringForKey("moldTypes", "mold"), "mold");
    // With nothing set, flush succeeds and creates no file.
    EXPECT_TRUE(settings_->flush());
    EXPECT_TRUE(dir_.entries().empty());
}

TEST_F(SettingsTest, ValuesSurviveFlushAndRestart) {
    settings_->setIntegerForKey("waitSpecialMoldID", -1);
    settings_->setInteger64ForKey("lastUpdate", int64_t{4102444800});
    settings_->setFloatForKey("releaseVersion", 1.0f);
    settings_->setBoolForKey("notifyEnabled", true);
    // The markup characters would break the XML if written unescaped, and the Japanese text checks
    // that UTF-8 passes through.
    settings_->setStringForKey("moldTypes", "mold,モールド,<&>");
    ASSERT_TRUE(settings_->flush());

    restart();
    EXPECT_EQ(settings_->getIntegerForKey("waitSpecialMoldID", 0), -1);
    EXPECT_EQ(settings_->getInteger64ForKey("lastUpdate"), int64_t{4102444800});
    EXPECT_EQ(settings_->getFloatForKey("releaseVersion"), 1.0f);
    EXPECT_TRUE(settings_->getBoolForKey("notifyEnabled", false));
    EXPECT_EQ(settings_->getStringForKey("moldTypes"), "mold,モールド,<&>");
    // Parses the file independently of Settings, to show that it is a valid property list with a
    // dictionary at its root.
    EXPECT_TRUE(readPlistFile(dir_.file(Settings::kFileName), PlistRoot::Map).ok());
}

TEST_F(SettingsTest, SaysWhetherAKeyIsStoredAndTheKindOfItsValue) {
    using Type = PropertyValue::Type;
    struct Case {
        const char* key;
        PropertyValue value;
        Type type;
    };
    const Case cases[] = {
        {"curMolds", PropertyValue(12), Type::Integer},
        {"releaseVersion", PropertyValue(1.5), Type::Double},
        {"notifyEnabled", PropertyValue(true), Type::Bool},
        {"moldTypes", PropertyValue("mold,pink"), Type::String},
        {"waitMolds", PropertyValue(PropertyVector{PropertyValue(1)}), Type::Vector},
        {"harvestMoldTotal", PropertyValue(PropertyMap{{"a", PropertyValue(1)}}), Type::Map},
    };
    // The file is written directly, as the typed setters used in these tests take no vector or
    // map. After the restart the types come from parsing, so 1.5 has to come back as Double and
    // true as Bool.
    PropertyMap file;
    for (const Case& c : cases) file[c.key] = c.value;
    ASSERT_TRUE(writeMapToFile(file, dir_.file(Settings::kFileName)));
    restart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(settings_->hasKey(c.key));
        EXPECT_EQ(settings_->getTypeForKey(c.key), c.type);
    }
    EXPECT_FALSE(settings_->hasKey("lastUpdate"));
    EXPECT_EQ(settings_->getTypeForKey("lastUpdate"), Type::Null);
    // A new key is visible at once, with no flush in between.
    settings_->setInteger64ForKey("lastUpdate", 7);
    EXPECT_TRUE(settings_->hasKey("lastUpdate"));
    EXPECT_EQ(settings_->getTypeForKey("lastUpdate"), Type::Integer);
}

TEST_F(SettingsTest, UnflushedChangesAreNotOnDisk) {
    settings_->setIntegerForKey("curMolds", 3);
    ASSERT_TRUE(settings_->flush());
    // This 4 exists only in memory, so the restart discards it and the flushed 3 comes back.
    settings_->setIntegerForKey("curMolds", 4);
    restart();
    EXPECT_EQ(settings_->getIntegerForKey("curMolds"), 3);
}

TEST_F(SettingsTest, FloatsRoundTripExactly) {
    const std::vector<float> values{0.1f, 1.0f / 3.0f, -1.0f, 1e-45f, 3.4028235e38f, 123456.789f, 2.5f};
    for (size_t i = 0; i < values.size(); ++i) settings_->setFloatForKey("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(settings_->flush());
    for (int generation = 0; generation < 2; ++generation) {
        // The second generation reads what the first rewrote from the values it had read.
        restart();
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(settings_->getFloatForKey("f" + std::to_string(i)), values[i]) << i;
        }
        // The floats are not set again, so an unrelated key gives flush something to write. Its
        // text differs in each round, "0" and then "1", and the floats go back to disk exactly as
        // they were read.
        settings_->setStringForKey("touch", std::to_string(generation));
        ASSERT_TRUE(settings_->flush());
    }
}

// The getters convert a stored value just as PropertyValue does, so "2.5abc" reads as 2.5 or 2
// depending on the getter.
TEST_F(SettingsTest, StoredValuesConvertToTheAskedType) {
    settings_->setStringForKey("text", "2.5abc");
    EXPECT_EQ(settings_->getFloatForKey("text"), 2.5f);
    EXPECT_EQ(settings_->getIntegerForKey("text"), 2);
    settings_->setIntegerForKey("number", 1);
    EXPECT_TRUE(settings_->getBoolForKey("number"));
    EXPECT_EQ(settings_->getStringForKey("number"), "1");
}

TEST_F(SettingsTest, LoadsLazilyFromTheWritablePathOfFirstUse) {
    test::TempDir other;
    ASSERT_TRUE(writeMapToFile(PropertyMap{{"curMolds", 7}}, other.file(Settings::kFileName)));
    useDirectory(other.path());
    EXPECT_EQ(settings_->getIntegerForKey("curMolds"), 7);
    // dir_ holds no settings file, so a store that followed the new path would now return 0 and
    // not 7.
    FileUtils::getInstance()->setWritablePath(dir_.path());
    EXPECT_EQ(settings_->getIntegerForKey("curMolds"), 7);
}

// One way for the file to be unusable. The reason is a piece of text that the log line must
// contain, and the name serves as the test name suffix.
struct Damage {
    const char* name;
    const char* contents;
    const char* reason;
};

// Combines the fixture with a parameter, so that TEST_P tests get the same directory and restart
// helpers.
class SettingsDamage : public SettingsTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Each round's damaged file differs, so each kept copy can be told apart.
    std::string damagedText(size_t round) const {
        return GetParam().contents + std::string("\n<!-- ") + std::to_string(round) + " -->";
    }
};

// Each round plays a full cycle: damage the file, restart, read a default, then save and reload a
// new value. The set-aside copies must take the next free name in turn, .bad, then .bad.1, then
// .bad.2.
TEST_P(SettingsDamage, DamagedFileIsKeptAsideAndDefaultsApply) {
    const std::string path = dir_.file(Settings::kFileName);
    const std::vector<std::string> kept{"settings.plist.bad", "settings.plist.bad.1", "settings.plist.bad.2"};
    for (size_t round = 0; round < kept.size(); ++round) {
        SCOPED_TRACE(round);
        std::string damaged = damagedText(round);
        dir_.write(Settings::kFileName, damaged);
        restart();
        // Capturing after the restart is early enough, because the file is loaded by the getter
        // call on the next line.
        LogCapture capture;
        EXPECT_EQ(settings_->getIntegerForKey("curMolds", 11), 11);
        std::vector<std::string> lines = capture.messages("settings");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path + " is damaged ("), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept as " + dir_.file(kept[round])), std::string::npos) << lines[0];
        EXPECT_EQ(dir_.read(kept[round]), damaged);

        // After the damaged file has been moved away the store must be fully usable again, so a
        // new value is saved and read back.
        settings_->setIntegerForKey("curMolds", 5);
        ASSERT_TRUE(settings_->flush());
        restart();
        EXPECT_EQ(settings_->getIntegerForKey("curMolds"), 5);
    }
    // Checked again after the last round, since a later copy could have replaced an earlier one.
    for (size_t round = 0; round < kept.size(); ++round) {
        EXPECT_EQ(dir_.read(kept[round]), damagedText(round));
    }
}

// The array case is well-formed XML with the wrong root, so its message names the root. The other
// two fail in parsing and report an offset.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsDamage,
    ::testing::Values(Damage{"truncated", "<?xml version=\"1.0\"?><plist><dict><key>curMolds</key><integ",
                             "offset"},
                      Damage{"arrayRoot", "<plist><array/></plist>", "not a dictionary"},
                      Damage{"garbage", "\x01\x02 not a plist ", "offset"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, DamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
    dir_.write(Settings::kFileName, "damaged");
    dir_.write("settings.plist.bad", "");
    // Together with the plain .bad file this occupies 1000 names, up to .bad.999, so that no name
    // is left for the damaged file to move to.
    for (int i = 1; i < 1000; ++i) dir_.write("settings.plist.bad." + std::to_string(i), "");
    LogCapture capture;
    restart();
    settings_->setIntegerForKey("curMolds", 1);
    // The damaged file is still in place and may be the user's only data, so flush must fail and
    // leave it untouched.
    EXPECT_FALSE(settings_->flush());
    EXPECT_EQ(dir_.read(Settings::kFileName), "damaged");
    EXPECT_EQ(capture.messages("settings").size(), 2u);
}

TEST_F(SettingsTest, StoreThatIsADirectoryIsReportedAndKeptAside) {
    std::filesystem::create_directory(dir_.file(Settings::kFileName));
    // A file inside shows later that the directory was moved whole, not emptied or deleted.
    dir_.write(std::string(Settings::kFileName) + "/inside", "kept");
    LogCapture capture;
    restart();
    EXPECT_EQ(settings_->getIntegerForKey("curMolds", 11), 11);
    EXPECT_EQ(capture.messages("settings"),
              std::vector<std::string>{dir_.file(Settings::kFileName) +
                                       " is damaged (a directory, not a file); kept as " +
                                       dir_.file("settings.plist.bad") + ", starting from the defaults"});
    EXPECT_EQ(dir_.read("settings.plist.bad/inside"), "kept");
    settings_->setIntegerForKey("curMolds", 5);
    ASSERT_TRUE(settings_->flush()) << "saving works again";
    restart();
    EXPECT_EQ(settings_->getIntegerForKey("curMolds"), 5);
}

TEST_F(SettingsTest, EmptyFileStartsFromDefaultsWithoutKeepingIt) {
    dir_.write(Settings::kFileName, "");
    LogCapture capture;
    restart();
    EXPECT_EQ(settings_->getIntegerForKey("waitMolds", 50), 50);
    // An empty file has nothing worth keeping, so no .bad copy appears beside it.
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{Settings::kFileName});
    EXPECT_FALSE(capture.messages("plist").empty());
}

TEST_F(SettingsTest, KilledMidWriteLeavesThePreviousFileIntact) {
    settings_->setStringForKey("moldTypes", "mold");
    ASSERT_TRUE(settings_->flush());
    const std::string previous = dir_.read(Settings::kFileName);
    // The value stored below is 8 MiB, far over this 64 KiB limit, so the write cannot finish.
    constexpr rlim_t kLimit = 64 * 1024;

    // The limits and the huge value live only in the child process. The test's own store and its
    // ability to write files are unaffected.
    test::ChildEnd end = test::runInChild([&] {
        // The kernel kills the child with SIGXFSZ once the temporary file reaches the limit: a crash
        // in the middle of writing the store.
        rlimit noCore{0, 0};
        // SIGXFSZ dumps core by default, so core files are turned off for the child.
        setrlimit(RLIMIT_CORE, &noCore);
        settings_->setStringForKey("moldTypes", std::string(8 * 1024 * 1024, 'm'));
        rlimit limit{kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        settings_->flush();
        // Reached only if the kernel did not stop the write; the child would then exit normally
        // and the check of end.signaled would fail.
        return 0;
    });
    ASSERT_TRUE(end.signaled);
    EXPECT_EQ(end.signal, SIGXFSZ);

    // The old file is byte for byte the same, which requires new contents to go to a temporary
    // file first and replace the store only once complete.
    EXPECT_EQ(dir_.read(Settings::kFileName), previous);
    bool partialTemporary = false;
    for (const std::string& name : dir_.entries()) {
        if (name.rfind(".settings.plist.tmp.", 0) == 0) {
            // A size of exactly 65536 bytes shows that the write was cut off at the limit, neither
            // before it began nor after it ended.
            partialTemporary = std::filesystem::file_size(dir_.file(name)) == kLimit;
        }
    }
    EXPECT_TRUE(partialTemporary) << "the child was not stopped mid-write";
    restart();
    EXPECT_EQ(settings_->getStringForKey("moldTypes"), "mold");
    // The leftover temporary is gone, so the restart and the read after it must have cleaned it
    // up.
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{Settings::kFileName});
}

TEST_F(SettingsTest, FailedFlushReportsAndKeepsChangesPending) {
    // A regular file stands where a parent directory would be needed, so the data directory below
    // it cannot be created.
    dir_.write("not-a-directory", "");
    useDirectory(dir_.file("not-a-directory/data"));
    LogCapture capture;
    settings_->setIntegerForKey("curMolds", 2);
    EXPECT_FALSE(settings_->flush());
    EXPECT_FALSE(capture.messages("files").empty());

    // A good path does not rescue the flush. The second failure also shows that the change is
    // still pending, as a flush with nothing to write would return true.
    FileUtils::getInstance()->setWritablePath(dir_.path());
    EXPECT_FALSE(settings_->flush());  // the store stays bound to the directory it was loaded from
}

// One string with whether the store must accept it. The text is a std::string because the NUL case
// has to carry its length. Refused are the control characters XML 1.0 excludes (below U+0020 all
// but tab, line feed and carriage return), U+FFFE and U+FFFF, and malformed UTF-8, such as C0 AF
// for a slash or F4 90 80 80, which would be U+110000.
struct TextCase {
    const char* name;
    std::string text;
    bool storable;
};

// What a property list can hold round-trips; what it cannot is refused at once, never written.
const TextCase kTextCases[] = {
    {"Japanese", "もういちどタップ！あと３回", true},
    {"emoji", "\xF0\x9F\x8D\x84\xF0\x9F\xA4\x96", true},
    {"markup characters", "<>&\"'", true},
    {"tab, line feed and carriage return", "a\tb\nc\rd\r\n", true},
    {"U+007F and U+FFFD", "\x7F\xEF\xBF\xBD", true},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    {"empty", "", true},
    {"NUL", std::string("a\0b", 3), false},
    {"U+0001", "a\x01", false},
    {"U+0008", "\x08", false},
    {"U+000B", "\x0B", false},
    {"U+000C", "\x0C", false},
    {"U+000E", "\x0E", false},
    {"U+001F", "\x1F", false},
    {"U+FFFE", "\xEF\xBF\xBE", false},
    {"U+FFFF", "\xEF\xBF\xBF", false},
    {"cut-off sequence", "abc\xE3\x81", false},
    {"lone continuation byte", "\x80", false},
    {"overlong slash", "\xC0\xAF", false},
    {"surrogate", "\xED\xA0\x80", false},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    {"byte 0xFF", "\xFF", false},
};

TEST_F(SettingsTest, StringsRoundTripOrAreRefusedKeepingTheOldValue) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        // Saving a known value first gives each case the same fallback, in memory and on disk.
        settings_->setStringForKey("note", "old");
        ASSERT_TRUE(settings_->flush());
        LogCapture capture;
        settings_->setStringForKey("note", c.text);
        EXPECT_EQ(settings_->getStringForKey("note"), c.storable ? c.text : "old");
        EXPECT_EQ(capture.count(
                      "not setting \"note\": a property list cannot hold its text; the old value is kept"),
                  c.storable ? 0u : 1u);
        ASSERT_TRUE(settings_->flush());
        restart();
        // XML line-end handling turns a raw carriage return into a line feed, so the case with
        // "\r\n" comes back intact only if the writer escapes it.
        EXPECT_EQ(settings_->getStringForKey("note"), c.storable ? c.text : "old") << "after a restart";
        EXPECT_TRUE(capture.messages("plist").empty());
    }
}

TEST_F(SettingsTest, KeysAPropertyListCannotHoldAreRefused) {
    for (const TextCase& c : kTextCases) {
        if (c.storable) continue;
        SCOPED_TRACE(c.name);
        LogCapture capture;
        settings_->setIntegerForKey("count", 3);
        // The bad key is set next to a good one, to show that refusing it does not spoil the rest
        // of the file.
        settings_->setIntegerForKey(c.text, 7);
        EXPECT_EQ(settings_->getIntegerForKey(c.text, -1), -1);
        // One line for the set and the lookup together, so reading a key that cannot be stored
        // gives the default silently.
        EXPECT_EQ(capture.messages("settings").size(), 1u);
        ASSERT_TRUE(settings_->flush());
        // Drops the refusal message, so that the last check sees only what the reload logs.
        capture.clear();
        restart();
        EXPECT_EQ(settings_->getIntegerForKey("count"), 3) << "the store reads back whole";
        EXPECT_TRUE(capture.messages("settings").empty());
    }
}

}  // namespace
}  // namespace engine
