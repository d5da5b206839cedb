#include "engine/render/detail/PictureDecoding.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <SDL_image.h>
#include <png.h>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// What a PNG file's chunks before its pixels say, as far as the choice of decoder needs.
struct PngHeader {
    int bitDepth = 0;
    int colorType = -1;
    bool hasGamma = false;
    std::string_view transparency;  // the tRNS chunk's bytes
};

enum class PngLayout { NotPng, Truncated, Whole };

// Walks the file's chunks to IEND, keeping what the choice of decoder needs. A file whose chunks run
// past its end is Truncated: SDL_image's reader ignores short reads, and libpng would then walk
// stale bytes for as long as the damaged length says.
PngLayout readPngLayout(const unsigned char* bytes, size_t size, PngHeader& header) {
    if (size < sizeof kPngSignature || std::memcmp(bytes, kPngSignature, sizeof kPngSignature) != 0)
        return PngLayout::NotPng;
    bool pixelsSeen = false;
    size_t at = sizeof kPngSignature;
    while (size - at >= 12) {
        uint32_t length = bigEndian32(bytes + at);
        std::string_view type(reinterpret_cast<const char*>(bytes + at + 4), 4);
        if (length > size - at - 12) return PngLayout::Truncated;
        const unsigned char* body = bytes + at + 8;
        if (type == "IEND") return header.colorType >= 0 ? PngLayout::Whole : PngLayout::Truncated;
        if (type == "IDAT") {
            pixelsSeen = true;
        } else if (pixelsSeen) {
            // Only what comes before the pixels decides how they decode.
        } else if (type == "IHDR" && length >= 10) {
            header.bitDepth = body[8];
            header.colorType = body[9];
        } else if (type == "gAMA") {
            header.hasGamma = true;
        } else if (type == "tRNS") {
            header.transparency = std::string_view(reinterpret_cast<const char*>(body), length);
        }
        at += 12 + size_t(length);
    }
    return PngLayout::Truncated;
}

// Whether libpng's own conversion to kPngPictureFormat gives exactly SDL_image's pixels converted.
// SDL_image ignores gamma and keeps a palette's single fully transparent entry (all others opaque)
// as a colour key, which its conversion applies by colour; so those files, like greys and 16-bit
// channels, take SDL_image's way.
bool decodesAsSdlImage(const PngHeader& header) {
    if (header.bitDepth != 8 || header.hasGamma) return false;
    if (header.colorType == PNG_COLOR_TYPE_RGB_ALPHA) return true;
    if (header.colorType == PNG_COLOR_TYPE_RGB) return header.transparency.empty();
    if (header.colorType != PNG_COLOR_TYPE_PALETTE) return false;
    if (header.transparency.empty()) return true;
    // SDL_image expands the palette to alpha when an entry is translucent or two are transparent.
    int transparent = 0;
    for (char entry : header.transparency) {
        auto alpha = static_cast<unsigned char>(entry);
        if (alpha != 0 && alpha != 255) return true;
        if (alpha == 0) ++transparent;
    }
    return transparent > 1;
}

// A surface of kPictureFormat over pixels that are not cleared first: the decoder writes every one.
SDL_Surface* makeUnclearedSurface(int wide, int high) {
    void* pixels = SDL_malloc(size_t(wide) * size_t(high) * 4);
    if (!pixels) {
        SDL_OutOfMemory();
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, wide, high, 32, wide * 4, kPictureFormat);
    if (!surface) {
        SDL_free(pixels);
        return nullptr;
    }
    // The surface owns the pixels now: SDL_FreeSurface frees them with SDL_free.
    surface->flags &= ~SDL_PREALLOC;
    return surface;
}

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

void readFromStream(png_structp png, png_bytep out, size_t count) {
    if (SDL_RWread(static_cast<SDL_RWops*>(png_get_io_ptr(png)), out, 1, count) != count)
        png_error(png, "the file ends before its picture does");
}

// kPictureFormat's pixel for each palette entry: its colour, and the alpha of the transparency chunk
// (opaque past its end), as libpng's expansion gives them; entries past the palette are black.
void makePaletteTable(png_structp png, png_infop info, uint32_t (&table)[256]) {
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &palette, &colours);
    png_bytep alphas = nullptr;
    int transparent = 0;
    png_color_16p ignored = nullptr;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &transparent, &ignored);
    for (int i = 0; i < 256; ++i) {
        png_color colour = i < colours ? palette[i] : png_color{0, 0, 0};
        uint32_t alpha = i < transparent ? alphas[i] : 255;
        table[i] = alpha << 24 | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
    }
}

