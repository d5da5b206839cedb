#pragma once
#include <string>

namespace engine {

class Node;

// Depth-first searches of a subtree, `root` included, in child order; null when nothing matches.
// They walk the real child lists.
Node* findNodeByTag(Node* root, int tag);
Node* findNodeByName(Node* root, const std::string& name);

}  // namespace engine
