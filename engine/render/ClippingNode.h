#pragma once
#include <optional>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Clips its children to a rectangle: the clipping rectangle when one is set (in this node's space),
// else the bounding box of the stencil node (which is kept, never drawn), else nothing is clipped.
// The clip is the axis-aligned bounding box of that rectangle on the target, so rotated clips cover
// more than the rectangle.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil) { stencil_ = stencil; }
    Node* getStencil() const { return stencil_.get(); }
    void setClippingRect(const Rect& rect) { clippingRect_ = rect; }
    void clearClippingRect() { clippingRect_.reset(); }

    void visit(RenderContext& context, const AffineTransform& parentTransform) override;

private:
    ClippingNode() = default;
    std::optional<Rect> clipInNodeSpace() const;

    RefPtr<Node> stencil_;
    std::optional<Rect> clippingRect_;
};

}  // namespace engine
