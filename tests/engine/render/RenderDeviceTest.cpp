#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// The game sizes its baked pictures by this instead of asking SDL itself.
TEST(RenderDeviceTest, MaxTextureSideIsTheRenderersSmallerLimit) {
    RenderDevice& device = RenderDevice::getInstance();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(device.getRenderer(), &info), 0) << SDL_GetError();
    int reported = std::min(info.max_texture_width, info.max_texture_height);
    int expected = reported > 0 ? reported : RenderDevice::kUnreportedMaxTextureSide;
    EXPECT_EQ(device.getMaxTextureSide(), expected);
    EXPECT_GT(device.getMaxTextureSide(), 0);
}

}  // namespace
}  // namespace engine
