/*
 * Searches a node tree recursively, testing a node before its children. With duplicates the first
 * in this order wins, so a match deep under the first child comes before a second child that
 * matches itself.
 */
#include "engine/media/detail/NodeSearch.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

template <typename Match>
Node* findNode(Node* root, const Match& matches) {
    if (!root) return nullptr;
    if (matches(*root)) return root;
    for (Node* child : root->children()) {
        if (Node* found = findNode(child, matches)) return found;
    }
    return nullptr;
}

}  // namespace

Node* findNodeByTag(Node* root, int tag) {
    return findNode(root, [tag](const Node& node) { return node.getTag() == tag; });
}

Node* findNodeByName(Node* root, const std::string& name) {
    return findNode(root, [&name](const Node& node) { return node.getName() == name; });
}

}  // namespace engine
