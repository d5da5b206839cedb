#pragma once
#include <cstddef>
#include <string>

#include <SDL.h>

namespace engine {

// Decoded pictures are kept as 32-bit ARGB, which every SDL backend takes without conversion.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;

// The picture in `data` (PNG, JPEG or any other type SDL_image reads) in kPictureFormat, pixel for
// pixel what SDL_image's decoding converted to that format gives. PNG files of the kinds the game
// ships (8 bits a channel: palette, RGB or RGBA, without gamma) are decoded straight into it, one
// pass and one copy; every other file goes through SDL_image and a conversion. Null with the reason
// in `error` when the bytes are no picture.
SDL_Surface* decodePicture(const void* data, size_t size, std::string& error);

// Takes `surface` (any format) and gives it in kPictureFormat; null with the reason in `error`.
SDL_Surface* toPictureFormat(SDL_Surface* surface, std::string& error);

}  // namespace engine
