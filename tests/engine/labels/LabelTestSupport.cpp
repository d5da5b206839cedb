/*
 * Gives each label test a known starting state and offers helpers for writing files and measuring
 * drawn pixels. The font caches are process-wide singletons, so they are emptied both before and
 * after a test; otherwise fonts loaded by one test would show up in the next.
 */
#include "LabelTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/render/BitmapFontCache.h"
#include "engine/render/TrueTypeFontCache.h"

namespace engine::test {

void LabelTest::SetUp() {
    RenderTest::SetUp();
    setContentScale(1);
    BitmapFontCache::getInstance()->removeAllFonts();
    TrueTypeFontCache::getInstance()->removeAllFonts();
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZORVEL_TEST_DATA) + "/labels")) {
        // The name is appended without a separator, so dir() has to end with one. copy_file throws
        // for a subdirectory, so the fixtures must be plain files.
        std::filesystem::copy_file(entry.path(), dir() + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void LabelTest::TearDown() {
    BitmapFontCache::getInstance()->removeAllFonts();
    TrueTypeFontCache::getInstance()->removeAllFonts();
    setContentScale(1);
    RenderTest::TearDown();
}

void LabelTest::writeFile(const std::string& name, const std::string& contents) {
    // Binary mode keeps "\n" from being translated on Windows.
    std::ofstream(dir() + name, std::ios::binary) << contents;
}

SDL_Rect LabelTest::opaqueBounds(const SDL_Surface* surface) {
    // The minimums start past the surface and the maximums before it, so the first visible pixel
    // replaces all four. maxX is still -1 only if there was none.
    int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (pixelAt(surface, x, y).a == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return SDL_Rect{0, 0, 0, 0};
    // Both ends are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

std::string shippedFontPath() {
    return std::string(ZORVEL_SOURCE_DIR) + "/assets/gamedata/fonts/rounded-mplus-1c-black.ttf";
}

}  // namespace engine::test
