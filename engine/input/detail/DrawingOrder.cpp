/*
 * Numbers nodes by walking whole trees in drawing order. The requested nodes seed a map, their
 * distinct roots are collected, and one walk object visits each root in turn. Its counter runs on
 * from tree to tree, so no two nodes share a place.
 */
#include "engine/input/detail/DrawingOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {
namespace {

class DrawingOrderWalk {
public:
    explicit DrawingOrderWalk(std::unordered_map<const Node*, size_t>& places) : places_(places) {}

    void visit(Node* node) {
        // Children are sorted lazily, when drawn; the walk needs them in that order now.
        node->sortAllChildren();
        const std::vector<Node*>& children = node->children();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i]);
        auto place = places_.find(node);
        // Nodes that were not asked for use up a number too, so places can have gaps. A node with
        // one child at z -1 gets 1, the child 0.
        if (place != places_.end()) place->second = next_;
        ++next_;
        for (; i < children.size(); ++i) visit(children[i]);
    }

private:
    std::unordered_map<const Node*, size_t>& places_;
    size_t next_ = 0;
};

Node* rootOf(Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

std::unordered_map<const Node*, size_t> drawingOrderOf(const std::vector<Node*>& nodes) {
    std::unordered_map<const Node*, size_t> places;
    std::vector<Node*> roots;
    for (Node* node : nodes) {
        places.emplace(node, 0);
        Node* root = rootOf(node);
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    DrawingOrderWalk walk(places);
    for (Node* root : roots) walk.visit(root);
    return places;
}

}  // namespace engine
