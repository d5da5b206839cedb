/*
 * Loads a catalog full of faults and checks both the reports and what remains usable. Holders read
 * their files when they are first asked for, so several tests call getInstance only to set off the
 * loading, and look at the log afterwards. Some reports come later, when a text is picked. The
 * last test moves on to a folder where most files are absent.
 */
#include <string>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "TutorialHelper.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

// Each fault of tests/data/progress/broken is reported once, naming the file, the entry and the key,
// and loading goes on with what could be read.
class ContentErrors : public ProgressTest {
protected:
    // The base fixture comes first; the folder is then switched before a test asks for a holder.
    void SetUp() override {
        ProgressTest::SetUp();
        useCatalogFolder("broken");
    }

    // Fails when the message is missing and also when it is logged twice. The trace names the
    // message, because every call fails on the same line.
    void expectReported(const std::string& message) {
        SCOPED_TRACE(message);
        EXPECT_EQ(logged("catalog", message), 1u);
    }
};

TEST_F(ContentErrors, AreasAndStages) {
    std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
    const char* reports[] = {
        "nofile.plist: cannot be loaded (not found)",
        "area_data.plist: element 2 is not an area ID string",
        "area1.plist: missing required key \"bgName\"",
        "area1.plist: levels[0]: missing required key \"tutorial\"",
        "area1.plist: levels[0]: starCondition[1] is not an integer in the int range",
        "area1.plist: levels[0]: key \"message\" needs the strings \"jp\" and \"en\"",
        "area1.plist: levels[0]: key \"tutorialJet\" is not a boolean",
        "badlock.plist: \"unlockCondition\" \"area1\" is not <area ID>/<stars>",
        ("strangers.plist: \"unlockCondition\" names the area \"atlantis\", which area_data.plist does not "
         "list"),
    };
    for (const char* report : reports) expectReported(report);
    // Together with the loop above, this shows that no error outside the table was logged.
    EXPECT_EQ(errors("catalog").size(), std::size(reports));
    ASSERT_EQ(areas.size(), 3u);
    // Only the star condition that is not an integer is dropped; the remaining two still count.
    EXPECT_EQ(areas[0]->getStages()[0]->numAllStar(), 2);
    EXPECT_FALSE(areas[1]->getHasLockCondition());
}

TEST_F(ContentErrors, AreaNamedByAConditionButMissingLeavesTheAreaOpen) {
    AreaData* strangers = AreaHolder::getInstance()->getAreaByID("strangers");
    ASSERT_NE(strangers, nullptr);
    // A condition on an unknown area could never be met, so it must not lock the player out.
    EXPECT_TRUE(GameData::getInstance()->isAreaUnlock(strangers));
    EXPECT_EQ(GameData::getInstance()->getAreaUnlockString(strangers), "");
}

TEST_F(ContentErrors, MoldTypesWithoutTheStartingTypes) {
    // Called only to load the file.
    MoldTypeHolder::getInstance();
    expectReported("mold_type.plist: pink: key \"shareText\" needs the strings \"jp\" and \"en\"");
    expectReported("mold_type.plist: no type under the key \"mold\"");
    expectReported("mold_type.plist: no type with the ID 0");
}

TEST_F(ContentErrors, StoreFallsBackToAnyTypeWhenTheCatalogLacksID0) {
    GameData* data = GameData::getInstance();
    ASSERT_NE(data->getMoldType(), nullptr);
    EXPECT_EQ(data->getMoldType()->getName(), "pink");
    // The fallback only lends a type to play with: "pink" is in use but does not join the types
    // the player has found.
    EXPECT_TRUE(data->getAllMoldType().empty());
    EXPECT_EQ(logged("gamedata", "saved \"moldTypes\" names \"mold\", which is no mold type; skipped"), 1u);
}

TEST_F(ContentErrors, EnemiesTextsAndStories) {
    EnemyDataHolder::getInstance();
    expectReported("enemyData.plist: robo_x: missing required key \"numBroken\"");
    BundleStringHolder::getInstance();
    expectReported("bundle_string.plist: text \"half\" needs the strings \"jp\" and \"en\"");
    EXPECT_EQ(BundleStringHolder::getInstance()->getString("half"), "");
    // This report comes from the getString call above, not from loading, so the order matters. The
    // entry "half" is thus reported once at each stage.
    expectReported("a text has no \"en\" version");
    EXPECT_TRUE(TutorialHelper::getInstance()->getStory("jp_only").empty());
    expectReported("tutorial_str.plist: story \"jp_only\" has no \"en\" array");
}

TEST_F(ContentErrors, MissingCatalogFilesAreReported) {
    useCatalogFolder("empty");
    MoldTypeHolder::getInstance();
    EnemyDataHolder::getInstance();
    BundleStringHolder::getInstance();
    TutorialHelper::getInstance();
    expectReported("mold_type.plist: cannot be loaded (not found)");
    expectReported("enemyData.plist: cannot be loaded (not found)");
    expectReported("bundle_string.plist: cannot be loaded (not found)");
    expectReported("tutorial_str.plist: cannot be loaded (not found)");
    // With no types at all there is nothing to fall back to, so code using the current type has to
    // expect null here.
    EXPECT_EQ(GameData::getInstance()->getMoldType(), nullptr);
}

}  // namespace
}  // namespace progress_test
