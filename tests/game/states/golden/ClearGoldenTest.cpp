#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameStateClear.h"
#include "GameStateExplain.h"
#include "PictureCompare.h"
#include "StatesTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"

namespace statestest {
namespace {

namespace fs = std::filesystem;

class ClearGoldenTest : public StatesTest {
protected:
    void expectPicture(const std::string& name) {
        SCOPED_TRACE(name);
        engine::RenderTexture* target = engine::RenderTexture::create(320, 568);
        ASSERT_NE(target, nullptr);
        target->beginWithClear(0, 0, 0, 1);
        target->visitNode(engine::Director::getInstance()->getRunningScene());
        target->end();
        SDL_Surface* image = target->newImage();
        ASSERT_NE(image, nullptr);
        std::string shot = harness().writableDir() + name + ".png";
        ASSERT_EQ(IMG_SavePNG(image, shot.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(image);
        std::string golden = std::string(ZORVEL_TEST_DATA) + "/states/golden-" + name + ".png";
        // ZORVEL_UPDATE_GOLDEN=1 records new pictures after a deliberate change of the presentation or
        // its art.
        if (std::getenv("ZORVEL_UPDATE_GOLDEN"))
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        PictureDifference difference = comparePictures(shot, golden, 8);
        ASSERT_EQ(difference.error, "");
        EXPECT_LE(difference.differingShare, 0.002)
            << "largest channel difference " << difference.largestChannelDifference;
    }
};

// A first clear of area1-4 ([9999, 9, 5]) with 4 molds: three stars, a new record.
TEST_F(ClearGoldenTest, StarDialogBannerAndButtons) {
    boot();
    ASSERT_NE(openStage("area1-4"), nullptr);
    state<GameStateExplain>()->startGame();
    harness().step(2);
    scene->shootMoldCount = 4;
    scene->playTime = 65340;
    GameStateClear* clear = GameStateClear::create();
    clear->setScene(scene);
    scene->setState(clear);
    harness().step(270);  // the star dialog has settled and waits for a tap
    ASSERT_NE(clear->getStarNode(), nullptr);
    expectPicture("clear-star-dialog");
    harness().tap(engine::Point(160, 300));
    harness().step(20);  // the banner has slid in; the buttons pop
    expectPicture("clear-banner");
    harness().step(40);
    expectPicture("clear-buttons");
}

}  // namespace
}  // namespace statestest
