/*
 * Runs the shipped game content through the engine's own loaders, once with the SD pictures and
 * once with the HD ones. The fixture points the shared FileUtils and Director at the assets before
 * each test and puts the root and scale back afterwards, while the base fixture empties search
 * paths and caches. The tests then load particle lists, the armature and the title layout. They
 * check the loaded data and also that the captured log stayed empty, because a loader can report a
 * missing picture there and still return an object.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/media/Armature.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/UILayout.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine::test {
namespace {

constexpr const char* kArmatureFile = "ZorvelAnimations.ExportJson";
constexpr const char* kArmature = "ZorvelAnimations";

// The game's own content in assets/, searched as the game searches it, at SD or HD.
class ContentFilesTest : public MediaTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Runs after the MediaTest constructor, so these paths replace the test data folder set there.
    ContentFilesTest() {
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
        files->setSearchPaths({GetParam(), "physics", "gamedata", "stages", "share_mold"});
        // The factor has to match the folder chosen above: 2 with the HD pictures, 1 with the SD
        // ones.
        Director::getInstance()->setContentScaleFactor(GetParam() == "HD" ? 2.0f : 1.0f);
    }

    // Runs before the MediaTest destructor, which clears paths and caches but does not touch the
    // scale factor. The singletons outlive the test, so a factor of 2 left here could reach tests
    // that run later in the same process.
    ~ContentFilesTest() override {
        Director::getInstance()->setContentScaleFactor(1);
        FileUtils::getInstance()->setResourceRoot("");
    }

    // Loads an atlas of the current resolution.
    bool loadAtlas(const std::string& plist) {
        // The check comes first, so a missing plist gives false without the cache being asked to
        // load it.
        return FileUtils::getInstance()->isFileExist(plist) &&
               SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }
};

TEST_P(ContentFilesTest, ParticleListsLoadWithPicturesPresentAtBothResolutions) {
    for (const char* list : {"clear_particle.plist", "get_star.plist", "spawn_particle.plist"}) {
        RefPtr<ParticleSystem> system = ParticleSystem::create(list);
        ASSERT_TRUE(system) << list;
        const std::string& picture = system->getConfig().textureFileName;
        EXPECT_FALSE(system->getTexture()->getPath().empty()) << list << " fell back to the plain dot";
        // Both folders are checked whatever the parameter is, since loading the list proves the
        // picture only for the resolution in use.
        for (const char* folder : {"HD", "SD"}) {
            EXPECT_TRUE(FileUtils::getInstance()->isFileExist(std::string(folder) + "/" + picture))
                << list << " names " << picture << ", missing in " << folder;
        }
        EXPECT_GT(system->getConfig().maxParticles, 0) << list;
        // A single step of half a second must already have emitted something, so a list that loads
        // but emits nothing is caught.
        system->update(0.5f);
        EXPECT_GT(system->getParticleCount(), 0u) << list;
    }
    EXPECT_TRUE(harness.log().messages("particle").empty());
}

TEST_P(ContentFilesTest, TheArmatureHasTheGamesAnimationsAndExplosionEvents) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile));
    auto data = ArmatureDataManager::getInstance()->getArmatureData(kArmature);
    ASSERT_TRUE(data);
    for (const char* name : {"explosion", "clear_effect", "touch_next"}) {
        EXPECT_NE(data->findAnimation(name), nullptr) << name;
    }
    const AnimationData* explosion = data->findAnimation("explosion");
    ASSERT_NE(explosion, nullptr);
    std::vector<std::string> events;
    for (const FrameEventData& e : explosion->events) events.push_back(e.name);
    // Comparing whole vectors also checks order and count, so an extra or renamed event fails too.
    EXPECT_EQ(events, (std::vector<std::string>{"first_light_end", "explosion"}));
    EXPECT_LT(explosion->events[0].frame, explosion->events[1].frame);
    EXPECT_FALSE(explosion->loop);
    EXPECT_TRUE(data->findAnimation("touch_next")->loop) << "it waits for a touch as long as it takes";
}

TEST_P(ContentFilesTest, EachAnimationDrawsFromTheAtlasOfItsScreen) {
    struct Case {
        const char* animation;
        const char* atlas;
    };
    const Case cases[] = {{"explosion", "explosion.plist"},
                          {"clear_effect", "clear_effect.plist"},
                          {"touch_next", "tutorial.plist"}};
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile));
    for (const Case& c : cases) {
        // Leaves the atlas of this case as the only source of frames. A frame left over from the
        // previous case would hide that this animation needs it.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        ASSERT_TRUE(loadAtlas(c.atlas)) << c.atlas << " is missing in assets/" << GetParam();
        // Cleared after loading the atlas, so the check below sees only messages from creating and
        // playing the armature.
        harness.log().clear();
        RefPtr<Armature> armature = Armature::create(kArmature);
        ASSERT_TRUE(armature);
        ASSERT_TRUE(armature->getAnimation()->play(c.animation));
        EXPECT_TRUE(harness.log().messages("armature").empty())
            << c.animation << " needs a frame outside " << c.atlas;
        const AnimationData* animation = armature->getArmatureData().findAnimation(c.animation);
        // No update runs after play(), so each bone with a track must already be shown in the
        // first frame.
        for (const auto& [bone, keys] : animation->tracks) {
            EXPECT_TRUE(armature->isBoneShown(bone)) << c.animation << ": " << bone;
        }
    }
}

TEST_P(ContentFilesTest, TheTitleTreeHasTheTreeTheDancersAndTheElder) {
    // The atlas has to be in the cache before the layout is created, because sprites look up their
    // frames by name while the tree is built.
    ASSERT_TRUE(loadAtlas("title.plist")) << "title.plist is missing in assets/" << GetParam();
    RefPtr<UILayout> tree = UILayout::create("title_tree.json");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(harness.log().messages("layout").empty());
    EXPECT_GT(tree->getContentSize().width, 0);
    EXPECT_GT(tree->getContentSize().height, 0);

    const std::vector<Node*>& children = tree->children();
    auto tagged = [&](int tag) {
        return std::count_if(children.begin(), children.end(), [tag](Node* n) { return n->getTag() == tag; });
    };
    // Tag 1 must be unique because the tree is fetched by it below. Tag 100 may occur more than
    // once, so the elder is fetched by name.
    EXPECT_EQ(tagged(1), 1);
    EXPECT_GE(tagged(100), 1);
    Node* elder = tree->getChildByName("elder");
    ASSERT_NE(elder, nullptr) << "the elder must be a direct child";
    EXPECT_EQ(elder->getTag(), 100);
    Node* theTree = tree->getChildByTag(1);
    EXPECT_GT(theTree->getContentSize().width, 0) << "the tree is hit-tested by its bounding box";
}

// The parameter serves both as the folder name and as the suffix of the test name, so a new value
// must use only characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Resolutions, ContentFilesTest, ::testing::Values("SD", "HD"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace engine::test
