#pragma once
#include "MoldType.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The title's modal panel for choosing the mold type to fire: one icon per collected type in a row,
// the type in use marked, OK to confirm. Confirming stores the choice and, when it changed, raises
// "mold_type_change".
class ModalMoldSelectLayer : public engine::Layer {
public:
    static constexpr const char* kTypeChangeEvent = "mold_type_change";
    // Side of an icon's square hit area, points.
    static constexpr int kIconHitSize = 48;

    static ModalMoldSelectLayer* create();

    virtual engine::Node* getFllower() const { return fllower.get(); }
    virtual void setFllower(engine::Node* node) { fllower = node; }

    // Builds the panel and adds the layer to `parent`. Once per layer.
    void open(engine::Node* parent);
    void selectMold(MoldType* type);
    bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onOK();

    // The distance between icons for a row of `types` icons: 320 / (types + 2), in whole points.
    static float iconSpacing(int types);
    engine::Node* getIconNode() const { return iconNode; }
    MoldType* getSelectedType() const { return selectedType; }

protected:
    ModalMoldSelectLayer() = default;

private:
    void addPanel(float visibleHeight);
    void addIcons(float visibleHeight);
    void addOkButton(float visibleHeight);

    engine::RefPtr<engine::Node> fllower;  // kept for the owner; the layer does not use it
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Node* iconNode = nullptr;  // a child of the layer
    MoldType* selectedType = nullptr;  // a catalog entry, alive for the process
};
