/*
 * Turns a .fnt file into a drawable font: create resolves and reads the file, has parseBitmapFont
 * fill the description, loads a texture for each page and then patches in a space if needed.
 * Glyphs whose page has no texture are removed from the description on the way. A failure at any
 * step before the patch logs its reason and yields null.
 */
#include "engine/render/BitmapFont.h"

#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

// Keeps the slash, so "fonts/a.fnt" gives "fonts/" and a file name can be appended directly; a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

BitmapFont* BitmapFont::create(const std::string& fntFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) {
        logError(kTag, "cannot load the bitmap font %s: file not found", fntFile.c_str());
        return nullptr;
    }
    std::string text;
    if (!FileUtils::readFile(path, text) || text.empty()) {
        logError(kTag, "cannot load the bitmap font %s: the file %s is empty or unreadable", fntFile.c_str(),
                 path.c_str());
        return nullptr;
    }
    auto* font = new BitmapFont();
    font->path_ = path;
    std::string error;
    if (!parseBitmapFont(text, path, font->description_, error)) {
        logError(kTag, "cannot load the bitmap font %s: %s", path.c_str(), error.c_str());
        // Not autoreleased yet, so the font is still owned here and is deleted directly.
        delete font;
        return nullptr;
    }
    if (!font->loadPages()) {
        delete font;
        return nullptr;
    }
    // Must follow loadPages, which may drop the font's own space or "n" along with a failed page.
    font->addMissingSpace();
    return static_cast<BitmapFont*>(font->autorelease());
}

// A page that cannot be loaded costs only its own characters; the font fails when no page loads.
bool BitmapFont::loadPages() {
    FileUtils* files = FileUtils::getInstance();
    // The table is indexed by page id: pages 0 and 2 make three slots, with slot 1 left null. The
    // parser rejects a font without pages, so rbegin() is valid.
    pages_.resize(static_cast<size_t>(description_.pages.rbegin()->first) + 1);
    bool anyLoaded = false;
    for (const auto& [id, file] : description_.pages) {
        std::string beside = folderOf(path_) + file;
        Texture* texture = TextureCache::getInstance()->addImage(files->isFileExist(beside) ? beside : file);
        if (!texture) {
            logWarning(kTag, "bitmap font %s: page %d (%s) cannot be loaded; its characters are left out",
                       path_.c_str(), id, file.c_str());
            dropGlyphsOfPage(id);
            continue;
        }
        pages_[static_cast<size_t>(id)] = texture;
        anyLoaded = true;
    }
    if (!anyLoaded)
        logError(kTag, "cannot load the bitmap font %s: none of its pages can be loaded", path_.c_str());
    return anyLoaded;
}

void BitmapFont::dropGlyphsOfPage(int page) {
    for (auto it = description_.glyphs.begin(); it != description_.glyphs.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = it->second.page == page ? description_.glyphs.erase(it) : std::next(it);
    }
}

// Some exporters leave the space out; without one every space of a text would vanish.
void BitmapFont::addMissingSpace() {
    if (description_.findGlyph(U' ')) return;
    BitmapGlyph space;
    const BitmapGlyph* n = description_.findGlyph(U'n');
    // With no "n" either, a line height of 30 gives 7.5, rounded to 8.
    space.xAdvance = n ? n->xAdvance : static_cast<int>(std::lround(description_.lineHeight / 4.0));
    space.page = description_.pages.begin()->first;
    description_.glyphs[U' '] = space;
    logWarning(kTag, "bitmap font %s has no space character; a space advances %d pixels (%s)", path_.c_str(),
               space.xAdvance, n ? "as \"n\" does" : "a quarter of the line height");
}

// Also null for a listed page whose picture failed to load, since its slot was never filled.
Texture* BitmapFont::getPageTexture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
    return pages_[static_cast<size_t>(page)].get();
}

void BitmapFont::reportMissingGlyph(char32_t codePoint) {
    // insert reports false in second when the character was already in the set, so only its first
    // miss is logged.
    if (!reportedMissing_.insert(codePoint).second) return;
    logWarning(kTag, "bitmap font %s has no character U+%04X (\"%s\"); it is left out", path_.c_str(),
               static_cast<unsigned>(codePoint), encodeUtf8(std::u32string(1, codePoint)).c_str());
}

}  // namespace engine
