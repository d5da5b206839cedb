#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

// Watches the SDL calls the engine draws and decodes with, for benchmarks that compare the engine's
// work with the raw calls it comes down to. Linked in, it stands in for SDL_RenderGeometry,
// SDL_RenderClear, SDL_SetRenderTarget, IMG_Load_RW, libpng's png_set_read_fn and png_read_info (the
// engine's own PNG decoding), SDL_CreateTextureFromSurface and SDL_DestroyTexture in the whole program and
// passes each call on to the library. Nothing is recorded unless asked, so timed code pays one branch per
// call.
namespace renderprobe {

struct GeometryCall {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* target = nullptr;                  // drawn into (null: the frame)
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;  // the texture's, at the call
};

// An SDL_RenderClear of `target` (null: the frame), made before the geometry call numbered
// `beforeCall` in the recording.
struct TargetClear {
    SDL_Texture* target;
    SDL_Color color;
    size_t beforeCall;
};

struct Decode {
    uint64_t sourceHash;  // FNV-1a of the file's bytes
    size_t sourceBytes;
    int pixelsWide;
    int pixelsHigh;
};

// Every SDL_RenderGeometry call while on, with its vertices, and every SDL_RenderClear.
void recordGeometry(bool on);
std::vector<GeometryCall> takeGeometry();
std::vector<TargetClear> takeClears();

// The process's CPU time, in microseconds, from each switch of the drawing away from its target to a
// render texture until the drawing is back on that target, the flush of what was drawn included
// (nested render textures count once): while on, summed until taken. What is drawn into render
// textures while screens change is the stage's baked fills.
void timeRenderTextureDrawing(bool on);
double takeRenderTextureMicroseconds();

// Every picture decoded while on, with a hash of its bytes.
void recordDecodes(bool on);
std::vector<Decode> takeDecodes();

// The textures made from pictures (surfaces) on `renderer` that are alive now, and their bytes (4 a
// pixel). (Destroying a renderer destroys its textures inside SDL, unseen here.)
uint64_t livePictureTextureBytes(SDL_Renderer* renderer);
size_t livePictureTextures(SDL_Renderer* renderer);

uint64_t hashBytes(const void* data, size_t size);

}  // namespace renderprobe
