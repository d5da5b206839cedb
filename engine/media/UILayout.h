#pragma once
#include <string>

#include "engine/media/Widget.h"

namespace engine {

// A UI layout read from our JSON layout file (docs/layout-format.md): the root widget, whose name,
// tag, content size, anchor and touch handling come from the file, and a tree of child nodes
// (sprites of sprite frames or image files, plain nodes) with their position, anchor, scale,
// rotation, z-order, tag, name and visibility. The root's bounding box (content size and anchor at
// its position) is the layout's hit area; children never enlarge it.
class UILayout : public Widget {
public:
    // Null with a log line ("layout: ...", the file, the key and the reason) when the file is missing
    // or malformed. A sprite frame or image that cannot be found is logged and leaves an empty sprite
    // in its place, so the rest of the layout still works.
    static UILayout* create(const std::string& file);
    // The same from JSON text; `sourceName` names it in log lines.
    static UILayout* createWithText(const std::string& text, const std::string& sourceName);

    // Depth-first through the whole tree, this root included.
    Node* findByTag(int tag);
    Node* findByName(const std::string& name);

    const std::string& getFile() const { return file_; }

protected:
    UILayout() = default;

private:
    std::string file_;
};

}  // namespace engine
