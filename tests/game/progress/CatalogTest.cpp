/*
 * Checks the objects built from the catalog files: areas with their stages, star rules, mold
 * types, enemy kinds and texts in two languages. The tests ask the holder singletons, some after
 * switching to another catalog folder, and compare the values returned as well as the lines
 * captured in the log. Log checks depend on order, since each lookup may add lines to the channel
 * under test. Language tests set the device language before they read, because some texts are
 * fixed when loaded and others are picked at every read.
 */
#include <string>
#include <vector>

#include "AreaData.h"
#include "AreaHolder.h"
#include "BundleString.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "TutorialHelper.h"
#include "engine/core/Device.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"

namespace progress_test {
namespace {

using Catalog = ProgressTest;
using engine::Device;
using engine::Language;
using Strings = std::vector<std::string>;

// Turns stages into their names, so that a failed comparison prints readable strings rather than
// pointers.
Strings names(const std::vector<StageData*>& stages) {
    Strings result;
    for (StageData* s : stages) result.push_back(s->getName());
    return result;
}

TEST_F(Catalog, AreasInFileOrderWithStagesLinkedOnlyInsideTheirArea) {
    std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
    // Fatal on a mismatch, because the lines below index the first three areas.
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0]->getID(), "area1");
    EXPECT_EQ(areas[1]->getID(), "area2");
    EXPECT_EQ(areas[2]->getID(), "area3");
    EXPECT_EQ(names(areas[0]->getStages()), (Strings{"1", "2", "3", "4", "5"}));
    for (AreaData* area : areas) {
        std::vector<StageData*> stages = area->getStages();
        for (size_t i = 0; i < stages.size(); ++i) {
            SCOPED_TRACE(stages[i]->getID());
            EXPECT_EQ(stages[i]->getArea(), area);
            // The links must mirror the vector: in area1 the stage at index 0 has no predecessor,
            // the one at index 4 no successor, and each of the others points at its direct
            // neighbours.
            EXPECT_EQ(stages[i]->getPrev(), i == 0 ? nullptr : stages[i - 1]);
            EXPECT_EQ(stages[i]->getNext(), i + 1 == stages.size() ? nullptr : stages[i + 1]);
        }
    }
    // Neighbouring areas are not chained: the last stage of area1 does not lead on to area2/1.
    EXPECT_EQ(stage("area1/5")->getNext(), nullptr);
    EXPECT_EQ(stage("area2/1")->getPrev(), nullptr);
}

