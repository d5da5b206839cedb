# On Android (Gradle's externalNativeBuild with the NDK): the libraries Debian gives the desktop build,
# built from the pinned source releases of ZorvelAndroidSources.cmake, under the same target names.
# The NDK supplies jni.h, zlib, the log library and GLES.
include(FetchContent)
include(ZorvelAndroidSources)

# FetchContent with the archive's checksum required: nothing downloaded is built unchecked.
function(zorvel_fetch name prefix)
  if(NOT ${prefix}_SHA256)
    message(FATAL_ERROR "${name}: no SHA-256 recorded for ${${prefix}_URL} in cmake/ZorvelAndroidSources.cmake")
  endif()
  FetchContent_Declare(${name} URL ${${prefix}_URL} URL_HASH SHA256=${${prefix}_SHA256})
  FetchContent_MakeAvailable(${name})
endfunction()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
zorvel_fetch(SDL2 ZORVEL_SDL2)
# The satellites build their own codecs: PNG and JPEG for pictures, MP3 for music, FreeType for text.
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_AVIF OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_TIF OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_WEBP OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_JXL OFF CACHE BOOL "" FORCE)
zorvel_fetch(SDL2_image ZORVEL_SDL2_IMAGE)
# The engine decodes PNG files itself with the libpng SDL_image builds.
if(NOT TARGET PNG::PNG)
  if(TARGET png_static)
    add_library(PNG::PNG ALIAS png_static)
  elseif(TARGET png)
    add_library(PNG::PNG ALIAS png)
  endif()
endif()
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
zorvel_fetch(SDL2_ttf ZORVEL_SDL2_TTF)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_FLAC OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MOD OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MIDI OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_OPUS OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_WAVPACK OFF CACHE BOOL "" FORCE)
zorvel_fetch(SDL2_mixer ZORVEL_SDL2_MIXER)

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
zorvel_fetch(box2d ZORVEL_BOX2D)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()

zorvel_fetch(pugixml ZORVEL_PUGIXML)

# The version check is plain HTTP to the maker's server: curl without TLS or other protocols.
set(BUILD_CURL_EXE OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(CURL_ENABLE_SSL OFF CACHE BOOL "" FORCE)
set(CURL_USE_LIBPSL OFF CACHE BOOL "" FORCE)
set(CURL_USE_LIBSSH2 OFF CACHE BOOL "" FORCE)
set(HTTP_ONLY ON CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
zorvel_fetch(curl ZORVEL_CURL)

# rapidjson is headers only; its own CMake builds examples and docs.
if(NOT ZORVEL_RAPIDJSON_SHA256)
  message(FATAL_ERROR "rapidjson: no SHA-256 recorded for ${ZORVEL_RAPIDJSON_URL} in cmake/ZorvelAndroidSources.cmake")
endif()
FetchContent_Declare(rapidjson_source URL ${ZORVEL_RAPIDJSON_URL} URL_HASH SHA256=${ZORVEL_RAPIDJSON_SHA256})
FetchContent_Populate(rapidjson_source)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson INTERFACE ${rapidjson_source_SOURCE_DIR}/include)
target_compile_definitions(rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)
