#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Action;
class RenderContext;
class Scene;

// A scheduled callback receives the frame time (or the time since it last ran) in seconds.
using ScheduleCallback = std::function<void(float)>;

// The scene-graph node: a transform, a look (opacity, colour), children, and the per-node services
// (scheduling, actions). Positions are design points, rotation is in degrees clockwise.
//
// Ownership: a parent retains its children; removing a child releases it. `getChildren()` is
// virtual so a game class may change what it reports; the engine's own drawing, traversal and
// clean-up always use the real child list (`children()`).
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Scenes and layers are placed by their lower-left corner but scale and rotate about their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // meaningful when both axes agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // Children draw in ascending local z-order; ties keep the order in which they were added.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Opacity and colour apply to this node; children inherit them only where cascading is on.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Non-owning pointer for the game's own use.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // An object the node keeps alive while it lives.
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual const std::vector<Node*>& getChildren() const { return children_; }
    const std::vector<Node*>& children() const { return children_; }
    // A copy that keeps every child alive while it is walked, whatever the walk removes.
    std::vector<RefPtr<Node>> getChildrenSnapshot() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    Scene* getScene() const;

    // Clean-up stops the node's actions and scheduled callbacks (and those of its subtree); a node
    // removed with clean-up can be added again and starts afresh.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // Sorts the real child list by z-order, keeping arrival order among equals (drawing does this).
    void sortAllChildren();

    // Lifecycle: enter runs parent first, exit children first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Transforms between this node's space and its parent's / the world (the scene's design points).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    // The content rectangle in the parent's space; children are never included.
    virtual Rect getBoundingBox() const;

    // Per-frame `update(dt)`, opt-in.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Repeating callback: first runs on the first later frame whose accumulated time reaches the
    // interval (0: every frame). Scheduling a key that is scheduled replaces it.
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // One-shot callback after `delay` seconds (0: the next frame).
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // the update included

    // Pausing freezes this node's scheduled callbacks, actions and touch listeners (not its subtree).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Drawing: visit draws children with z < 0, then the node itself, then children with z >= 0.
    // `transform` maps this node's space to the render target's points.
    virtual void visit(RenderContext& context, const AffineTransform& parentTransform);
    virtual void draw(RenderContext& context, const AffineTransform& transform);

protected:
    Node();
    ~Node() override;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    void transformChanged() { transformDirty_ = true; }

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    // The node-to-parent transform is rebuilt (a sine and a cosine) only after one of the fields
    // above changes; most nodes stand still from frame to frame.
    mutable AffineTransform nodeToParent_;
    mutable bool transformDirty_ = true;

    int localZOrder_ = 0;
    uint64_t arrivalOrder_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;

    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Node* parent_ = nullptr;       // not retained: the parent outlives its attachment
    std::vector<Node*> children_;  // each retained
    bool childrenNeedSort_ = false;

    bool running_ = false;
    bool paused_ = false;
};

}  // namespace engine