// Rows of palette indices through the table, one row at a time: one pass over the pixels instead of
// libpng's expansion and reordering.
void readPaletteRows(png_structp png, png_infop info, SDL_Surface* surface, png_bytep indices) {
    uint32_t table[256];
    makePaletteTable(png, info, table);
    for (int row = 0; row < surface->h; ++row) {
        png_read_row(png, indices, nullptr);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                size_t(row) * size_t(surface->pitch));
        for (int x = 0; x < surface->w; ++x) out[x] = table[indices[x]];
    }
}

// Whole rows as libpng gives them once told to expand palettes and transparency, add an opaque alpha
// and put the channels in kPictureFormat's order (the transformations SDL_image asks for, and the
// reordering).
void readTransformedRows(png_structp png, png_infop info, SDL_Surface* surface, png_bytep* rows) {
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE || transparency) png_set_expand(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xff, SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(surface->w) * 4)
        png_error(png, "the picture does not decode to 32 bits a pixel");
    for (int row = 0; row < surface->h; ++row)
        rows[row] = static_cast<png_bytep>(surface->pixels) + size_t(row) * size_t(surface->pitch);
    png_read_image(png, rows);
}

// The picture of the PNG file in `stream` in kPictureFormat; null on an error, whose reason the error
// function has kept. libpng leaves on errors by longjmp: nothing here or below has a destructor.
SDL_Surface* readPng(png_structp png, png_infop info, SDL_RWops* stream) {
    SDL_Surface* volatile surface = nullptr;
    void* volatile scratch = nullptr;  // the row pointers, or one row of palette indices
    if (setjmp(png_jmpbuf(png))) {
        SDL_free(scratch);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    png_set_read_fn(png, stream, readFromStream);
    png_read_info(png, info);
    png_uint_32 wide = png_get_image_width(png, info);
    png_uint_32 high = png_get_image_height(png, info);
    if (wide == 0 || high == 0 || wide > INT_MAX / 4 / high) png_error(png, "the picture is too large");
    bool paletteRows = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                       png_get_bit_depth(png, info) == 8 &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    surface = makeUnclearedSurface(int(wide), int(high));
    scratch = SDL_malloc(paletteRows ? size_t(wide) : sizeof(png_bytep) * high);
    if (!surface || !scratch) png_error(png, "out of memory");
    if (paletteRows) {
        readPaletteRows(png, info, surface, static_cast<png_bytep>(scratch));
    } else {
        readTransformedRows(png, info, surface, static_cast<png_bytep*>(scratch));
    }
    SDL_free(scratch);
    return surface;
}

SDL_Surface* decodePng(const void* data, size_t size, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    png_structp png =
        stream ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, ignorePngWarning)
               : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    SDL_Surface* surface = info ? readPng(png, info, stream) : nullptr;
    if (!info) error = "out of memory";
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (stream) SDL_RWclose(stream);
    return surface;
}

SDL_Surface* decodeWithSdlImage(const void* data, size_t size, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        error = IMG_GetError();
        return nullptr;
    }
    return toPictureFormat(surface, error);
}

}  // namespace

SDL_Surface* decodePicture(const void* data, size_t size, std::string& error) {
    if (size > size_t(INT_MAX)) {
        error = "the file is too large";
        return nullptr;
    }
    PngHeader header;
    switch (readPngLayout(static_cast<const unsigned char*>(data), size, header)) {
        case PngLayout::Truncated:
            error = "the PNG file ends before its last chunk does";
            return nullptr;
        case PngLayout::Whole:
            if (decodesAsSdlImage(header)) return decodePng(data, size, error);
            break;
        case PngLayout::NotPng:
            break;
    }
    return decodeWithSdlImage(data, size, error);
}

SDL_Surface* toPictureFormat(SDL_Surface* surface, std::string& error) {
    if (surface->format->format == kPictureFormat) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kPictureFormat, 0);
    SDL_FreeSurface(surface);
    if (!converted) error = SDL_GetError();
    return converted;
}

}  // namespace engine
