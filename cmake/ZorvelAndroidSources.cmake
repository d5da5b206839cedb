# The source releases the Android build brings (the repository holds none of them), one pinned version
# each. Every archive is checked against its SHA-256 before it is used: record the value published with
# the release (or `sha256sum` of the archive fetched once from the address below) in the _SHA256 line.
# The Gradle build reads the SDL2 lines too, for SDL's Java half.
set(ZORVEL_SDL2_VERSION 2.30.9)
set(ZORVEL_SDL2_URL https://github.com/libsdl-org/SDL/releases/download/release-2.30.9/SDL2-2.30.9.tar.gz)
set(ZORVEL_SDL2_SHA256 "")
set(ZORVEL_SDL2_IMAGE_URL
  https://github.com/libsdl-org/SDL_image/releases/download/release-2.8.2/SDL2_image-2.8.2.tar.gz)
set(ZORVEL_SDL2_IMAGE_SHA256 "")
set(ZORVEL_SDL2_TTF_URL https://github.com/libsdl-org/SDL_ttf/releases/download/release-2.22.0/SDL2_ttf-2.22.0.tar.gz)
set(ZORVEL_SDL2_TTF_SHA256 "")
set(ZORVEL_SDL2_MIXER_URL
  https://github.com/libsdl-org/SDL_mixer/releases/download/release-2.8.0/SDL2_mixer-2.8.0.tar.gz)
set(ZORVEL_SDL2_MIXER_SHA256 "")
set(ZORVEL_BOX2D_URL https://github.com/erincatto/box2d/archive/refs/tags/v2.4.2.tar.gz)
set(ZORVEL_BOX2D_SHA256 "")
set(ZORVEL_PUGIXML_URL https://github.com/zeux/pugixml/releases/download/v1.14/pugixml-1.14.tar.gz)
set(ZORVEL_PUGIXML_SHA256 "")
set(ZORVEL_RAPIDJSON_URL https://github.com/Tencent/rapidjson/archive/refs/tags/v1.1.0.tar.gz)
set(ZORVEL_RAPIDJSON_SHA256 "")
set(ZORVEL_CURL_URL https://github.com/curl/curl/releases/download/curl-8_11_1/curl-8.11.1.tar.xz)
set(ZORVEL_CURL_SHA256 "")
