#pragma once
#include <SDL.h>

namespace engine {

// SDL's software renderer maps a texture onto triangles one texel short, so even an upright frame at
// scale 1 shows some neighbouring texels; its copies are exact. A textured quad (four corners in
// order) that lies on whole pixels in one colour and shows a whole-texel rectangle at scale 1
// (upright, mirrored or turned by quarter turns) can be drawn as such a copy.
struct QuadCopy {
    SDL_Rect source;  // texels
    SDL_Rect box;     // target pixels of the copy before its turn (about the box's centre)
    double angle;     // degrees clockwise
    SDL_RendererFlip flip;
    SDL_Color color;
};

// False for a quad that a copy cannot draw exactly.
bool planQuadCopy(SDL_Texture* texture, const SDL_Vertex* corners, QuadCopy& copy);
// Draws with the texture's blend mode; leaves its colour and alpha modulation at none.
bool drawQuadCopy(SDL_Renderer* renderer, SDL_Texture* texture, const QuadCopy& copy);

}  // namespace engine
