/*
 * Draws a node off screen into a PNG and holds such PNGs against recorded ones, reporting failures
 * to the running test.
 */
#include "GoldenPicture.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "PictureCompare.h"
#include "engine/render/RenderTexture.h"

bool saveNodePicture(engine::Node* node, const engine::Size& size, const engine::Color4F& background,
                     const std::string& path) {
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    EXPECT_NE(target, nullptr);
    if (!target) return false;
    target->beginWithClear(background.r, background.g, background.b, background.a);
    target->visitNode(node);
    target->end();
    SDL_Surface* image = target->newImage();
    EXPECT_NE(image, nullptr);
    if (!image) return false;
    // IMG_SavePNG returns 0 on success.
    bool saved = IMG_SavePNG(image, path.c_str()) == 0;
    EXPECT_TRUE(saved) << IMG_GetError();
    SDL_FreeSurface(image);
    return saved;
}

void expectGoldenPicture(const std::string& shot, const std::string& golden) {
    // Recording comes before the comparison, so an updating run compares the shot with its own
    // copy.
    if (std::getenv("ZORVEL_UPDATE_GOLDEN"))
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    PictureDifference difference = comparePictures(shot, golden, 8);
    // A read error leaves the share at 0, which would pass the next check, so the function has to
    // stop here.
    ASSERT_EQ(difference.error, "");
    EXPECT_LE(difference.differingShare, 0.002)
        << "largest channel difference " << difference.largestChannelDifference;
}