TEST_F(Catalog, ListsSplitOnTheirSeparatorDroppingEmptyPieces) {
    struct Case {
        const char* id;
        Strings unlockLevel;
        Strings enemies;
    };
    // The first and last rows show that a list with nothing in it reads as an empty vector, not as
    // a vector holding one empty string.
    const Case cases[] = {
        {"area1/1", {}, {"robo_a"}},
        {"area1/2", {"area1/1"}, {"robo_a", "robo_b"}},
        {"area1/3", {"area1/1", "area1/2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(stage(c.id)->getunlockLevel(), c.unlockLevel);
        EXPECT_EQ(stage(c.id)->getEnemies(), c.enemies);
    }
}

TEST_F(Catalog, LockConditionsOfAreas) {
    AreaHolder* holder = AreaHolder::getInstance();
    EXPECT_FALSE(holder->getAreaByID("area1")->getHasLockCondition());
    ASSERT_TRUE(holder->getAreaByID("area2")->getHasLockCondition());
    // The pair is the ID of the area whose stars count and the number of stars needed there, so
    // area2 asks for 5 stars of area1.
    EXPECT_EQ(holder->getAreaByID("area2")->getLockCondition(), (std::pair<std::string, int>{"area1", 5}));
    EXPECT_EQ(holder->getAreaByID("area3")->getLockCondition(), (std::pair<std::string, int>{"area1", 12}));
    EXPECT_EQ(holder->getAreaByID("area1")->getAllAreaStars(), 8);
    EXPECT_EQ(holder->getAreaByID("area2")->getBgName(), "bg_caves.png");
    EXPECT_EQ(holder->getAreaByID("area3")->getAllAreaStars(), 0);
}

TEST_F(Catalog, LockConditionTextIsSplitOnSlashesWithEmptyPiecesDropped) {
    struct Case {
        const char* text;
        bool locked;
        std::pair<std::string, int> condition;
    };
    // Only the first two pieces that are not empty count: "/area1//12/" gives area1 and 12, and
    // the "x" after a second slash is ignored. "area1//" leaves a single piece, so there is no
    // number to read. A count of 0 is accepted, while -3 and a number too large for an int are
    // refused.
    const Case cases[] = {
        {"area1/12", true, {"area1", 12}},
        {"area1/12/x", true, {"area1", 12}},
        {"/area1//12/", true, {"area1", 12}},
        {"area2/0", true, {"area2", 0}},
        // Text it cannot read leaves the area open, with a line.
        {"area1", false, {}},
        {"area1//", false, {}},
        {"area1/twelve", false, {}},
        {"area1/-3", false, {}},
        {"area1/99999999999", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log keeps growing over the cases, so each case is judged by how many lines it adds.
        size_t before = errors("catalog").size();
        engine::PropertyMap map{{"areaName_jp", "A"},
                                {"areaName_en", "A"},
                                {"bgName", "bg.png"},
                                {"levels", engine::PropertyVector{}},
                                {"unlockCondition", c.text}};
        // The area is filled straight from a map with no levels, so nothing but the condition text
        // differs between cases.
        AreaData area;
        area.init(map, "lock.plist");
        EXPECT_EQ(area.getHasLockCondition(), c.locked);
        // For an area left open the table holds just an empty pair, so the condition is compared
        // only when there is one.
        if (c.locked) {
            EXPECT_EQ(area.getLockCondition(), c.condition);
        }
        EXPECT_EQ(errors("catalog").size() - before, c.locked ? 0u : 1u);
    }
}

TEST_F(Catalog, StageFieldsAndOptionalKeys) {
    StageData* first = stage("area1/1");
    EXPECT_TRUE(first->getIsTutorial());
    EXPECT_TRUE(first->getTutorialJet());
    EXPECT_FALSE(first->getTutorialSticky());
    EXPECT_FALSE(first->getDisableJet());
    EXPECT_TRUE(first->existMessage());
    EXPECT_EQ(first->getMessage(), "Read me");
    StageData* fifth = stage("area1/5");
    EXPECT_FALSE(fifth->existMessage());
    EXPECT_TRUE(fifth->getTutorialSticky());
    EXPECT_TRUE(fifth->getDisableJet());
    EXPECT_EQ(fifth->getUnlockAreaStars(), 4);
    EXPECT_EQ(stage("area1/4")->getUnlockTotalStars(), 3);
    EXPECT_EQ(fifth->getID(), "area1/5");
}

// These two texts are chosen once, while the catalog loads. The language must therefore be set
// before the folder is switched, and going to English afterwards changes neither of them. A text
// that should follow the device has to be kept as a BundleString instead.
TEST_F(Catalog, MessageAndShareTextKeepTheLanguageOfLoadTime) {
    Device::setLanguage(Language::Japanese);
    useCatalogFolder("catalog");
    MoldType* pink = MoldTypeHolder::getInstance()->getTypeByKey("pink");
    EXPECT_EQ(stage("area1/1")->getMessage(), "よんでね");
    EXPECT_EQ(pink->getTweetText(), "mold_pink.png をみつけた");
    Device::setLanguage(Language::English);
    EXPECT_EQ(stage("area1/1")->getMessage(), "よんでね");
    EXPECT_EQ(pink->getTweetText(), "mold_pink.png をみつけた");
}

TEST_F(Catalog, StarRule) {
    struct Case {
        const char* id;
        int used;
        int stars;
    };
    // A stage earns one star for each limit that the number of molds used does not exceed. In
    // area1/1, 10 molds meet all three conditions, 11 miss the limit of 10, 21 also miss the limit
    // of 20, and 10000 miss even the plain clear. A count of -1 stands for a stage not yet cleared
    // and earns nothing, whereas 0 is a real result worth 3 stars. With no conditions, as in
    // area3/1, no count earns a star.
    const Case cases[] = {
        {"area1/1", -1, 0}, {"area1/1", 0, 3},  {"area1/1", 10, 3},   {"area1/1", 11, 2},
        {"area1/1", 20, 2}, {"area1/1", 21, 1}, {"area1/1", 9999, 1}, {"area1/1", 10000, 0},
        {"area1/2", -1, 0}, {"area3/1", 0, 0},  {"area3/1", -1, 0},   {"area1/5", 9998, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.used));
        EXPECT_EQ(stage(c.id)->getStarByUseNum(c.used), c.stars);
    }
    EXPECT_EQ(stage("area1/1")->numAllStar(), 3);
    EXPECT_EQ(stage("area1/1")->getConditionNum(), 3);
    EXPECT_EQ(stage("area3/1")->numAllStar(), 0);
}

TEST_F(Catalog, ConditionTextsInBothLanguages) {
    struct Case {
        const char* id;
        int index;
        const char* english;
        const char* japanese;
    };
    // Conditions run from the easiest to the hardest. The first one of area1/1, which StarRule
    // shows still met at 9999 molds, reads as a plain clear. The limit of 9998 in area1/5 is an
    // ordinary one and is spelled out with its number.
    const Case cases[] = {
        {"area1/1", 0, "Clear Stage", "ステージをクリア"},
        {"area1/1", 1, "Clear Within 20molds", "カビ20匹以内でクリア"},
        {"area1/1", 2, "Clear Within 10molds", "カビ10匹以内でクリア"},
        {"area1/5", 0, "Clear Within 9998molds", "カビ9998匹以内でクリア"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " #" + std::to_string(c.index));
        // Fetched once, before the language changes: the returned text carries both versions and
        // picks one in getString.
        BundleString text = stage(c.id)->getConditonStr(c.index);
        Device::setLanguage(Language::English);
        EXPECT_EQ(text.getString(), c.english);
        Device::setLanguage(Language::Japanese);
        EXPECT_EQ(text.getString(), c.japanese);
    }
}

// area1/1 has three conditions, so 3 is the first index past the end. The fault is logged on the
// "assert" channel and the call still returns, with an empty text.
TEST_F(Catalog, ConditionIndexOutOfRangeIsReported) {
    BundleString text = stage("area1/1")->getConditonStr(3);
    EXPECT_EQ(logged("assert", "star condition index out of range"), 1u);
    EXPECT_EQ(text.getString(), "");
}

TEST_F(Catalog, StageLookupByIDLogsEachComparison) {
    EXPECT_EQ(stage("area1/2")->getName(), "2");
    // The search writes the wanted ID and the candidate for each stage it compares, and stops at
    // the match: two lines for the second stage. This check must stay ahead of the failing lookups
    // below, which compare further stages and would add lines.
    EXPECT_EQ(harness().log().messages("catalog"), (Strings{"area1/2 area1/1", "area1/2 area1/2"}));
    // An area ID without a stage part matches no stage.
    EXPECT_EQ(stage("area1"), nullptr);
    EXPECT_EQ(stage("area9/1"), nullptr);
    EXPECT_EQ(AreaHolder::getInstance()->getAreaByID("area9"), nullptr);
}

// An area list with no entries is valid content and logs no error. Only areas and stages are asked
// for here. The same folder lacks the mold type, enemy and text files, so touching their holders
// would log errors.
TEST_F(Catalog, EmptyAreaListGivesEmptyCatalog) {
    useCatalogFolder("empty");
    EXPECT_TRUE(AreaHolder::getInstance()->getAreas().empty());
    EXPECT_EQ(AreaHolder::getInstance()->getAreaByID("area1"), nullptr);
    EXPECT_EQ(stage("area1/1"), nullptr);
    EXPECT_TRUE(errors("catalog").empty());
}

TEST_F(Catalog, MoldTypesByIDAndKey) {
    MoldTypeHolder* holder = MoldTypeHolder::getInstance();
    EXPECT_EQ(holder->getTypes().size(), 4u);
    // GameData uses -1 for "no special mold waits", so that ID must never find a type.
    EXPECT_EQ(holder->getTypeByID(-1), nullptr);
    MoldType* pink = holder->getTypeByKey("pink");
    ASSERT_NE(pink, nullptr);
    EXPECT_EQ(holder->getTypeByID(2), pink);
    EXPECT_EQ(pink->getName(), "pink");
    EXPECT_EQ(pink->getFileName(), "mold_pink.png");
    EXPECT_EQ(pink->getRare(), 1);
    EXPECT_EQ(pink->getNeedStar(), 2);
    EXPECT_EQ(pink->getTweetText(), "Found mold_pink.png");
    EXPECT_EQ(holder->getTypeByKey("nothing"), nullptr);
}

TEST_F(Catalog, JudgeGetNeedsTheStarsAndOneChanceInAThousand) {
    MoldType* king = MoldTypeHolder::getInstance()->getTypeByKey("king");
    // The cases below are built around a need of 5 stars, so a change in the fixture stops the
    // test here.
    ASSERT_EQ(king->getNeedStar(), 5);
    struct Case {
        float r;
        int stars;
        bool got;
    };
    // Both conditions must hold. The random number has to be strictly below 0.001, so 0.0009 wins
    // and 0.001 does not. With 4 stars even the luckiest draw of 0 fails, while stars beyond the 5
    // needed do no harm.
    const Case cases[] = {{0.0009f, 5, true}, {0.001f, 5, false}, {0.0f, 4, false}, {0.0f, 99, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " with " + std::to_string(c.stars));
        EXPECT_EQ(king->judgeGet(c.r, c.stars), c.got);
    }
}

TEST_F(Catalog, EnemyKindsNumberedFromOne) {
    EnemyDataHolder* holder = EnemyDataHolder::getInstance();
    EnemyData* a = holder->getDataByName("robo_a");
    EnemyData* b = holder->getDataByName("robo_b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getId(), 1);
    EXPECT_EQ(b->getId(), 2);
    EXPECT_EQ(a->getNumBroken(), 3);
    EXPECT_EQ(b->getName(), "robo_b");
    EXPECT_EQ(holder->getDataByName("robo_z"), nullptr);
    EXPECT_EQ(logged("catalog", "no enemy kind named \"robo_z\""), 1u);
}

// With the frame missing, the caller still gets a sprite it can use, of width 0, and not null. The
// report goes to the "game" channel rather than to "catalog".
TEST_F(Catalog, EnemyShapeWithoutItsFrameIsAnEmptySpriteAndALogLine) {
    EnemyData* a = EnemyDataHolder::getInstance()->getDataByName("robo_a");
    ASSERT_NE(a, nullptr);
    engine::RefPtr<engine::Sprite> shape = a->makeShape();  // no atlas of robo_a is loaded
    ASSERT_NE(shape.get(), nullptr);
    EXPECT_EQ(shape->getContentSize().width, 0.0f);
    EXPECT_EQ(logged("game", "no sprite frame robo_a_shape.png"), 1u);
}

// The first text set for a language wins: "two" does not replace "one", and the two languages are
// kept apart.
TEST_F(Catalog, BundleStringKeepsTheFirstTextOfEachLanguage) {
    BundleString text;
    text.setStringForJP("いち");
    text.setStringForJP("に");
    text.setStringForEN("one");
    text.setStringForEN("two");
    Device::setLanguage(Language::Japanese);
    EXPECT_EQ(text.getString(), "いち");
    Device::setLanguage(Language::English);
    EXPECT_EQ(text.getString(), "one");
}

TEST_F(Catalog, EveryPickAsksTheDeviceLanguage) {
    BundleStringHolder* holder = BundleStringHolder::getInstance();
    BundleString* areaName = AreaHolder::getInstance()->getAreaByID("area1")->getAreaName();
    // Japanese comes up twice, so a text remembered from the first or second pick would fail in
    // the second or third round.
    const Language languages[] = {Language::Japanese, Language::English, Language::Japanese};
    for (Language language : languages) {
        Device::setLanguage(language);
        bool japanese = language == Language::Japanese;
        EXPECT_EQ(holder->getString("next"), japanese ? "つぎへ" : "Next");
        EXPECT_EQ(areaName->getString(), japanese ? "草原" : "Meadow");
        // A story may differ in length between languages: two lines in Japanese, three in English.
        EXPECT_EQ(TutorialHelper::getInstance()->getStory("first_game").size(), japanese ? 2u : 3u);
    }
}

TEST_F(Catalog, MissingTextKeyIsReportedWithTheKey) {
    EXPECT_EQ(BundleStringHolder::getInstance()->getString("no_such_text"), "");
    EXPECT_EQ(logged("catalog", "bundle_string.plist: no text under the key \"no_such_text\""), 1u);
}

TEST_F(Catalog, StoriesInTheDeviceLanguageWithEachLineLogged) {
    TutorialHelper* stories = TutorialHelper::getInstance();
    EXPECT_EQ(stories->getStory("first_game"), (Strings{"Hello", "Welcome", "Have fun"}));
    // The full content of the channel is compared, so this must run before the next getStory,
    // which logs its own lines.
    EXPECT_EQ(harness().log().messages("catalog"), (Strings{"Hello", "Welcome", "Have fun"}));
    Device::setLanguage(Language::Japanese);
    EXPECT_EQ(stories->getStory("first_game"), (Strings{"はじめまして", "よろしく"}));
    // A story without Japanese lines comes back empty and does not fall back to its English ones.
    EXPECT_TRUE(stories->getStory("only_en_lines").empty());
    Device::setLanguage(Language::English);
    EXPECT_EQ(stories->getStory("only_en_lines"), Strings{"English only"});
    EXPECT_TRUE(stories->getStory("no_story").empty());
    EXPECT_EQ(logged("catalog", "tutorial_str.plist: no story under the key \"no_story\""), 1u);
}

}  // namespace
}  // namespace progress_test
