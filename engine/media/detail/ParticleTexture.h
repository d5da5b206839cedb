#pragma once
#include <string>

#include "engine/render/Texture.h"

namespace engine {

struct ParticleConfig;

// The texture a particle list asks for: the file it names (beside the list, then through the search
// paths); when that file is missing, the image embedded in the list (base64, usually of gzip data,
// PNG or TIFF inside); when neither gives a picture, a soft white dot. Every fallback is logged with
// the list's name and the reason. Null only when SDL cannot allocate a picture.
Texture* loadParticleTexture(const ParticleConfig& config, const std::string& plistPath);

// A soft white dot of 32 x 32 pixels, the texture of last resort.
Texture* createParticleDotTexture();

}  // namespace engine
