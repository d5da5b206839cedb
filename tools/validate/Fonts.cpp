/*
 * Checks that the game's fonts can draw the characters its texts use. checkFonts gathers the
 * wanted characters once, with the first resolution in use, then holds the bitmap fonts of each
 * resolution and lastly the single TrueType font against that same set. Both kinds of font end in
 * reportMissingCharacters, which gets the glyph lookup as a callable, so a font with gaps yields
 * one report line that lists them.
 */
#include <SDL_ttf.h>

#include <set>

#include "CatalogFiles.h"
#include "Checks.h"
#include "Manifest.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFontDescription.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Utf8.h"

namespace validate {
namespace {

// The characters a font must draw: those of every catalog text and printable ASCII; white space and
// "/" (a line break in the texts that use it) need no picture.
std::set<char32_t> wantedCharacters() {
    std::set<char32_t> wanted;
    // The range starts after the space and adds the 94 characters U+0021 to U+007E.
    for (char32_t c = U'!'; c <= U'~'; ++c) wanted.insert(c);
    for (const std::string& text : catalogTexts()) {
        for (char32_t c : engine::decodeUtf8(text)) wanted.insert(c);
    }
    // Erased after both sources are merged, since catalog texts may hold these blanks too.
    for (char32_t blank : {U' ', U'\n', U'\r', U'\t', U'\u3000'}) wanted.erase(blank);
    return wanted;
}

// `has` takes a char32_t and tells whether the font has a glyph for it. The set is sorted, so the
// characters are listed by ascending code point.
template <class Has>
void reportMissingCharacters(const std::set<char32_t>& wanted, Has has, const std::string& file,
                             Report& report) {
    std::u32string missing;
    for (char32_t c : wanted) {
        if (!has(c)) missing += c;
    }
    if (!missing.empty()) {
        report.add(file, "-",
                   "no glyph for " + std::to_string(missing.size()) +
                       " characters the texts use: " + engine::encodeUtf8(missing));
    }
}

void checkBitmapFont(const ContentFolder& folder, const Resolution& resolution, const std::string& name,
                     const std::set<char32_t>& wanted, Report& report) {
    std::string relative = resolution.folder + "/" + name;
    std::string text;
    // The file is read only if the folder has it; a failed read is also reported as missing.
    if (!folder.has(relative) || !engine::FileUtils::readFile(folder.directory() + relative, text)) {
        report.add(relative, "-", "missing");
        return;
    }
    engine::BitmapFontDescription font;
    std::string error;
    // Has to exist before the parser runs, so that the lines it logs can be filed below. When
    // parsing fails, only `error` is reported.
    engine::LogCapture warnings;
    if (!engine::parseBitmapFont(text, relative, font, error)) {
        report.add(relative, "-", "cannot be read: " + error);
        return;
    }
    for (const std::string& line : warnings.messages()) report.add(relative, "-", line);
    // A bad page does not end the check: the other pages and the glyphs are still looked at.
    for (const auto& [id, page] : font.pages) {
        std::string picture = resolution.folder + "/" + page;
        std::string entry = "page " + std::to_string(id);
        if (!folder.has(picture)) {
            report.add(relative, entry, picture + " is missing");
        } else if (!engine::TextureCache::getInstance()->addImage(folder.directory() + picture)) {
            report.add(relative, entry, picture + " is no picture");
        }
    }
    reportMissingCharacters(
        wanted, [&](char32_t c) { return font.findGlyph(c) != nullptr; }, relative, report);
}

// Opened the way the engine opens it (SDL_ttf), and asked for each character.
void checkTrueTypeFont(const ContentFolder& folder, const std::set<char32_t>& wanted, Report& report) {
    std::string found = folder.find(manifest::kTrueTypeFont);
    if (found.empty()) {
        report.add(manifest::kTrueTypeFont, "-", "missing");
        return;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) return;  // no font engine here: nothing to say about the file
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(manifest::kTrueTypeFont);
    // The size of 16 has no bearing on the result, as only the presence of glyphs is asked for.
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    if (!font) {
        report.add(found, "-", std::string("cannot be opened: ") + TTF_GetError());
        return;
    }
    reportMissingCharacters(
        wanted, [&](char32_t c) { return TTF_GlyphIsProvided32(font, uint32_t(c)) != 0; }, found, report);
    // Closed after the report, because the lambda above still asks the font.
    TTF_CloseFont(font);
}

}  // namespace

void checkFonts(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    std::set<char32_t> wanted = wantedCharacters();
    for (const Resolution& resolution : resolutions()) {
        folder.use(resolution);
        for (const std::string& name : manifest::bitmapFonts())
            checkBitmapFont(folder, resolution, name, wanted, report);
    }
    checkTrueTypeFont(folder, wanted, report);
}

}  // namespace validate
