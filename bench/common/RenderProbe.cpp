/*
 * Defines functions with the names of SDL, SDL_image and libpng calls, so the program's calls land
 * here, are noted in shared globals if the matching switch is on, and go on to the library's own
 * function. Geometry and clears share one switch and one numbering; decodes and render texture
 * timing have their own, while picture textures are tracked whatever the switches say. A take
 * function hands over what has gathered and leaves it empty, so a caller switches recording on,
 * runs the work, switches it off and then takes.
 */
#include "RenderProbe.h"

#include <dlfcn.h>
#include <time.h>

#include <unordered_map>
#include <utility>

#include <SDL_image.h>
#include <png.h>

namespace renderprobe {
namespace {

bool geometryOn = false;
bool decodesOn = false;
std::vector<GeometryCall> geometry;
std::vector<TargetClear> clears;
std::vector<Decode> decodes;
bool insideSdlImage = false;
bool renderTextureTimingOn = false;
SDL_Texture* drawingLeft = nullptr;  // the target the drawing left for a render texture
bool onRenderTexture = false;
double renderTextureBegin = 0;
double renderTextureMicroseconds = 0;
Decode pendingPng{0, 0, 0, 0};  // the engine's PNG decoding under way, until its size is read
struct PictureTexture {
    SDL_Renderer* renderer;
    uint64_t bytes;
};
std::unordered_map<SDL_Texture*, PictureTexture> pictureTextures;

// SDL's own function of that name, found past this program.
template <typename Function>
Function real(const char* name) {
    // RTLD_NEXT skips the definition here, which would otherwise call itself without end. Callers
    // keep the result in a static, so the lookup runs once per function.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The hash and size of what `source` holds from where it stands, read without moving it.
Decode sourceOf(SDL_RWops* source) {
    Sint64 start = SDL_RWtell(source);
    Sint64 size = SDL_RWsize(source) - start;
    // A stream of unknown size reports a negative one, which gives an empty buffer and a
    // sourceBytes of 0.
    std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    SDL_RWread(source, bytes.data(), 1, bytes.size());
    SDL_RWseek(source, start, RW_SEEK_SET);
    return Decode{hashBytes(bytes.data(), bytes.size()), bytes.size(), 0, 0};
}

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

void timeRenderTextureDrawing(bool on) {
    renderTextureTimingOn = on;
    // Forgets a switch still under way, so its time is not added; the sum gathered so far stays
    // until it is taken.
    onRenderTexture = false;
}

double takeRenderTextureMicroseconds() {
    return std::exchange(renderTextureMicroseconds, 0);
}

void recordGeometry(bool on) {
    geometryOn = on;
}

std::vector<GeometryCall> takeGeometry() {
    return std::exchange(geometry, {});
}

std::vector<TargetClear> takeClears() {
    return std::exchange(clears, {});
}

void recordDecodes(bool on) {
    decodesOn = on;
}

std::vector<Decode> takeDecodes() {
    return std::exchange(decodes, {});
}

uint64_t livePictureTextureBytes(SDL_Renderer* renderer) {
    uint64_t bytes = 0;
    for (const auto& [texture, picture] : pictureTextures)
        if (picture.renderer == renderer) bytes += picture.bytes;
    return bytes;
}

size_t livePictureTextures(SDL_Renderer* renderer) {
    size_t count = 0;
    for (const auto& [texture, picture] : pictureTextures)
        if (picture.renderer == renderer) ++count;
    return count;
}

uint64_t hashBytes(const void* data, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<const unsigned char*>(data)[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace renderprobe

using namespace renderprobe;

extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int vertexCount, const int* indices, int indexCount) {
    using Function = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
    static const Function pass = real<Function>("SDL_RenderGeometry");
    if (geometryOn) {
        // The vertices and indices are copied, because the caller's arrays need only last for the
        // call.
        GeometryCall call{texture, SDL_BLENDMODE_NONE, {vertices, vertices + vertexCount}, {}};
        if (indices) call.indices.assign(indices, indices + indexCount);
        if (texture) {
            SDL_GetTextureBlendMode(texture, &call.blend);
            SDL_GetTextureScaleMode(texture, &call.scaleMode);
        } else {
            // Without a texture, SDL blends by the renderer's draw mode, so that is the mode a
            // replay needs.
            SDL_GetRenderDrawBlendMode(renderer, &call.blend);
        }
        call.target = SDL_GetRenderTarget(renderer);
        geometry.push_back(std::move(call));
    }
    return pass(renderer, texture, vertices, vertexCount, indices, indexCount);
}

extern "C" int SDL_RenderClear(SDL_Renderer* renderer) {
    using Function = int (*)(SDL_Renderer*);
    static const Function pass = real<Function>("SDL_RenderClear");
    if (geometryOn) {
        // With three calls recorded so far the clear gets 3, placing it just before calls[3]. The
        // number counts from the last takeGeometry, so calls and clears have to be taken together.
        TargetClear clear{SDL_GetRenderTarget(renderer), {}, geometry.size()};
        SDL_GetRenderDrawColor(renderer, &clear.color.r, &clear.color.g, &clear.color.b, &clear.color.a);
        clears.push_back(clear);
    }
    return pass(renderer);
}

extern "C" int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    using Function = int (*)(SDL_Renderer*, SDL_Texture*);
    static const Function pass = real<Function>("SDL_SetRenderTarget");
    if (!renderTextureTimingOn) return pass(renderer, texture);
    SDL_Texture* current = SDL_GetRenderTarget(renderer);
    // Only the first switch away starts the clock. Going frame, A, B, A, frame starts it at A and
    // stops it at the return to the frame, since neither B nor the second A equals drawingLeft.
    if (!onRenderTexture && texture != current) {
        onRenderTexture = true;
        drawingLeft = current;
        renderTextureBegin = processCpuMicroseconds();
    }
    // SDL draws what was queued for the render texture while switching back, so the time is read after.
    int result = pass(renderer, texture);
    if (onRenderTexture && texture == drawingLeft) {
        onRenderTexture = false;
        renderTextureMicroseconds += processCpuMicroseconds() - renderTextureBegin;
    }
    return result;
}

extern "C" SDL_Surface* IMG_Load_RW(SDL_RWops* source, int freeSource) {
    using Function = SDL_Surface* (*)(SDL_RWops*, int);
    static const Function pass = real<Function>("IMG_Load_RW");
    Decode decode{0, 0, 0, 0};
    // Hashed before passing on, as decoding moves the stream and may free it.
    if (decodesOn && source) decode = sourceOf(source);
    // SDL_image may call libpng for a PNG, which can land in the two png functions below; the flag
    // keeps that picture from being counted twice.
    insideSdlImage = true;
    SDL_Surface* surface = pass(source, freeSource);
    insideSdlImage = false;
    if (decodesOn && surface) {
        decode.pixelsWide = surface->w;
        decode.pixelsHigh = surface->h;
        decodes.push_back(decode);
    }
    return surface;
}

// The engine decodes most PNG files with libpng itself, from an SDL stream over the whole file;
// SDL_image's own use of libpng is counted by IMG_Load_RW above.
extern "C" void png_set_read_fn(png_structp png, png_voidp stream, png_rw_ptr read) {
    using Function = void (*)(png_structp, png_voidp, png_rw_ptr);
    static const Function pass = real<Function>("png_set_read_fn");
    // Only the source is known here, so it waits in pendingPng for png_read_info to add the size.
    if (decodesOn && !insideSdlImage && stream) pendingPng = sourceOf(static_cast<SDL_RWops*>(stream));
    pass(png, stream, read);
}

// The size is known once the header is read.
extern "C" void png_read_info(png_structp png, png_infop info) {
    using Function = void (*)(png_structp, png_infop);
    static const Function pass = real<Function>("png_read_info");
    pass(png, info);
    // A sourceBytes above 0 means a source is waiting. The exchange empties it, so another
    // png_read_info without a new source records nothing.
    if (decodesOn && !insideSdlImage && pendingPng.sourceBytes > 0) {
        pendingPng.pixelsWide = static_cast<int>(png_get_image_width(png, info));
        pendingPng.pixelsHigh = static_cast<int>(png_get_image_height(png, info));
        decodes.push_back(std::exchange(pendingPng, Decode{0, 0, 0, 0}));
    }
}

extern "C" SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    using Function = SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*);
    static const Function pass = real<Function>("SDL_CreateTextureFromSurface");
    SDL_Texture* texture = pass(renderer, surface);
    // Counted as 4 bytes a pixel whatever the surface's format: 100 x 50 gives 20000. Assignment
    // also replaces an old entry left under a reused address.
    if (texture && surface)
        pictureTextures[texture] = {
            renderer, static_cast<uint64_t>(surface->w) * static_cast<uint64_t>(surface->h) * 4};
    return texture;
}

extern "C" void SDL_DestroyTexture(SDL_Texture* texture) {
    using Function = void (*)(SDL_Texture*);
    static const Function pass = real<Function>("SDL_DestroyTexture");
    // Erased first, while the address still belongs to this texture. For textures not made from a
    // surface, such as render targets, there is no entry and erase does nothing.
    pictureTextures.erase(texture);
    pass(texture);
}
