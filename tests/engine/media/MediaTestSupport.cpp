/*
 * Sets up and clears the process-wide file and cache singletons around each media test, and gives
 * the tests helpers for cached frames, log filtering and scratch files. The constructor leaves the
 * test data folder as the single search path; the destructor empties paths and caches, so that
 * frames made by one test are not found by the next.
 */
#include "tests/engine/media/MediaTestSupport.h"

#include <fstream>

#include <SDL.h>

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine::test {

MediaTest::MediaTest() {
    FileUtils::getInstance()->setResourceRoot("");
    FileUtils::getInstance()->setSearchPaths({std::string(ZORVEL_TEST_DATA) + "/media"});
}

MediaTest::~MediaTest() {
    FileUtils::getInstance()->setSearchPaths({});
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

void MediaTest::addSolidFrame(const std::string& name, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    Texture* texture = Texture::createWithSurface(surface, name);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, float(width), float(height))), name);
}

std::vector<std::string> MediaTest::logLinesWith(const std::string& tag, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : harness.log().messages(tag)) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

std::string MediaTest::writeFile(const std::string& name, const std::string& contents) {
    // The directory and the name are joined without a separator, so writableDir() has to end in
    // one.
    std::string path = harness.writableDir() + name;
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    return path;
}

}  // namespace engine::test
