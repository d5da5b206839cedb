#pragma once
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessHarness.h"

namespace engine::test {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The colour of pixel (x, y) of a 32-bit ARGB surface; y counts from the top row.
Color4B pixelAt(const SDL_Surface* surface, int x, int y);
// The same with y counted from the bottom row (as design points are).
Color4B pixelFromBottom(const SDL_Surface* surface, int x, int yFromBottom);
// Largest difference of any channel.
int colorDistance(const Color4B& a, const Color4B& b);

// A booted headless director whose files live in a temporary directory (the resource root and the
// writable directory), with empty texture and sprite-frame caches before and after each test.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& dir() const { return harness_->writableDir(); }
    LogCapture& log() { return harness_->log(); }
    void setContentScale(float factor);
    // Writes a PNG of w x h pixels coloured by `color(x, y)` (y from the top) into the directory.
    void writePng(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& color);
    void copyFixture(const std::string& name);
    // Draws `node` into a fresh render texture of w x h points cleared to `clear` and returns its pixels.
    SurfacePtr render(Node* node, int w, int h, Color4F clear = Color4F(0, 0, 0, 1));

private:
    std::unique_ptr<HeadlessHarness> harness_;
};

}  // namespace engine::test
