/*
 * Checks that pictures exist, decode, and have the size and form the screens rely on. For each
 * resolution, checkPictures selects it and then tests the area backgrounds and tutorial pictures,
 * the atlas frames with size rules, and the dialog frame; the share pictures follow once at the
 * end. Loose files go through loosePicture, which reports a missing or unreadable file itself and
 * returns no size, so callers only judge sizes they really got.
 */
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "AreaHolder.h"
#include "AtlasSet.h"
#include "Checks.h"
#include "Manifest.h"
#include "MoldTypeHolder.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace validate {
namespace {

// %g drops trailing zeros, so a size reads "320 x 760 points".
std::string sizeText(const engine::Size& size) {
    char text[48];
    std::snprintf(text, sizeof text, "%g x %g points", size.width, size.height);
    return text;
}

// The picture `relative` (inside the folder) exists and decodes; its size in points, or none.
std::optional<engine::Size> loosePicture(const ContentFolder& folder, const std::string& relative,
                                         const std::string& file, const std::string& entry, Report& report) {
    if (!folder.has(relative)) {
        report.add(file, entry, relative + " is missing");
        return std::nullopt;
    }
    // Keeps the loader's own log lines out of the output; a failure shows up as the one report
    // entry below.
    engine::LogCapture swallowed;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(folder.directory() + relative);
    if (!texture) {
        report.add(file, entry, relative + " is no picture");
        return std::nullopt;
    }
    return texture->getContentSize();
}

// Both limits are inclusive: 320 x 760 passes, 320 x 759 does not.
bool coversTallPhone(const engine::Size& size) {
    return size.width >= manifest::kFullScreenWidth && size.height >= manifest::kFullScreenHeight;
}

void checkAreaBackgrounds(const ContentFolder& folder, const Resolution& resolution, Report& report) {
    engine::LogCapture loading;  // content errors of the catalogs are the catalog check's
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        std::string file = area->getID() + ".plist";
        auto size = loosePicture(folder, resolution.folder + "/" + area->getBgName(), file, "bgName", report);
        // An empty `size` means that loosePicture has already reported the file.
        if (size && !coversTallPhone(*size)) {
            report.add(file, "bgName",
                       resolution.folder + "/" + area->getBgName() + " is " + sizeText(*size) +
                           ": too small to cover a tall phone (320 x 760 points)");
        }
        for (StageData* stage : area->getStages()) {
            if (!stage->getIsTutorial()) continue;
            // The language follows the stage name without a separator: stage "x" of "area1" needs
            // "tutorial/area1-xjp.png" and "tutorial/area1-xen.png". The returned size is ignored,
            // as any size will do here.
            for (const char* language : {"jp", "en"}) {
                loosePicture(folder,
                             resolution.folder + "/tutorial/" + area->getID() + "-" + stage->getName() +
                                 language + ".png",
                             file, stage->getID(), report);
            }
        }
    }
}

// Frames whose size the screens rely on.
void checkFrameSizes(const ContentFolder& folder, const Resolution& resolution, Report& report) {
    // A minimum of 0 switches that side's test off. `screen` has to be a name that
    // manifest::screen() knows, or the lookup throws.
    struct Rule {
        std::string screen;
        std::string frame;
        float minWidth;
        float minHeight;  // strictly more than this when `taller` is set
        bool taller;
        std::string why;
    };
    const std::vector<Rule> rules{
        {"launch", "launch_bg.png", 320, 760, false, "too small to cover a tall phone (320 x 760 points)"},
        {"title", "title_bg.png", 320, 760, false, "too small to cover a tall phone (320 x 760 points)"},
        {"stage select", "stage_area_bg.png", 320, 760, false,
         "too small to cover a tall phone (320 x 760 points)"},
        {"stage", "bg_game_space.png", 0, manifest::kGameSpaceMinHeight, false,
         "shorter than 330 points, the play field it backs"},
        {"stage", "toge.png", 0, manifest::kSpikePictureMinHeight, true,
         "not taller than 30 points: the spikes would hide under the space picture below y 0"},
    };
    for (const Rule& rule : rules) {
        // The frame is looked up among the atlases of the rule's own screen, in the resolution
        // being checked.
        AtlasSet set(folder, manifest::screen(rule.screen).atlases, resolution, report);
        engine::SpriteFrame* frame = set.frame(rule.frame);
        if (!frame) continue;  // the screen-frame check reports it
        engine::Size size = frame->getOriginalSize();
        // At exactly the minimum the two kinds differ: "bg_game_space.png" passes with a height of
        // 330, while "toge.png" fails with 30 because it has to rise above that line.
        bool tallEnough = rule.taller ? size.height > rule.minHeight : size.height >= rule.minHeight;
        if (size.width < rule.minWidth || !tallEnough) {
            // Names the frame list after the texture the frame came from: a texture path ending in
            // "ui.png" gives "ui.plist".
            std::string atlas = std::filesystem::path(set.texturePath(rule.frame)).stem().string();
            report.add(resolution.folder + "/" + atlas + ".plist", rule.frame,
                       sizeText(size) + ": " + rule.why);
        }
    }
}

