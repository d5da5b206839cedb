// Every save file damaged in every usual way (cut short, bits flipped, values or root of the wrong
// kind): the game starts, a file it cannot read is kept aside and named in the log, and the progress
// of the other files is all there. A save that cannot be written keeps the previous files.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "AreaHolder.h"
#include "ChildProcess.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "StageUData.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

const char* const kSaveFiles[] = {"settings.plist", "userdata.plist", "flags.plist"};

// The progress each save file holds, as the game reads it back.
struct Progress {
    int stars = 0;           // userdata.plist
    bool firstGame = false;  // flags.plist
    int curMolds = 0;        // settings.plist
    bool notify = false;     // settings.plist
    size_t moldTypes = 0;    // settings.plist

    static Progress read() {
        GameData* data = GameData::getInstance();
        return {data->getAllStars(), data->getFlag("flag_first_game"), data->getCurMolds(),
                data->getNotifyEnabled(), data->getAllMoldType().size()};
    }
};

struct Damage {
    std::string name;
    std::string contents;
};

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The ways a file gets damaged: cut at several points, a few seeded bit flips, and well-formed
// lists whose values or root are of the wrong kind.
std::vector<Damage> damagesOf(const std::string& good) {
    std::vector<Damage> damages;
    for (size_t cut : {size_t{1}, good.size() / 4, good.size() / 2, good.size() * 3 / 4, good.size() - 1})
        damages.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    std::mt19937 random(19);
    for (int flip = 0; flip < 6; ++flip) {
        std::string flipped = good;
        size_t at = random() % good.size();
        flipped[at] = char(flipped[at] ^ (1 << (random() % 8)));
        damages.push_back({"bit flip at " + std::to_string(at), flipped});
    }
    std::string wrongValues = good;
    replaceFirst(wrongValues, "<integer>", "<string>x");
    replaceFirst(wrongValues, "</integer>", "</string>");
    replaceFirst(wrongValues, "<true/>", "<string>maybe</string>");
    damages.push_back({"values of the wrong kind", wrongValues});
    std::string wrongRoot = good;
    replaceFirst(wrongRoot, "<dict>", "<array>");
    size_t last = wrongRoot.rfind("</dict>");
    if (last != std::string::npos) wrongRoot.replace(last, 7, "</array>");
    damages.push_back({"array root", wrongRoot});
    damages.push_back({"zeros", std::string(good.size(), '\0')});
    return damages;
}

class SaveFaults : public ProgressTest {
protected:
    // Progress in every file, saved as the game saves it.
    void SetUp() override {
        ProgressTest::SetUp();
        GameData* data = GameData::getInstance();
        data->moveMoldToCur(20);
        data->setMoldTypeGet(MoldTypeHolder::getInstance()->getTypeByKey("sky"));
        data->setFlag("flag_first_game", true);
        data->setNotifyEnabled(true);
        data->getOrCreate(AreaHolder::getInstance()->getStageByID("area1/1"))->setMoldNum(1);
        data->getOrCreate(AreaHolder::getInstance()->getStageByID("area1/2"))->setMoldNum(3);
        data->saveAll();
        ASSERT_TRUE(engine::Settings::getInstance()->flush());
        for (const char* file : kSaveFiles) {
            ASSERT_TRUE(fileExists(file)) << file;
            saved_[file] = readFile(file);
        }
        restartStore();
        saved_progress_ = Progress::read();
    }

    void restoreSavedFiles() {
        std::filesystem::remove_all(harness().writableDir());
        std::filesystem::create_directories(harness().writableDir());
        for (const auto& [file, contents] : saved_) writeFile(file, contents);
    }

    std::map<std::string, std::string> saved_;
    Progress saved_progress_;
};

TEST_F(SaveFaults, DamagedFilesAreKeptAsideAndTheOtherFilesProgressStays) {
    ASSERT_GT(saved_progress_.stars, 0);
    int keptAside = 0, cases = 0;
    for (const char* file : kSaveFiles) {
        for (const Damage& damage : damagesOf(saved_[file])) {
            SCOPED_TRACE(std::string(file) + ", " + damage.name);
            ++cases;
            restoreSavedFiles();
            writeFile(file, damage.contents);
            restartStore();
            harness().log().clear();
            Progress read = Progress::read();

            engine::PlistReadResult check =
                engine::readPlistText(damage.contents, file, engine::PlistRoot::Map);
            if (check.damaged()) {
                ++keptAside;
                EXPECT_EQ(readFile(std::string(file) + ".bad"), damage.contents);
                EXPECT_GE(logged(file == std::string("settings.plist") ? "settings" : "gamedata",
                                 writablePath(file)),
                          1u);
            }
            if (file != std::string("userdata.plist")) {
                EXPECT_EQ(read.stars, saved_progress_.stars);
            }
            if (file != std::string("flags.plist")) {
                EXPECT_EQ(read.firstGame, saved_progress_.firstGame);
            }
            if (file != std::string("settings.plist")) {
                EXPECT_EQ(read.curMolds, saved_progress_.curMolds);
                EXPECT_EQ(read.notify, saved_progress_.notify);
                EXPECT_EQ(read.moldTypes, saved_progress_.moldTypes);
            }

            // The game goes on, and its next saves are whole again.
            GameData::getInstance()->setFlag("flag_after_damage", true);
            GameData::getInstance()->saveAll();
            EXPECT_TRUE(engine::Settings::getInstance()->flush());
            for (const char* again : kSaveFiles) {
                if (fileExists(again)) {
                    EXPECT_TRUE(engine::readPlistFile(writablePath(again)).ok()) << again;
                }
            }
        }
    }
    EXPECT_GT(keptAside, cases / 2);
    std::printf("damaged-save cases: %d, kept aside: %d\n", cases, keptAside);
}

// The file-size limit makes every write fail part-way (EFBIG), as a full disk does.
TEST_F(SaveFaults, SavesThatCannotBeWrittenKeepThePreviousFilesAndTheGameGoesOn) {
    restoreSavedFiles();
    restartStore();
    engine::test::ChildEnd end = engine::test::runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        GameData* data = GameData::getInstance();
        for (AreaData* area : AreaHolder::getInstance()->getAreas())
            for (StageData* stage : area->getStages()) data->getOrCreate(stage)->setMoldNum(1);
        data->setFlag("flag_full_disk", true);
        data->setNotifyEnabled(false);
        data->saveAll();
        const bool flushed = engine::Settings::getInstance()->flush();
        const bool logged =
            !errors("files").empty() || !errors("settings").empty() || !errors("gamedata").empty();
        // Still playing: the progress in memory is all there.
        const bool playing = data->getFlag("flag_full_disk") && data->getAllStars() > 0;
        return !flushed && logged && playing ? 0 : 1;
    });
    EXPECT_TRUE(end.exited && end.exitCode == 0) << "exit " << end.exitCode << ", signal " << end.signal;
    for (const char* file : kSaveFiles) EXPECT_EQ(readFile(file), saved_[file]) << file;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(harness().writableDir()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), std::size(kSaveFiles)) << "temporary files left behind";
}

}  // namespace
}  // namespace progress_test
