#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// The place of each given node in drawing order (children with z < 0, then the node, then children
// with z >= 0; ties in order of arrival), counted over the trees the nodes belong to. Larger is
// drawn later, so nearer the front. Walks the real child lists.
std::unordered_map<const Node*, size_t> drawingOrderOf(const std::vector<Node*>& nodes);

}  // namespace engine
