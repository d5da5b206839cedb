#pragma once
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine::test {

// The fixture `Base` for suites that start real SDL renderers: SDL's video runs for the whole suite,
// on the offscreen driver unless the environment names another.
template <typename Base>
class WithOffscreenVideo : public Base {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

}  // namespace engine::test
