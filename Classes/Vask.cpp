/*
 * Supplies shared arithmetic, random, sprite and string helpers. The random ones build on each
 * other: randpt() draws each coordinate through rangerand(), which scales rand(). The string
 * helpers return new values and leave their arguments untouched.
 */
#include "Vask.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace vask {

float rand() {
    return static_cast<float>(engine::Random::next() % 10000000) / 10000000.0f;
}

float abs(float x) {
    return std::fabs(x);
}

float rangerand(float a, float b) {
    // Sorting the bounds lets callers pass them in either order: (5, 2) with a draw of 0.5 gives 2
    // + 0.5 * 3 = 3.5.
    float lo = min(a, b);
    float hi = max(a, b);
    return lo + rand() * (hi - lo);
}

engine::Point randpt(const engine::Rect& rect) {
    float x = rangerand(rect.getMinX(), rect.getMaxX());
    float y = rangerand(rect.getMinY(), rect.getMaxY());
    return engine::Point(x, y);
}

engine::Rect relativerect(const engine::Rect& rect, float w, float h) {
    // The corner moves by half the growth: (10, 10, 20, 20) grown by 4 and 6 becomes (8, 7, 24,
    // 26).
    return engine::Rect(rect.getMinX() - w * 0.5f, rect.getMinY() - h * 0.5f, rect.size.width + w,
                        rect.size.height + h);
}

float ratioValue(float a, float b, float t) {
    // t is not clamped: from 10 to 20, 0.25 gives 12.5 and 1.5 gives 25.
    return a + (b - a) * t;
}

float min(float a, float b) {
    return a < b ? a : b;
}

float max(float a, float b) {
    return a > b ? a : b;
}

engine::Rect getSquareFrompPt(const engine::Point& p, int size) {
    // An odd size puts the spare point right of and above p: size 75 around x 100 spans 63 to 138.
    int half = size / 2;
    return engine::Rect(p.x - static_cast<float>(half), p.y - static_cast<float>(half),
                        static_cast<float>(size), static_cast<float>(size));
}

engine::Sprite* makeOverlay(const engine::Color3B& color) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* overlay = engine::Sprite::create();
    overlay->setTextureRect(engine::Rect(0, 0, visible.width, visible.height));
    overlay->setColor(color);
    overlay->setAnchorPoint(engine::Point(0, 0));
    return overlay;
}

engine::Sprite* makeSprite(const std::string& frameName) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->hasSpriteFrame(frameName)) {
        engine::logError("game", "sprite: no sprite frame %s; showing an empty sprite", frameName.c_str());
        return engine::Sprite::create();
    }
    return engine::Sprite::createWithSpriteFrame(cache->getSpriteFrameByName(frameName));
}

engine::Sprite* makeSprite(engine::SpriteFrame* frame) {
    if (!frame) {
        engine::logError("game", "sprite: no sprite frame given; showing an empty sprite");
        return engine::Sprite::create();
    }
    return engine::Sprite::createWithSpriteFrame(frame);
}

engine::Sprite* makeSpriteFromFile(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite) return sprite;
    engine::logError("game", "sprite: cannot load the picture %s; showing an empty sprite", file.c_str());
    return engine::Sprite::create();
}

std::vector<std::string> split(const std::string& s, const std::string& d) {
    std::vector<std::string> pieces;
    // Searching for an empty delimiter would match at start forever, so s is returned whole
    // instead.
    if (d.empty()) {
        if (!s.empty()) pieces.push_back(s);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = s.find(d, start); found != std::string::npos; found = s.find(d, start)) {
        // Skips the empty pieces that leading or doubled delimiters make: ",a,,b" split at ","
        // gives "a" and "b", so a piece's index does not tell its original column.
        if (found > start) pieces.push_back(s.substr(start, found - start));
        start = found + d.size();
    }
    if (start < s.size()) pieces.push_back(s.substr(start));
    return pieces;
}

std::string replace(const std::string& s, const std::string& from, const std::string& to) {
    // An empty string matches at every position, so the loop below would never end.
    if (from.empty()) return s;
    std::string result = s;
    // Resuming after the inserted text keeps the loop finite when `to` contains `from`: "aba" with
    // "a" replaced by "aa" becomes "aabaa".
    for (size_t at = result.find(from); at != std::string::npos; at = result.find(from, at + to.size())) {
        result.replace(at, from.size(), to);
    }
    return result;
}

}  // namespace vask
