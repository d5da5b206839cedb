#pragma once
#include <string>

namespace engine {

class UILayout;

// Fills `root` from our layout JSON (docs/layout-format.md): the root's own fields and its tree of
// children. False with the first structural problem in `error` ("key root.children[2].tag: must be
// an integer ..."); `root` is then half built and must be dropped. Missing pictures are logged under
// `sourceName` and are not errors.
bool readLayoutText(const std::string& text, const std::string& sourceName, UILayout& root,
                    std::string& error);

}  // namespace engine
