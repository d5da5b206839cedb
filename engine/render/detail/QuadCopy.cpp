#include "engine/render/detail/QuadCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr float kTolerance = 1.0f / 256;

bool whole(float value, int& out) {
    float rounded = std::round(value);
    if (std::fabs(value - rounded) > kTolerance) return false;
    out = static_cast<int>(rounded);
    return true;
}

struct Corner {
    int x, y;
};

// Four whole-numbered corners, each edge along an axis.
bool axisRectangle(const Corner (&c)[4]) {
    for (int i = 0; i < 4; ++i) {
        const Corner& a = c[i];
        const Corner& b = c[(i + 1) % 4];
        if ((a.x == b.x) == (a.y == b.y)) return false;  // diagonal, or two corners in one place
    }
    return true;
}

SDL_Rect bounds(const Corner (&c)[4]) {
    int left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    int top = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    int right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    int bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return SDL_Rect{left, top, right - left, bottom - top};
}

// How a texel step along a texture axis moves on the target: the copy's turn and flip.
struct Placement {
    double angle;
    SDL_RendererFlip flip;
};

// `m` maps texture steps to target steps (columns: texture x, texture y), y down in both; each entry
// is -1, 0 or 1 and `m` is a quarter turn, possibly mirrored. SDL flips the texture first, then turns
// it clockwise.
bool placementOf(const int (&m)[2][2], Placement& out) {
    struct Known {
        int m[2][2];
        Placement placement;
    };
    static const Known kKnown[] = {
        {{{1, 0}, {0, 1}}, {0, SDL_FLIP_NONE}},          {{{-1, 0}, {0, 1}}, {0, SDL_FLIP_HORIZONTAL}},
        {{{1, 0}, {0, -1}}, {0, SDL_FLIP_VERTICAL}},     {{{-1, 0}, {0, -1}}, {180, SDL_FLIP_NONE}},
        {{{0, -1}, {1, 0}}, {90, SDL_FLIP_NONE}},        {{{0, 1}, {-1, 0}}, {270, SDL_FLIP_NONE}},
        {{{0, -1}, {-1, 0}}, {90, SDL_FLIP_HORIZONTAL}}, {{{0, 1}, {1, 0}}, {270, SDL_FLIP_HORIZONTAL}},
    };
    for (const Known& known : kKnown) {
        if (std::equal(&known.m[0][0], &known.m[0][0] + 4, &m[0][0])) {
            out = known.placement;
            return true;
        }
    }
    return false;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

bool planQuadCopy(SDL_Texture* texture, const SDL_Vertex* corners, QuadCopy& copy) {
    int textureWide = 0;
    int textureHigh = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &textureWide, &textureHigh) != 0)
        return false;
    Corner target[4];
    Corner texel[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = corners[i];
        if (std::memcmp(&v.color, &corners[0].color, sizeof v.color) != 0) return false;
        if (!whole(v.position.x, target[i].x) || !whole(v.position.y, target[i].y) ||
            !whole(v.tex_coord.x * textureWide, texel[i].x) ||
            !whole(v.tex_coord.y * textureHigh, texel[i].y))
            return false;
    }
    if (!axisRectangle(target) || !axisRectangle(texel)) return false;

    // The edges from corner 0 on the texture and on the target; scale 1 means equal lengths.
    int t1x = texel[1].x - texel[0].x, t1y = texel[1].y - texel[0].y;
    int t3x = texel[3].x - texel[0].x, t3y = texel[3].y - texel[0].y;
    int d1x = target[1].x - target[0].x, d1y = target[1].y - target[0].y;
    int d3x = target[3].x - target[0].x, d3y = target[3].y - target[0].y;
    if (std::abs(t1x + t1y) != std::abs(d1x + d1y) || std::abs(t3x + t3y) != std::abs(d3x + d3y))
        return false;
    // Texture x runs along one of the two edges; so does texture y.
    int m[2][2] = {};
    bool xAlongFirst = t1x != 0;
    int tx = xAlongFirst ? sign(t1x) : sign(t3x);
    int ty = xAlongFirst ? sign(t3y) : sign(t1y);
    int dxOfX = xAlongFirst ? sign(d1x) : sign(d3x), dyOfX = xAlongFirst ? sign(d1y) : sign(d3y);
    int dxOfY = xAlongFirst ? sign(d3x) : sign(d1x), dyOfY = xAlongFirst ? sign(d3y) : sign(d1y);
    m[0][0] = dxOfX * tx;
    m[1][0] = dyOfX * tx;
    m[0][1] = dxOfY * ty;
    m[1][1] = dyOfY * ty;
    Placement placement;
    if (!placementOf(m, placement)) return false;

    SDL_Rect source = bounds(texel);
    SDL_Rect shown = bounds(target);
    // A quarter turn of boxes whose sides differ by an odd count lands between pixels.
    if ((shown.w - source.w) % 2 != 0) return false;
    SDL_Rect box{shown.x + (shown.w - source.w) / 2, shown.y + (shown.h - source.h) / 2, source.w, source.h};
    copy = QuadCopy{source, box, placement.angle, placement.flip, corners[0].color};
    return true;
}

bool drawQuadCopy(SDL_Renderer* renderer, SDL_Texture* texture, const QuadCopy& copy) {
    SDL_SetTextureColorMod(texture, copy.color.r, copy.color.g, copy.color.b);
    SDL_SetTextureAlphaMod(texture, copy.color.a);
    bool drawn =
        SDL_RenderCopyEx(renderer, texture, &copy.source, &copy.box, copy.angle, nullptr, copy.flip) == 0;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return drawn;
}

}  // namespace engine
