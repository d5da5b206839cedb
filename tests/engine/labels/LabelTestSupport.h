#pragma once
#include <string>

#include "../render/RenderTestSupport.h"

namespace engine::test {

// RenderTest with the label fixtures (tests/data/labels) copied into the test's directory, content
// scale 1, and empty font caches before and after each test.
class LabelTest : public RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeFile(const std::string& name, const std::string& contents);
    // The bounding box of pixels with alpha above 0 (x right, y down from the top row); empty when
    // there are none.
    static SDL_Rect opaqueBounds(const SDL_Surface* surface);
};

// The M+ face the game ships (assets/gamedata/fonts).
std::string shippedFontPath();

}  // namespace engine::test
