#pragma once
#include "VaskDialogBtnConfig.h"
#include "VaskDialogConfig.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Layer.h"

// The game's modal dialog, laid out from its configuration when it is opened. It dims what lies
// below, swallows every touch its buttons do not take, and reports a button only by dispatching the
// custom event named dlgName + "/" + the button's eventName (then closes, for closeOnTouch buttons).
class VaskDialog : public engine::Layer {
public:
    static constexpr uint8_t kOverlayOpacity = 120;

    // Not drawn until open().
    static VaskDialog* create(const VaskDialogConfig& config);
    bool initWithConfig(const VaskDialogConfig& config);
    ~VaskDialog() override;

    // Builds the dialog, adds it to `parent` (the node it must appear in front of) and starts the
    // opening animation. Once per dialog.
    void open(engine::Node* parent);
    // Builds title, content, eye-catch, buttons and background; called by open().
    void layout();

    const VaskDialogConfig& getConfig() const { return config; }
    // Null before open(); the background is also null when its picture is missing (logged).
    engine::Node* getContainer() const { return container; }
    engine::Scale9Sprite* getBackground() const { return background; }

protected:
    VaskDialog() = default;

private:
    // Steps of layout(); each returns the depth D below the body's top edge after its rows.
    float layOutTitle(engine::TextLabel* title, float depth) const;
    float layOutContentRows(engine::Sprite* eyeCatch, const engine::Size& eyeSize, engine::TextLabel* content,
                            float depth) const;
    void addButton(const VaskDialogBtnConfig& button, float innerWidth, float depth);
    void addBackground(float height, const engine::Point& centre);
    void onButtonTouched(const VaskDialogBtnConfig& button);

    VaskDialogConfig config;
    engine::Node* container = nullptr;           // a child of the dialog
    engine::Scale9Sprite* background = nullptr;  // a child of the dialog
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
