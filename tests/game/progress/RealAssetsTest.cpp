/*
 * Runs the game's own loaders over the shipped assets and fails on a broken reference, a missing
 * text or a logged error. The fixture first lets the base class set up the harness, then moves the
 * file search from the test catalogs to assets/. The tests walk areas, stages and enemies through
 * the holders, and two of them end by checking the log, because several loading problems would
 * show up only there.
 */
#include <filesystem>
#include <string>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "Manifest.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "TutorialHelper.h"
#include "engine/core/Device.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

// The shipped catalogs in assets/, read the way the game reads them.
class RealAssets : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // Checked by full path before the search paths change. A fatal failure in SetUp makes
        // googletest skip the test body, so a missing asset folder gives one clear message.
        ASSERT_TRUE(std::filesystem::exists(ZORVEL_SOURCE_DIR "/assets/gamedata/area_data.plist"))
            << "assets/gamedata/area_data.plist is missing";
        // The base SetUp pointed at the test catalogs, so whatever was loaded from there is
        // dropped before the root moves.
        resetCatalogsAndStore();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZORVEL_SOURCE_DIR "/assets/");
        files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
    }

    void expectNoErrors() {
        // Comparing with an empty vector, rather than asking empty(), makes a failure print the
        // messages themselves.
        EXPECT_EQ(errors("catalog"), std::vector<std::string>{});
        EXPECT_EQ(errors("gamedata"), std::vector<std::string>{});
        EXPECT_EQ(errors("assert"), std::vector<std::string>{});
    }
};

TEST_F(RealAssets, CatalogsLoadWithoutErrors) {
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        engine::Device::setLanguage(language);
        // Loads everything again under the language just set. The log is not cleared between the
        // passes, so an error from the Japanese pass is reported in the English one too.
        resetCatalogsAndStore();
        GameData* data = GameData::getInstance();
        ASSERT_NE(data->getMoldType(), nullptr);
        EXPECT_EQ(data->getMoldType()->getID(), 0);
        std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
        EXPECT_FALSE(areas.empty());
        for (AreaData* area : areas) {
            EXPECT_FALSE(area->getStages().empty()) << area->getID();
            // The text is thrown away: the call is made for the errors it may log, which
            // expectNoErrors then finds. The condition and lock texts below are built for the same
            // reason.
            data->getAreaUnlockString(area);
            for (StageData* stage : area->getStages()) {
                for (const std::string& enemy : stage->getEnemies()) {
                    EXPECT_NE(EnemyDataHolder::getInstance()->getDataByName(enemy), nullptr)
                        << stage->getID();
                }
                for (int i = 0; i < stage->getConditionNum(); ++i) stage->getConditonStr(i).getString();
                StageUData* record = data->getOrCreate(stage);
                if (record->isLocked()) record->getLockString();
            }
        }
        expectNoErrors();
    }
}

TEST_F(RealAssets, EveryEnemyKindHasItsShapeInItsAtlas) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        for (StageData* stage : area->getStages()) {
            for (const std::string& name : stage->getEnemies()) {
                SCOPED_TRACE(stage->getID() + " " + name);
                ASSERT_TRUE(frames->addSpriteFramesWithFile(name + ".plist"));
                EnemyData* enemy = EnemyDataHolder::getInstance()->getDataByName(name);
                ASSERT_NE(enemy, nullptr);
                engine::RefPtr<engine::Sprite> shape = enemy->makeShape();
                EXPECT_NE(shape.get(), nullptr);
                // Broken frames count from 1 up to and including getNumBroken(): with 2, both
                // _broken1 and _broken2 must exist, and with 0 nothing is checked.
                for (int i = 1; i <= enemy->getNumBroken(); ++i) {
                    EXPECT_TRUE(frames->hasSpriteFrame(name + "_broken" + std::to_string(i) + ".png"));
                }
                // Unloaded so that a frame missing from the next enemy's atlas can't be hidden by
                // one still cached from this atlas.
                frames->removeSpriteFramesFromFile(name + ".plist");
            }
        }
    }
}

TEST_F(RealAssets, EveryTextAndStoryTheGameAsksFor) {
    // The same lists the content validator checks.
    const std::vector<std::string>& texts = validate::manifest::textKeys();
    const std::vector<std::string>& stories = validate::manifest::storyKeys();
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        // The holders are not reset between the passes, so the second language is asked of the
        // same instances as the first.
        engine::Device::setLanguage(language);
        for (const std::string& key : texts)
            EXPECT_NE(BundleStringHolder::getInstance()->getString(key), "") << key;
        for (const std::string& key : stories)
            EXPECT_FALSE(TutorialHelper::getInstance()->getStory(key).empty()) << key;
    }
    expectNoErrors();
}

}  // namespace
}  // namespace progress_test
