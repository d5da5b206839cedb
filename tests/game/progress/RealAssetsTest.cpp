#include <filesystem>
#include <string>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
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
        if (!std::filesystem::exists(ZORVEL_SOURCE_DIR "/assets/gamedata/area_data.plist")) {
            GTEST_SKIP() << "assets/gamedata/area_data.plist is not there yet";
        }
        resetCatalogsAndStore();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZORVEL_SOURCE_DIR "/assets/");
        files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
    }

    void expectNoErrors() {
        EXPECT_EQ(errors("catalog"), std::vector<std::string>{});
        EXPECT_EQ(errors("gamedata"), std::vector<std::string>{});
        EXPECT_EQ(errors("assert"), std::vector<std::string>{});
    }
};

TEST_F(RealAssets, CatalogsLoadWithoutErrors) {
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        engine::Device::setLanguage(language);
        resetCatalogsAndStore();
        GameData* data = GameData::getInstance();
        ASSERT_NE(data->getMoldType(), nullptr);
        EXPECT_EQ(data->getMoldType()->getID(), 0);
        std::vector<AreaData*> areas = AreaHolder::getInstance()->getAreas();
        EXPECT_FALSE(areas.empty());
        for (AreaData* area : areas) {
            EXPECT_FALSE(area->getStages().empty()) << area->getID();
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
                for (int i = 1; i <= enemy->getNumBroken(); ++i) {
                    EXPECT_TRUE(frames->hasSpriteFrame(name + "_broken" + std::to_string(i) + ".png"));
                }
                frames->removeSpriteFramesFromFile(name + ".plist");
            }
        }
    }
}

TEST_F(RealAssets, EveryTextAndStoryTheGameAsksFor) {
    const char* texts[] = {
        "notify_full_molds_title",
        "notify_full_molds_content",
        "logo",
        "next",
        "share_twitter_btn",
        "share_clear",
        "tweet_hash_tag",
        "star_condition",
        "game_start",
        "mold_elder",
        "title_mold_zero",
        "content_mold_zero",
        "get_new_mold_title",
        "get_new_mold_content",
        "get_new_mold_content_first",
        "refuse",
        "regist",
        "area_unlock_notify_title",
        "area_unlock_notify_content",
        "nomolds_in_tree_title",
        "nomolds_in_tree_content",
        "notify_setting",
        "notify_setting_title",
        "notify_setting_content",
        "review_title",
        "review_content",
        "write_review",
        "write_review_after",
        "complete_got_new_mold_title",
        "complete_got_new_mold_content",
        "select_mold",
        "stage_lock",
        "caution",
        "caution_dec_mold",
    };
    const char* stories[] = {
        "first_game",        "first_stage_select",  "first_launch",          "first_harvest",
        "first_harvest_all", "first_discover_mold", "first_get_special_mold"};
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        engine::Device::setLanguage(language);
        for (const char* key : texts) EXPECT_NE(BundleStringHolder::getInstance()->getString(key), "") << key;
        for (const char* key : stories)
            EXPECT_FALSE(TutorialHelper::getInstance()->getStory(key).empty()) << key;
    }
    expectNoErrors();
}

}  // namespace
}  // namespace progress_test
