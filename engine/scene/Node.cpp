/*
 * Keeps the tree of nodes: a parent holds one reference to each child, and the child a plain
 * pointer back. Enter and exit callbacks pass down the tree and switch running_; insertChild and
 * detachChild send them when the parent is already running. Setters mark the cached transform
 * dirty and the next read rebuilds it, while visit combines transforms from the root down and
 * sorts children when needed. Timers and actions live in the director's services under the node's
 * pointer, so cleanup and the destructor have to remove them there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/detail/ActionManager.h"
#include "engine/core/Assert.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/detail/Scheduler.h"

namespace engine {
namespace {

// Arrival order for stable z-order ties, global so a re-added child goes behind earlier arrivals.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A node dies only once nothing retains it, so it has no parent; its children go with it.
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its pointer back must not be left
        // dangling.
        child->parent_ = nullptr;
        child->release();
    }
    Director* director = Director::getInstance();
    // The services are given this node's address, so what they hold for it has to go before the
    // memory does.
    director->getScheduler()->unscheduleAll(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    Node* node = new Node();
    // The new node belongs to the release pool, which the director drains at the end of a frame.
    // To keep it longer, add it to a parent or retain it.
    if (node->init()) return static_cast<Node*>(node->autorelease());
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

void Node::setPosition(const Point& position) {
    // Bodies at rest are synced to their sprites every frame: an unchanged value keeps the transform.
    if (!(position == position_)) transformChanged();
    position_ = position;
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    transformChanged();
}

Point Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) on 200 by 100 gives (100, 50).
    return Point(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The size is part of the transform, because the anchor's place in points depends on it.
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    transformChanged();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX != scaleX_ || scaleY != scaleY_) transformChanged();
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}
void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}
void Node::setRotation(float degreesClockwise) {
    if (degreesClockwise != rotation_) transformChanged();
    rotation_ = degreesClockwise;
}

void Node::setLocalZOrder(int z) {
    // With a parent the change goes through reorderChild, so that the siblings get sorted again.
    // Without one the value is just stored, and addChild without a z-order uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // Recurses upwards until a parent does not cascade. The division drops the fraction: 128 under
    // a parent displayed at 128 gives 64.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B parentColor = parent_->getDisplayedColor();
    return Color3B{static_cast<uint8_t>(color_.r * parentColor.r / 255),
                   static_cast<uint8_t>(color_.g * parentColor.g / 255),
                   static_cast<uint8_t>(color_.b * parentColor.b / 255)};
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before insertion, so the child's enter callbacks already see the tag.
    if (child) child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child != nullptr, "addChild: child is null");
    ENGINE_ASSERT(child == nullptr || child->parent_ == nullptr, "addChild: child already has a parent");
    if (!child || child->parent_ || child == this) return;
    // This is the parent's reference; detachChild or the parent's destructor releases it.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->arrivalOrder_ = nextArrival();
    children_.push_back(child);
    childrenNeedSort_ = true;
    // The child is fully linked by now, so its callbacks see the parent. If the parent is not
    // running, the child enters later with the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Callbacks may add or remove children while a caller loops. The copy keeps the loop valid, and
// its references keep removed children alive until it ends.
std::vector<RefPtr<Node>> Node::getChildrenSnapshot() const {
    return std::vector<RefPtr<Node>>(children_.begin(), children_.end());
}

// Looks at direct children only and gives the first match in list order, which sorting can change
// when tags repeat.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // Null when the topmost node is not a scene, as in a tree that has not been added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // A pointer that is not in the list, null included, is ignored; it is compared but not
    // dereferenced.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may run game code.
    RefPtr<Node> keepAlive(child);
    // The exit callbacks run while the child is still linked, so they can still reach the parent
    // and the scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay registered. They are held back because isNodeActive
    // is false for a node that is not running, and can go on once the child is added again.
    if (cleanup) child->cleanup();
    // Exit callbacks may already have changed the list; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A callback has already removed the child, and that inner call released the parent's
        // reference; releasing again would be one too many.
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logDebug("scene", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Works from the back, so erasing moves no other child, and reads the list afresh on each turn.
// Children added by exit callbacks are removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child after siblings of the same z-order, even when its
    // z-order did not change. The sorting itself waits for the next visit.
    child->arrivalOrder_ = nextArrival();
    childrenNeedSort_ = true;
}

void Node::sortAllChildren() {
    if (!childrenNeedSort_) return;
    // Lower z-order first, then earlier arrival: children with z and arrival (0, 5), (-1, 7), (0,
    // 3) end up as (-1, 7), (0, 3), (0, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenNeedSort_ = false;
}

void Node::onEnter() {
    // Set before the loop, so a child added by a callback enters at once through insertChild.
    running_ = true;
    for (const RefPtr<Node>& child : getChildrenSnapshot()) {
        // Skips a child that an earlier callback removed, and one that has already entered, which
        // would otherwise enter twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : getChildrenSnapshot()) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : getChildrenSnapshot()) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    for (const RefPtr<Node>& child : getChildrenSnapshot()) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    // Cleared last, so this node still counts as running while its children exit, the reverse of
    // onEnter.
    running_ = false;
}

// Goes through the whole subtree. Event listeners are not removed here; the destructor does that.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    paused_ = false;
    for (const RefPtr<Node>& child : getChildrenSnapshot()) child->cleanup();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return nodeToParent_;
    // Translate to position, rotate and scale about the anchor.
    Point anchorInPoints = getAnchorPointInPoints();
    Point origin = position_;
    // Normally position_ is where the anchor lands. With the flag set it is where the unrotated,
    // unscaled node's lower-left corner lands, so the anchor lies further on by its own offset.
    if (ignoreAnchorPointForPosition_) origin += anchorInPoints;
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;  // clockwise degrees
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    AffineTransform t{cosine * scaleX_, sine * scaleX_, -sine * scaleY_,
                      cosine * scaleY_, origin.x,       origin.y};
    // Move the anchor to the origin before rotating and scaling.
    t.tx -= t.a * anchorInPoints.x + t.c * anchorInPoints.y;
    t.ty -= t.b * anchorInPoints.x + t.d * anchorInPoints.y;
    nodeToParent_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left, the same order visit uses on its way down.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Shifts the origin to the anchor: on a 100 by 100 node anchored at its middle, node point
    // (50, 50) becomes (0, 0). convertToWorldSpaceAR adds the same offset back before converting.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// The box is in the parent's space and covers this node's content size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    // Repeats without end and without a starting delay. The key is what unschedule and isScheduled
    // later find the callback by.
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    ENGINE_ASSERT(!key.empty(), "schedule: empty key");
    Director::getInstance()->getScheduler()->schedule(this, std::move(callback), interval, repeat, delay,
                                                      key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // Zero interval and zero repeats leave a single run after the delay.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAll(this);
}

void Node::pause() {
    // Only a flag on this node: children are not paused with it, and Director::isNodeActive reads
    // it. cleanup clears it.
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

Action* Node::runAction(Action* action) {
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Only the action is passed on, so this node is not compared with the one the action runs on.
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::visit(RenderContext& context, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, since the children are visited from here.
    if (!visible_) return;
    sortAllChildren();
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Drawing never changes the tree, so the real list is walked without a snapshot.
    size_t i = 0;
    // Children with a negative z-order are drawn before the node itself and the others after it:
    // with -1, 0 and 2 the order is -1, the node, 0, 2. This relies on the list having been sorted
    // above.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(context, transform);
    draw(context, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(context, transform);
}

// A plain node draws nothing itself but still carries its children's transforms.
void Node::draw(RenderContext&, const AffineTransform&) {}

}  // namespace engine
