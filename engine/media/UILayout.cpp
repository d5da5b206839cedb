/*
 * Builds a widget tree from a layout file or from JSON text and finds nodes in it. Loading by file
 * name resolves the path, reads the text and then takes the text route, so both share one way to
 * build and to fail. Searches start at the layout itself.
 */
#include "engine/media/UILayout.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/media/detail/LayoutReader.h"
#include "engine/media/detail/NodeSearch.h"

namespace engine {
namespace {

constexpr const char* kTag = "layout";

}  // namespace

UILayout* UILayout::create(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    std::string text;
    if (path.empty() || !FileUtils::readFile(path, text)) {
        logError(kTag, "%s: the layout file is missing", file.c_str());
        return nullptr;
    }
    return createWithText(text, file);
}

UILayout* UILayout::createWithText(const std::string& text, const std::string& sourceName) {
    auto* layout = new UILayout();
    layout->file_ = sourceName;
    std::string error;
    if (layout->init() && readLayoutText(text, sourceName, *layout, error)) {
        return static_cast<UILayout*>(layout->autorelease());
    }
    logError(kTag, "%s: %s", sourceName.c_str(), error.c_str());
    // Drops the reference held since new, so a half-built layout never reaches the caller.
    layout->release();
    return nullptr;
}

Node* UILayout::findByTag(int tag) {
    return findNodeByTag(this, tag);
}

Node* UILayout::findByName(const std::string& name) {
    return findNodeByName(this, name);
}

}  // namespace engine
