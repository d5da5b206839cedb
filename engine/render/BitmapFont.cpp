#include "engine/render/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr const char* kTag = "render";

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
        delete font;
        return nullptr;
    }
    if (!font->loadPages()) {
        delete font;
        return nullptr;
    }
    return static_cast<BitmapFont*>(font->autorelease());
}

bool BitmapFont::loadPages() {
    FileUtils* files = FileUtils::getInstance();
    pages_.resize(static_cast<size_t>(description_.pages.rbegin()->first) + 1);
    for (const auto& [id, file] : description_.pages) {
        std::string beside = folderOf(path_) + file;
        Texture* texture = TextureCache::getInstance()->addImage(files->isFileExist(beside) ? beside : file);
        if (!texture) {
            logError(kTag, "cannot load the bitmap font %s: page %d (%s) cannot be loaded", path_.c_str(), id,
                     file.c_str());
            return false;
        }
        pages_[static_cast<size_t>(id)] = texture;
    }
    return true;
}

Texture* BitmapFont::getPageTexture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
    return pages_[static_cast<size_t>(page)].get();
}

void BitmapFont::reportMissingGlyph(char32_t codePoint) {
    if (!reportedMissing_.insert(codePoint).second) return;
    logWarning(kTag, "bitmap font %s has no character U+%04X (\"%s\"); it is left out", path_.c_str(),
               static_cast<unsigned>(codePoint), encodeUtf8(std::u32string(1, codePoint)).c_str());
}

}  // namespace engine