// Nine-slice with a 10-point inset: the frame must fit in the border and the middle, which is
// stretched, must be one colour.
void checkDialogFrame(const ContentFolder& folder, const Resolution& resolution, Report& report) {
    std::string relative = resolution.folder + "/" + manifest::kDialogFrame;
    auto size = loosePicture(folder, relative, relative, "-", report);
    if (!size) return;
    float inset = manifest::kDialogInset;
    // The inset is taken from both sides, so a width of 20 points leaves nothing to stretch.
    // Returning here also keeps the pixel code below from starting without a middle.
    if (size->width <= 2 * inset || size->height <= 2 * inset) {
        report.add(relative, "-", sizeText(*size) + ": no room inside the 10-point inset");
        return;
    }
    // Decoded a second time, now with SDL directly, because the test below needs the pixels in
    // memory.
    SDL_Surface* loaded = IMG_Load((folder.directory() + relative).c_str());
    // RGBA32 fixes the layout at four bytes per pixel, which the `* 4` offsets below depend on.
    SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The conversion made its own copy, so the loaded surface can go at once; SDL accepts null
    // here.
    SDL_FreeSurface(loaded);
    if (!pixels) return;
    // The inset is in points but the loops count pixels: at a scale of 2, 10 points are 20 pixels.
    int border = int(inset * resolution.scale);
    const auto* rows = static_cast<const uint8_t*>(pixels->pixels);
    // The top left pixel of the middle. Rows are stepped by `pitch`, in bytes, since a row may be
    // padded beyond width times 4.
    const uint8_t* reference = rows + border * pixels->pitch + border * 4;
    bool uniform = true;
    for (int y = border; y < pixels->h - border && uniform; ++y) {
        for (int x = border; x < pixels->w - border && uniform; ++x) {
            const uint8_t* pixel = rows + y * pixels->pitch + x * 4;
            // Each channel, alpha included, may differ by up to 24: against a reference of 200,
            // 224 passes and 225 fails. Comparing with one fixed pixel instead of the neighbour
            // also catches a slow gradient.
            for (int c = 0; c < 4; ++c) uniform &= std::abs(pixel[c] - reference[c]) <= 24;
        }
    }
    SDL_FreeSurface(pixels);
    if (!uniform) {
        report.add(relative, "-",
                   "the middle inside the 10-point inset is not one colour: the frame's border "
                   "runs into the stretched part");
    }
}

// These paths have no resolution folder, so the check runs once, outside the loop over
// resolutions. Each mold type needs two files: key "x" needs "share_mold/s_x_jp.png" and
// "share_mold/s_x_en.png".
void checkSharePictures(const ContentFolder& folder, Report& report) {
    engine::LogCapture loading;
    for (const auto& [key, type] : MoldTypeHolder::getInstance()->getTypes()) {
        for (const char* language : {"jp", "en"}) {
            loosePicture(folder, "share_mold/s_" + key + "_" + language + ".png", "mold_type.plist", key,
                         report);
        }
    }
}

}  // namespace

void checkPictures(const ContentFolder& folder, Report& report) {
    for (const Resolution& resolution : resolutions()) {
        // Selected before the checks, so that the folder and the `resolution` handed to them
        // agree.
        folder.use(resolution);
        checkAreaBackgrounds(folder, resolution, report);
        checkFrameSizes(folder, resolution, report);
        checkDialogFrame(folder, resolution, report);
    }
    checkSharePictures(folder, report);
}

}  // namespace validate
