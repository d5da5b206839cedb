#pragma once
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

// The bytes of `image` encoded as a PNG or JPEG file, in memory, so that they can be written with
// writeFileAtomically like every other file the game saves. Nothing when SDL_image fails (its reason
// is in IMG_GetError).
std::optional<std::string> encodePng(SDL_Surface* image);
std::optional<std::string> encodeJpeg(SDL_Surface* image, int quality);

}  // namespace engine
