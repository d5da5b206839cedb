/*
 * Checks decodePicture by giving the same bytes to SDL_image and comparing the two results pixel
 * by pixel. The inputs are the PNG files under assets, small pictures made and encoded here, and
 * damaged files, which must give a null picture and an error text. The comparison returns a string
 * that is empty on a match, so a failed expectation shows what differed.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/detail/ImageEncoding.h"
#include "engine/render/detail/PictureDecoding.h"

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The reference: SDL_image's decoding converted to the pictures' format.
Surface decodedBySdlImage(const std::string& bytes) {
    // The final 1 makes SDL_image close the stream itself. The stream only borrows the memory of
    // bytes, which has to stay alive until the call returns.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!decoded) return nullptr;
    Surface converted(SDL_ConvertSurfaceFormat(decoded, kPictureFormat, 0));
    // The conversion made a surface of its own, so the first one is freed by hand here; nothing
    // else owns it.
    SDL_FreeSurface(decoded);
    return converted;
}

// Wraps the raw surface from decodePicture so that it is freed with SDL_FreeSurface; error is
// passed through for the caller to report.
Surface decoded(const std::string& bytes, std::string& error) {
    return Surface(decodePicture(bytes.data(), bytes.size(), error));
}

// Empty when both hold the same pixels in kPictureFormat, else what differs.
std::string differences(SDL_Surface* made, SDL_Surface* reference) {
    // A missing picture on either side counts as a difference, so two decoders that both fail do
    // not pass as equal.
    if (!made || !reference) return "no picture";
    if (made->format->format != kPictureFormat) return "format " + std::to_string(made->format->format);
    if (made->w != reference->w || made->h != reference->h) return "size";
    for (int row = 0; row < made->h; ++row) {
        // Rows are compared one at a time, because each surface has its own pitch and the padding
        // after the pixels may differ. Only w * 4 bytes of a row are pixels, at four bytes each.
        if (std::memcmp(static_cast<const char*>(made->pixels) + row * made->pitch,
                        static_cast<const char*>(reference->pixels) + row * reference->pitch,
                        made->w * 4) != 0)
            return "row " + std::to_string(row);
    }
    return "";
}

TEST(PictureDecodingTest, EveryPictureTheGameShipsDecodesToSdlImagesPixels) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZORVEL_SOURCE_DIR "/assets")) {
        if (entry.path().extension() == ".png") files.push_back(entry.path().string());
    }
    // Without this, a wrong or empty directory would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(files.empty()) << "no PNG files under assets/";
    for (const std::string& file : files) {
        std::string bytes;
        ASSERT_TRUE(FileUtils::readFile(file, bytes)) << file;
        std::string error;
        Surface picture = decoded(bytes, error);
        EXPECT_EQ(differences(picture.get(), decodedBySdlImage(bytes).get()), "") << file << " " << error;
    }
}

Surface palettePicture(bool colourKey) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8));
    SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}};
    SDL_SetPaletteColors(surface->format->palette, colours, 0, 4);
    // Fills the padding too, as it runs over h * pitch bytes. With a pitch of 8 every row starts
    // at index 0 and its five pixels read 0 1 2 3 0, so all four palette entries are used.
    for (int i = 0; i < surface->h * surface->pitch; ++i)
        static_cast<Uint8*>(surface->pixels)[i] = Uint8(i % 4);
    // The key's colour is also an opaque entry's: SDL_image's colour key takes both.
    if (colourKey) SDL_SetColorKey(surface.get(), SDL_TRUE, 0);
    return surface;
}

// The format must have 32 bits per pixel. Multiplying by 37 and keeping the low byte gives varied
// bytes: 0, 37, 74, 111 for the first pixel, and 3 for byte 7, where 259 wraps. With ARGB8888 the
// alpha varies as well.
Surface truePicture(Uint32 format) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, format));
    for (int i = 0; i < surface->h * surface->pitch; ++i)
        static_cast<Uint8*>(surface->pixels)[i] = Uint8(i * 37);
    return surface;
}

// Files of other kinds than the game ships, written by SDL_image: each decodes as SDL_image does.
TEST(PictureDecodingTest, OtherKindsOfFileDecodeToSdlImagesPixels) {
    // Holds a function and not the bytes, so each file is encoded in its own turn of the loop and
    // IMG_GetError is read right after it.
    struct Case {
        const char* name;
        std::function<std::optional<std::string>()> file;
    };
    const Case cases[] = {
        {"palette", [] { return encodePng(palettePicture(false).get()); }},
        {"palette with a colour key", [] { return encodePng(palettePicture(true).get()); }},
        {"RGB", [] { return encodePng(truePicture(SDL_PIXELFORMAT_RGB888).get()); }},
        {"RGBA", [] { return encodePng(truePicture(SDL_PIXELFORMAT_ARGB8888).get()); }},
        {"JPEG", [] { return encodeJpeg(truePicture(SDL_PIXELFORMAT_RGB888).get(), 90); }},
    };
    for (const Case& c : cases) {
        std::optional<std::string> bytes = c.file();
        ASSERT_TRUE(bytes) << c.name << ": " << IMG_GetError();
        std::string error;
        Surface picture = decoded(*bytes, error);
        // Both decoders start from the same encoded bytes, so JPEG's losses do not matter: nothing
        // is compared with the picture that was encoded.
        EXPECT_EQ(differences(picture.get(), decodedBySdlImage(*bytes).get()), "") << c.name << " " << error;
    }
}

TEST(PictureDecodingTest, BrokenFilesGiveNoPictureAndAReason) {
    std::optional<std::string> png = encodePng(truePicture(SDL_PIXELFORMAT_ARGB8888).get());
    ASSERT_TRUE(png);
    // After the signature and IHDR, a chunk that says it is 262150 bytes long in a file that ends
    // soon after: SDL_image's reader, which ignores short reads, spent minutes on such a file.
    const size_t afterHeader = 8 + 12 + 13;
    const std::string overlong = png->substr(0, afterHeader) + std::string("\x00\x04\x00\x06bKGD", 8) +
                                 std::string(16, '\x01') + png->substr(afterHeader);
    // Signature and IHDR take 8 + 12 + 13 = 33 bytes, so the cut at 40 falls inside the header of
    // the next chunk, while the cut at half is placed by the file's size.
    const std::string cases[] = {png->substr(0, png->size() / 2), png->substr(0, 40), overlong,
                                 "not a picture at all"};
    for (const std::string& bytes : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_EQ(decoded(bytes, error), nullptr) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty()) << bytes.size() << " bytes";
    }
    std::string error;
    decoded(overlong, error);
    EXPECT_EQ(error, "the PNG file ends before its last chunk does");
}

}  // namespace
}  // namespace engine
