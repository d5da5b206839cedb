#pragma once
#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

// What both button kinds do with a touch: on touch down inside the button's hit area, play the sound,
// run a copy of the press action on the button, call the touch function, and swallow the touch.
// The listener exists from the first setTouchFunc on and is removed when the handler goes.
class ButtonTouchHandler {
public:
    // The hit area in world points for the button's world position.
    using HitArea = std::function<engine::Rect(const engine::Point& worldPosition)>;

    // `button` owns the handler, so it outlives it.
    ButtonTouchHandler(engine::Node* button, HitArea hitArea);
    ~ButtonTouchHandler();
    ButtonTouchHandler(const ButtonTouchHandler&) = delete;
    ButtonTouchHandler& operator=(const ButtonTouchHandler&) = delete;

    std::string touchSound;  // effect file for AudioManager::playSE; empty plays nothing
    float touchSize = 48;    // side of a square hit area, points (truncated when used)
    bool touchEnabled = true;

    void setTouchFunc(std::function<void()> func);
    void setTouchAction(engine::Action* action) { touchAction = action; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }

private:
    bool onTouchBegan(const engine::Point& location);

    engine::Node* button;
    HitArea hitArea;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::function<void()> touchFunc;
    engine::RefPtr<engine::Action> touchAction;
};
