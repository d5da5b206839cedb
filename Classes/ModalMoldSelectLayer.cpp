/*
 * Lets the player pick a mold type from a row of icons in a modal layer. open builds the overlay,
 * panel, icons and OK button, and marks the type GameData holds. Each icon carries its type as
 * user data and its index as tag, which is how selectMold and onTouchBegin get from a node to a
 * type. Touches change only selectedType; GameData is written when onOK runs, which also closes
 * the layer.
 */
#include "ModalMoldSelectLayer.h"

#include <vector>

#include "BundleStringHolder.h"
#include "Vask.h"
#include "VaskTextButton.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {
constexpr const char* kPanelImage = "bg_cmn_dlg.png";
// The border left unstretched on each side when the panel image is resized.
constexpr float kPanelInset = 10;
// Measured from iconNode, which sits at height - 150. The icons are thus centred at height - 200,
// the middle of a panel reaching from height - 150 down to height - 250.
constexpr float kIconY = -50;
// Lets selectMold stop the bouncing mark without touching other actions on the icon.
constexpr int kMarkActionTag = 1;
}  // namespace

ModalMoldSelectLayer* ModalMoldSelectLayer::create() {
    auto* layer = new ModalMoldSelectLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

float ModalMoldSelectLayer::iconSpacing(int types) {
    // The division is done in integers before the cast: 3 types give 320 / 5 = 64, and 5 types
    // give 320 / 7 = 45, not 45.7.
    return static_cast<float>(320 / (types + 2));
}

void ModalMoldSelectLayer::open(engine::Node* parent) {
    float height = engine::Director::getInstance()->getVisibleSize().height;
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegin(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);

    engine::Sprite* overlay = vask::makeOverlay(engine::Color3B::black());
    overlay->setOpacity(200);
    addChild(overlay);
    addPanel(height);
    addIcons(height);
    // Must follow addIcons, because selectMold walks iconNode, which is null until then.
    selectMold(GameData::getInstance()->getMoldType());
    addOkButton(height);
    parent->addChild(this);
}

void ModalMoldSelectLayer::addPanel(float height) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(kPanelImage);
    if (!texture) {
        engine::logError("game", "mold selection: cannot load %s; no panel shown", kPanelImage);
    } else {
        engine::Size natural = texture->getContentSize();
        engine::Scale9Sprite* panel = engine::Scale9Sprite::create(
            kPanelImage, engine::Rect(0, 0, natural.width, natural.height),
            engine::Rect(kPanelInset, kPanelInset, natural.width - 2 * kPanelInset,
                         natural.height - 2 * kPanelInset));
        if (panel) {
            panel->setContentSize(engine::Size(310, 100));
            panel->setAnchorPoint(engine::Point(0, 1));
            panel->setPosition(10, height - 150);
            addChild(panel);
        }
    }
    engine::BitmapLabel* title = engine::BitmapLabel::create(
        BundleStringHolder::getInstance()->getString("select_mold"), "RM_32_WH_BK.fnt");
    title->setScale(0.7f);
    title->setPosition(160, height - 120);
    addChild(title);
}

void ModalMoldSelectLayer::addIcons(float height) {
    std::vector<MoldType*> types = GameData::getInstance()->getAllMoldType();
    float spacing = iconSpacing(static_cast<int>(types.size()));
    iconNode = engine::Node::create();
    iconNode->setAnchorPoint(engine::Point(0, 1));
    for (size_t i = 0; i < types.size(); ++i) {
        engine::Sprite* icon = vask::makeSprite(types[i]->getFileName());
        // The extra half step centres the row on a 320 point width: 3 types at spacing 64 stand at
        // 96, 160 and 224.
        icon->setPosition(spacing * (i + 1) + spacing * 0.5f, kIconY);
        icon->setTag(static_cast<int>(i));
        icon->setUserData(types[i]);
        iconNode->addChild(icon);
    }
    iconNode->setPosition(0, height - 150);
    addChild(iconNode);
}

void ModalMoldSelectLayer::addOkButton(float height) {
    VaskTextButton* ok = VaskTextButton::create();
    ok->setBGSprite(vask::makeSprite("btn_yellow.png"));
    ok->setLabel("OK", "RM_32_WH_BK.fnt", 0.8f);
    ok->setPosition(160, height - 300);
    ok->setTouchFunc([this] { onOK(); });
    addChild(ok);
}

// Restyles the whole row on every call, so the earlier choice loses its mark without being
// remembered separately. A type that no icon carries leaves the row unmarked but is still stored
// as the selection. iconNode must exist.
void ModalMoldSelectLayer::selectMold(MoldType* type) {
    // By tag, so the walk keeps the row's order whatever the z-orders.
    for (int i = 0; i < static_cast<int>(iconNode->getChildrenCount()); ++i) {
        engine::Node* icon = iconNode->getChildByTag(i);
        if (!icon) continue;
        icon->stopActionByTag(kMarkActionTag);
        if (icon->getUserData() == type) {
            icon->setScale(2.0f);
            icon->setColor(engine::Color3B::white());
            // Raised above its neighbours, since at double size it can overlap them.
            iconNode->reorderChild(icon, 1);
            engine::Action* mark = engine::RepeatForever::create(engine::Sequence::create(
                engine::JumpBy::create(0.3f, engine::Point(0, 0), 20, 1),
                engine::JumpBy::create(0.2f, engine::Point(0, 0), 10, 1), engine::DelayTime::create(0.3f)));
            mark->setTag(kMarkActionTag);
            icon->runAction(mark);
        } else {
            icon->setScale(1.0f);
            icon->setColor(engine::Color3B(200, 200, 200));
            iconNode->reorderChild(icon, 0);
        }
        // An icon whose jump was stopped halfway would otherwise stay above the row.
        icon->setPositionY(kIconY);
    }
    selectedType = type;
}

bool ModalMoldSelectLayer::onTouchBegin(engine::Touch* touch, engine::Event*) {
    // Icon positions are relative to iconNode, so the touch has to be converted into the same
    // space before comparing.
    engine::Point p = iconNode->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < static_cast<int>(iconNode->getChildrenCount()); ++i) {
        engine::Node* icon = iconNode->getChildByTag(i);
        // Skipping the selected icon keeps its animation from restarting. It also lets a neighbour
        // win where hit areas overlap, which happens from 5 types on, as the spacing of 45 is then
        // below kIconHitSize.
        if (!icon || icon->getUserData() == selectedType) continue;
        if (vask::getSquareFrompPt(icon->getPosition(), kIconHitSize).containsPoint(p)) {
            selectMold(static_cast<MoldType*>(icon->getUserData()));
            break;
        }
    }
    // Claims the touch even when it hit no icon; with swallowing on, it does not go on to
    // listeners behind the panel.
    return true;
}

void ModalMoldSelectLayer::onOK() {
    // Called from the OK button's own touch: the layer (and with it the button) must outlive this call.
    retain();
    autorelease();
    GameData* data = GameData::getInstance();
    // Read before the store below, which replaces the value the change is judged against.
    MoldType* old = data->getMoldType();
    data->setMoldType(selectedType);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    removeFromParent();
    // Sent after the store and the removal, so listeners already find the new type in GameData.
    // Confirming the same type, or none, sends nothing.
    if (selectedType && selectedType != old)
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kTypeChangeEvent);
}
