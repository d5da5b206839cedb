#pragma once
#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class Widget;

enum class WidgetTouchType { Began, Moved, Ended, Cancelled };
using WidgetTouchCallback = std::function<void(Widget* widget, WidgetTouchType type)>;

// A node of a UI layout that can take touches. With touch handling on, a touch that begins inside
// the widget's bounding box (its content rectangle; children never count) while the widget and all
// its ancestors are visible is claimed and swallowed, and the widget's callback hears its phases;
// with it off (the default) touches pass the widget by. The listener goes with the widget.
class Widget : public Node {
public:
    static Widget* create();

    // Registers (or removes) the widget's listener on the director's dispatcher, tied to the widget.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void addTouchEventListener(WidgetTouchCallback callback) { touchCallback_ = std::move(callback); }

    // Whether a point in world space (design points) lies in the bounding box.
    bool hitTest(const Point& worldPoint) const;

protected:
    Widget() = default;

private:
    bool onTouchBegan(Touch* touch);
    void notify(WidgetTouchType type);
    bool isShownOnScreen() const;

    RefPtr<EventListenerTouchOneByOne> touchListener_;
    WidgetTouchCallback touchCallback_;
};

}  // namespace engine
