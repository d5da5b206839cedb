#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

// Small stateless helpers used all over the game.
namespace vask {

// A float in [0, 1): the random source's next number modulo 10000000, over 10000000.
float rand();
float abs(float x);
// A value in [lo, hi) where lo and hi are the smaller and larger of a and b.
float rangerand(float a, float b);
engine::Point randpt(const engine::Rect& rect);
// The rectangle grown by w and h around the same centre.
engine::Rect relativerect(const engine::Rect& rect, float w, float h);
float ratioValue(float a, float b, float t);
float min(float a, float b);
float max(float a, float b);
// The square of side `size` whose corner is size / 2 (integer division) left of and below p.
engine::Rect getSquareFrompPt(const engine::Point& p, int size);
// An untextured sprite over the whole visible area in the given colour, anchored at (0, 0); callers
// set its opacity.
engine::Sprite* makeOverlay(const engine::Color3B& color);

// Sprites the game builds from content. A missing frame or picture gives an empty (untextured, zero
// size) sprite and a log line naming it, so bad content shows as a gap rather than a crash.
engine::Sprite* makeSprite(const std::string& frameName);
engine::Sprite* makeSprite(engine::SpriteFrame* frame);
engine::Sprite* makeSpriteFromFile(const std::string& file);

// The non-empty pieces of s between occurrences of the delimiter d.
std::vector<std::string> split(const std::string& s, const std::string& d);
// s with every occurrence of `from` replaced by `to`, left to right, never rescanning an inserted
// `to`. An empty `from` leaves s unchanged.
std::string replace(const std::string& s, const std::string& from, const std::string& to);

}  // namespace vask
