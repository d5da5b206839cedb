/*
 * Starts the progress store from damaged or implausible files and checks which values it falls
 * back to, what it logs and what it writes next. Most tests put a file or settings in place first
 * and then let GameData::getInstance read them; loops over several cases restart the store so that
 * nothing is carried over. Faults are handled at the smallest level possible: a whole file, a
 * single record or flag, or one number. The count of log lines matters as much as the value,
 * because each fault is to be reported once.
 */
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "AreaHolder.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

using Damaged = ProgressTest;

// Well-formed, but with an array at the root where the store needs a dictionary, so it counts as
// damaged although it parses.
const char* kArrayPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><true/></array></plist>\n";

TEST_F(Damaged, DamagedFilesAreKeptAsideReportedAndReplacedOnTheNextSave) {
    struct Case {
        const char* file;
        const char* contents;
        const char* tag;
    };
    const Case cases[] = {
        {"userdata.plist", "<plist><dict><key>area1/1</key>", "gamedata"},
        {"userdata.plist", kArrayPlist, "gamedata"},
        {"flags.plist", "not a property list", "gamedata"},
        {"settings.plist", "<plist version=\"1.0\"><dict><key>curMolds", "settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.contents);
        // Starts each case with an empty directory. Otherwise the ".bad" file of the first
        // userdata.plist case would push the second one to another name.
        std::filesystem::remove_all(harness().writableDir());
        std::filesystem::create_directories(harness().writableDir());
        writeFile(c.file, c.contents);
        restartStore();
        // Cleared after the restart and before the load, so the counts below cover this case
        // alone.
        harness().log().clear();
        GameData* data = GameData::getInstance();
        // These are the values of a first start, and they hold whichever of the three files is
        // damaged.
        EXPECT_EQ(data->getWaitMolds(), 50);
        EXPECT_FALSE(data->getFlag("flag_first_game"));
        EXPECT_EQ(data->getAllStars(), 0);
        // The damaged bytes are kept exactly as they were, so the player's data could still be
        // recovered by hand.
        EXPECT_EQ(readFile(std::string(c.file) + ".bad"), c.contents);
        EXPECT_EQ(logged(c.tag, writablePath(c.file) + " is damaged"), 1u);
        EXPECT_EQ(logged(c.tag, "kept as " + writablePath(c.file) + ".bad"), 1u);

        // Changes a flag and saves, so that the file under test is written anew.
        data->setFlag("flag_first_game", true);
        data->saveAll();
        data->updateMold();
        // No stage has a record here, so userdata.plist may rightly be an empty dictionary; the
        // other files must hold something.
        EXPECT_TRUE(readPlist(c.file).size() > 0 || std::string(c.file) == "userdata.plist");
        EXPECT_TRUE(fileExists(c.file));
    }
}

// When the name ending in ".bad" is taken, a number is added, so an earlier rescue copy survives.
TEST_F(Damaged, AnEarlierKeptFileIsNeverReplaced) {
    writeFile("userdata.plist.bad", "kept last week");
    writeFile("userdata.plist", "broken again");
    GameData::getInstance();
    EXPECT_EQ(readFile("userdata.plist.bad"), "kept last week");
    EXPECT_EQ(readFile("userdata.plist.bad.1"), "broken again");
}

TEST_F(Damaged, RecordsAndFlagsStartFromWhatCouldBeRead) {
    writePlist("userdata.plist",
               {{"area1/1", engine::PropertyMap{{"bestMoldNum", 5}, {"bestTime", 900.0}}},
                {"area1/2", "not a record"},
                {"area1/3", engine::PropertyMap{{"bestMoldNum", -7}, {"bestTime", 100.0}}}});
    writePlist("flags.plist", {{"flag_first_game", true}, {"flag_first_launch", "yes"}});
    GameData* data = GameData::getInstance();
    // Five molds are within all three limits of area1/1, hence 3 stars.
    EXPECT_EQ(data->getOrCreate(stage("area1/1"))->getStarNum(), 3);
    // Only the bad field is dropped: the molds read -1, meaning no result, while the time of the
    // same record is kept.
    EXPECT_EQ(data->getOrCreate(stage("area1/3"))->getMoldNum(), -1);
    EXPECT_EQ(data->getOrCreate(stage("area1/3"))->getTime(), 100.0);
    EXPECT_TRUE(data->getFlag("flag_first_game"));
    EXPECT_FALSE(data->getFlag("flag_first_launch"));
    EXPECT_EQ(logged("gamedata", "userdata.plist: the record of area1/2 is not a dictionary; skipped"), 1u);
    EXPECT_EQ(logged("gamedata", "record area1/3: \"bestMoldNum\" -7 is not a count of molds; skipped"), 1u);
    EXPECT_EQ(logged("gamedata", "flags.plist: flag \"flag_first_launch\" is not a boolean; skipped"), 1u);
}

TEST_F(Damaged, MoldCountsAreClampedOrSkipped) {
    struct Case {
        const char* name;
        engine::PropertyValue cur;
        engine::PropertyValue wait;
        engine::PropertyValue harvested;
        int curAfter;
        int waitAfter;
        int harvestedAfter;
        size_t reports;
    };
    // The molds in hand are limited to 0 to 50 first, and the waiting ones then get what room is
    // left: 40 and 30 become 40 and 10, 70 and 5 become 50 and 0. "many" gives two reports, as the
    // default of 50 replaces it and is then cut to 49 beside the one in hand. Values of another
    // kind are not converted: neither 2.5 nor true becomes a count, and the default of 0 is used.
    const Case cases[] = {
        {"sound", 10, 20, 300, 10, 20, 300, 0},
        {"negative hand", -3, 10, 0, 0, 10, 0, 1},
        {"sum above fifty", 40, 30, 0, 40, 10, 0, 1},
        {"hand above fifty", 70, 5, 0, 50, 0, 0, 1},
        {"count as text", 1, "many", 0, 1, 49, 0, 2},
        {"count as real", 2.5, 3, 0, 0, 3, 0, 1},
        {"count as boolean", true, 3, 0, 0, 3, 0, 1},
        {"harvest beyond int", 0, 0, int64_t{1} << 40, 0, 0, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old store goes first and the next one is built only after the file is written, so
        // each case is read from disk.
        restartStore();
        engine::PropertyMap saved{
            {"curMolds", c.cur}, {"waitMolds", c.wait}, {"harvestMoldTotal", c.harvested}};
        writePlist("settings.plist", saved);
        harness().log().clear();
        GameData* data = GameData::getInstance();
        EXPECT_EQ(data->getCurMolds(), c.curAfter);
        EXPECT_EQ(data->getWaitMolds(), c.waitAfter);
        // Saves the counts, which makes the corrected harvest total visible in the settings.
        data->updateMold();
        EXPECT_EQ(settings()->getIntegerForKey("harvestMoldTotal"), c.harvestedAfter);
        EXPECT_EQ(errors("gamedata").size(), c.reports);
    }
}

// A saved value of another kind than the store writes gives the default and one line, however often
// the store reads it.
TEST_F(Damaged, ValueOfTheWrongKindIsLoggedOnceAndTheDefaultUsed) {
    struct Case {
        const char* key;
        engine::PropertyValue value;
        const char* report;
    };
    // A real number is refused even when it is whole, as 12.0 is.
    const Case cases[] = {
        {"lastUpdate", "yesterday",
         "setting \"lastUpdate\" holds a string, not a whole number; using the default"},
        {"waitMolds", 12.0,
         "setting \"waitMolds\" holds a real number, not a whole number; using the default"},
        {"moldTypes", 3, "setting \"moldTypes\" holds a whole number, not a string; using the default"},
        {"notifyEnabled", "yes",
         "setting \"notifyEnabled\" holds a string, not a boolean; using the default"},
        {"curMolds", engine::PropertyVector{engine::PropertyValue(4)},
         "setting \"curMolds\" holds an array, not a whole number; using the default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        restartStore();
        writePlist("settings.plist", {{c.key, c.value}});
        harness().log().clear();
        GameData* data = GameData::getInstance();
        // Repeats the reads, so that a report made on every read would show up more than once.
        for (int i = 0; i < 3; ++i) data->updateMold();
        data->loadGetMoldTypes();
        data->loadSetting();
        EXPECT_EQ(logged("gamedata", c.report), 1u);
        EXPECT_EQ(data->getAllMoldType(), (std::vector<MoldType*>{type("mold")}));
        EXPECT_FALSE(data->getNotifyEnabled());
    }
}

// A harvest total read back clamped to the largest count stays there through later harvests.
TEST_F(Damaged, HarvestTotalStaysAtTheLargestCount) {
    writePlist("settings.plist", {{"harvestMoldTotal", int64_t{1} << 40}, {"waitMolds", 10}});
    GameData* data = GameData::getInstance();
    // Adding 3 to a total already at INT_MAX would overflow, so the total stays put while the
    // molds in hand still rise to 3.
    data->moveMoldToCur(3);
    data->updateMold();
    EXPECT_EQ(settings()->getIntegerForKey("harvestMoldTotal"), INT_MAX);
    EXPECT_EQ(data->getCurMolds(), 3);
}

TEST_F(Damaged, UnknownMoldTypesFallBackOrAreSkipped) {
    // These values are of the right kind but name types the catalog lacks, so it is the store and
    // not the settings reader that has to notice.
    settings()->setIntegerForKey("useMoldType", 99);
    settings()->setIntegerForKey("waitSpecialMoldID", 42);
    settings()->setStringForKey("moldTypes", "mold,pink,mold,nothing");
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getMoldType(), type("mold"));
    EXPECT_EQ(data->getWaitSpecialMoldID(), -1);
    EXPECT_EQ(data->getAllMoldType(), (std::vector<MoldType*>{type("mold"), type("pink")}));
    EXPECT_EQ(logged("gamedata", "saved \"useMoldType\" 99 names no mold type; using mold"), 1u);
    EXPECT_EQ(logged("gamedata", "saved \"waitSpecialMoldID\" 42 names no mold type; none waits"), 1u);
    EXPECT_EQ(logged("gamedata", "saved \"moldTypes\" names \"mold\" twice; read once"), 1u);
    EXPECT_EQ(logged("gamedata", "saved \"moldTypes\" names \"nothing\", which is no mold type; skipped"),
              1u);
    // Saving writes back only the types that were kept, so the duplicate and the unknown name are
    // gone from the file.
    data->saveGetMoldTypes();
    EXPECT_EQ(settings()->getStringForKey("moldTypes"), "mold,pink");
}

}  // namespace
}  // namespace progress_test
