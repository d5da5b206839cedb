#include <SDL_ttf.h>

#include "Checks.h"
#include "Manifest.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFontDescription.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrueTypeFont.h"

namespace validate {
namespace {

void checkBitmapFont(const ContentFolder& folder, const Resolution& resolution, const std::string& name,
                     Report& report) {
    std::string relative = resolution.folder + "/" + name;
    std::string text;
    if (!folder.has(relative) || !engine::FileUtils::readFile(folder.directory() + relative, text)) {
        report.add(relative, "-", "missing");
        return;
    }
    engine::BitmapFontDescription font;
    std::string error;
    engine::LogCapture warnings;
    if (!engine::parseBitmapFont(text, relative, font, error)) {
        report.add(relative, "-", "cannot be read: " + error);
        return;
    }
    for (const std::string& line : warnings.messages()) report.add(relative, "-", line);
    for (const auto& [id, page] : font.pages) {
        std::string picture = resolution.folder + "/" + page;
        std::string entry = "page " + std::to_string(id);
        if (!folder.has(picture)) {
            report.add(relative, entry, picture + " is missing");
        } else if (!engine::TextureCache::getInstance()->addImage(folder.directory() + picture)) {
            report.add(relative, entry, picture + " is no picture");
        }
    }
    if (!font.findGlyph(U'0') || !font.findGlyph(U'A')) report.add(relative, "-", "has no ASCII glyphs");
}

void checkTrueTypeFont(const ContentFolder& folder, Report& report) {
    std::string found = folder.find(manifest::kTrueTypeFont);
    if (found.empty()) {
        report.add(manifest::kTrueTypeFont, "-", "missing");
        return;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) return;  // no font engine here: nothing to say about the file
    engine::LogCapture reason;
    engine::RefPtr<engine::TrueTypeFont> font(engine::TrueTypeFont::create(
        engine::FileUtils::getInstance()->fullPathForFilename(manifest::kTrueTypeFont), 16, 0));
    if (!font) {
        std::string why = reason.messages().empty() ? "cannot be opened" : reason.messages().back();
        report.add(found, "-", why);
    }
}

}  // namespace

void checkFonts(const ContentFolder& folder, Report& report) {
    for (const Resolution& resolution : resolutions()) {
        folder.use(resolution);
        for (const std::string& name : manifest::bitmapFonts())
            checkBitmapFont(folder, resolution, name, report);
    }
    checkTrueTypeFont(folder, report);
}

}  // namespace validate
