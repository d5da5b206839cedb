/*
 * Limits the drawing of a subtree to a rectangle by pushing a clip on the context before
 * Node::visit and popping it afterwards. Without a rectangle the visit goes straight through.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/RenderContext.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init();
    node->stencil_ = stencil;
    return static_cast<ClippingNode*>(node->autorelease());
}

std::optional<Rect> ClippingNode::clipInNodeSpace() const {
    if (clippingRect_) return clippingRect_;
    if (stencil_) return stencil_->getBoundingBox();
    return std::nullopt;
}

void ClippingNode::visit(RenderContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    std::optional<Rect> clip = clipInNodeSpace();
    if (!clip) {
        Node::visit(context, parentTransform);
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The rectangle is in this node's space, so it passes through the node's own transform as well
    // as the parent's.
    context.pushClipRect(transform.apply(*clip));
    Node::visit(context, parentTransform);
    context.popClipRect();
}

}  // namespace engine
