/*
 * Checks the game data store as the game uses it: mold counts, flags, the collection, the type in
 * use, area stars and the notification setting. Each test starts with no save files and changes
 * the store through its methods. It then looks at the store, at Settings in memory, or at the
 * plist on disk. Reading the disk straight after a setter is how the tests prove that the setter
 * saves by itself.
 */
#include <string>
#include <vector>

#include "AreaHolder.h"
#include "MoldTypeHolder.h"
#include "ProgressFixture.h"
#include "engine/core/Device.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/io/Settings.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace progress_test {
namespace {

using Store = ProgressTest;
using engine::Device;
using engine::Language;

// Turns types into names, keeping their order, so that a failed comparison prints readable lists
// instead of pointers. The list must not contain null.
std::vector<std::string> keys(const std::vector<MoldType*>& types) {
    std::vector<std::string> result;
    for (MoldType* t : types) result.push_back(t->getName());
    return result;
}

TEST_F(Store, FirstRunDefaults) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getCurMolds(), 0);
    EXPECT_EQ(data->getWaitMolds(), 50);
    // Full refers to the molds waiting to be harvested: it holds here with none in hand, and no
    // longer once 45 are left.
    EXPECT_TRUE(data->isFullMolds());
    EXPECT_EQ(data->getMoldType(), type("mold"));
    EXPECT_EQ(keys(data->getAllMoldType()), std::vector<std::string>{"mold"});
    EXPECT_EQ(data->getWaitSpecialMoldID(), -1);
    EXPECT_EQ(data->getWaitSpecialMold(), nullptr);
    EXPECT_FALSE(data->getNotifyEnabled());
    EXPECT_FALSE(data->getFlag("flag_first_game"));
    EXPECT_EQ(data->getAllStars(), 0);
    EXPECT_TRUE(errors("gamedata").empty());
    // Reading defaults must not create save files.
    EXPECT_FALSE(fileExists("userdata.plist"));
    EXPECT_FALSE(fileExists("flags.plist"));
}

TEST_F(Store, HarvestMovesMoldsAndRaisesTheEvent) {
    GameData* data = GameData::getInstance();
    int events = 0;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The callback holds a reference to the local counter, so the listener has to be removed
    // before the test returns.
    auto* listener =
        dispatcher->addCustomEventListener("gamedata_moldchanged", [&](engine::EventCustom*) { ++events; });
    // One event per call, not per mold: 1 + 4 molds raise 2 events and leave 50 - 5 = 45 waiting.
    data->moveMoldToCur(1);
    data->moveMoldToCur(4);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(data->getCurMolds(), 5);
    EXPECT_EQ(data->getWaitMolds(), 45);
    // Spending takes from the molds in hand only; the 45 waiting stay.
    data->decMolds(3);
    EXPECT_EQ(data->getCurMolds(), 2);
    EXPECT_FALSE(data->isFullMolds());
    EXPECT_TRUE(harness().log().messages("assert").empty());
    // One more than is waiting. The assert is only logged and the move goes through: 45 - 46 = -1
    // waiting and 2 + 46 = 48 in hand.
    data->moveMoldToCur(46);
    EXPECT_EQ(harness().log().messages("assert"), std::vector<std::string>{"OverMolds"});
    EXPECT_EQ(data->getWaitMolds(), -1);
    EXPECT_EQ(data->getCurMolds(), 48);
    dispatcher->removeEventListener(listener);
    data->updateMold();
    // The total adds up what was harvested, 1 + 4 + 46 = 51; the 3 molds spent are not taken off.
    EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey("harvestMoldTotal"), 51);
}

TEST_F(Store, FlagsAreWrittenAtOnce) {
    GameData* data = GameData::getInstance();
    EXPECT_FALSE(data->getFlag("flag_first_launch"));
    data->setFlag("flag_first_launch", true);
    EXPECT_TRUE(data->getFlag("flag_first_launch"));
    EXPECT_EQ(readPlist("flags.plist"), (engine::PropertyMap{{"flag_first_launch", true}}));
    data->setFlag("flac_recomend_push", true);
    // Writing the second flag keeps the first one in the file.
    EXPECT_EQ(readPlist("flags.plist").size(), 2u);
}

TEST_F(Store, CollectionIsReturnedAndThenSavedByTypeID) {
    GameData* data = GameData::getInstance();
    data->setMoldTypeGet(type("king"));
    data->setMoldTypeGet(type("sky"));
    // So far the types are in the order they were added. getAllMoldType sorts them by ID, with sky
    // 1 before king 3, and that order stays: the next type is appended to it, giving
    // mold,sky,king,pink.
    EXPECT_EQ(engine::Settings::getInstance()->getStringForKey("moldTypes"), "mold,king,sky");
    EXPECT_EQ(keys(data->getAllMoldType()), (std::vector<std::string>{"mold", "sky", "king"}));
    data->setMoldTypeGet(type("pink"));
    EXPECT_EQ(readPlist("settings.plist").get("moldTypes").asString(), "mold,sky,king,pink");
    EXPECT_TRUE(data->isMoldTypeGet(type("pink")));
}

TEST_F(Store, MoldTypeInUseIsStored) {
    GameData* data = GameData::getInstance();
    data->setMoldType(type("sky"));
    EXPECT_EQ(data->getMoldType(), type("sky"));
    // The setting holds the type's ID, not its key.
    EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey("useMoldType"), 1);
}

TEST_F(Store, AreaStarsLocksAndUnlockTexts) {
    GameData* data = GameData::getInstance();
    EXPECT_TRUE(data->isAreaUnlock(area("area1")));
    EXPECT_EQ(data->getAreaUnlockString(area("area1")), "");
    EXPECT_FALSE(data->isAreaUnlock(area("area2")));
    EXPECT_EQ(data->getAreaStarInfo(area("area1")), "0/8");
    EXPECT_EQ(data->getAreaUnlockString(area("area2")), "You need 5stars in Meadow to play this area.");
    Device::setLanguage(Language::Japanese);
    // The text changes with the language alone, without loading the catalogs again.
    EXPECT_EQ(data->getAreaUnlockString(area("area2")), "草原のスター5コでロック解除!");
    EXPECT_EQ(data->getAreaUnlockString(area("area3")), "草原のスター12コでロック解除!");

    // Both counts sit exactly on a limit, 10 and 5, and still earn the star: 3 + 2 = 5 in area1.
    // One mold in area2/1 earns 2 more, 7 in all. Five stars are just enough to open area2.
    data->getOrCreate(stage("area1/1"))->setMoldNum(10);
    data->getOrCreate(stage("area1/2"))->setMoldNum(5);
    data->getOrCreate(stage("area2/1"))->setMoldNum(1);
    EXPECT_EQ(data->getAreaStars(area("area1")), 5);
    EXPECT_EQ(data->getAllStars(), 7);
    EXPECT_EQ(data->getAreaStarInfo(area("area1")), "5/8");
    EXPECT_EQ(data->getAreaStarInfo(area("area2")), "2/4");
    EXPECT_TRUE(data->isAreaUnlock(area("area2")));
    EXPECT_FALSE(data->isAreaUnlock(area("area3")));
}

TEST_F(Store, NotificationSettingIsSavedAtOnce) {
    GameData::getInstance()->setNotifyEnabled(true);
    EXPECT_TRUE(GameData::getInstance()->getNotifyEnabled());
    EXPECT_TRUE(readPlist("settings.plist").get("notifyEnabled").asBool());
}

}  // namespace
}  // namespace progress_test
