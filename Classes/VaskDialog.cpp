/*
 * Builds and runs a modal dialog from its stored configuration. open() adds a dimming overlay, has
 * layout() stack the rows, buttons and background, then attaches the dialog, its touch listener
 * and the opening animation. The layout steps pass along a depth that counts downward from the
 * body's top edge, while y grows upward, so rows sit at -depth. A touched button ends in
 * onButtonTouched(), which dispatches the event before any closing.
 */
#include "VaskDialog.h"

#include <cmath>
#include <string>

#include "AnimationBuilder.h"
#include "Vask.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

// Labels of title and content: left and top aligned, natural size unless given a width later.
engine::TextLabel* makeText(const std::string& text, const std::string& font, float size,
                            const engine::Color3B& color, bool breakAnywhere) {
    engine::TextStyle style;
    style.fontFile = font;
    style.size = size;
    style.hAlign = engine::HAlign::Left;
    style.vAlign = engine::VAlign::Top;
    style.color = color;
    // Lets content without spaces, such as Japanese text, wrap inside its width; the title is
    // created with this off.
    style.breakWithoutSpaces = breakAnywhere;
    return engine::TextLabel::create(text, style);
}

// Depth is negated because y points up: with w 260 and d 110, BOTTOM_RIGHT gives (130, -110) and
// CENTER gives (0, -55).
engine::Point anchorFor(VaskDialogBtnConfig::Layout layout, float w, float d) {
    switch (layout) {
        case VaskDialogBtnConfig::BOTTOM_LEFT:
            return engine::Point(-w / 2, -d);
        case VaskDialogBtnConfig::BOTTOM_CENTER:
            return engine::Point(0, -d);
        case VaskDialogBtnConfig::BOTTOM_RIGHT:
            return engine::Point(w / 2, -d);
        case VaskDialogBtnConfig::TOP_RIGHT:
            return engine::Point(w / 2, 0);
        case VaskDialogBtnConfig::TOP_LEFT:
            return engine::Point(-w / 2, 0);
        case VaskDialogBtnConfig::CENTER:
            return engine::Point(0, -d / 2);
    }
    // Reached when the configuration holds a number outside the enumerators, which the int-based
    // enum permits.
    return engine::Point(0, 0);
}

}  // namespace

VaskDialog* VaskDialog::create(const VaskDialogConfig& config) {
    auto* dialog = new VaskDialog();
    if (dialog->initWithConfig(config)) {
        dialog->autorelease();
        return dialog;
    }
    dialog->release();
    return nullptr;
}

bool VaskDialog::initWithConfig(const VaskDialogConfig& value) {
    if (!Layer::init()) return false;
    // Nothing is built yet; the configuration is kept for open() to lay out.
    config = value;
    return true;
}

VaskDialog::~VaskDialog() {
    // The listener is null for a dialog that was never opened.
    if (touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
}

void VaskDialog::open(engine::Node* parent) {
    engine::Sprite* overlay = vask::makeOverlay(engine::Color3B::black());
    overlay->setOpacity(kOverlayOpacity);
    // Added before layout() adds the background and container, so that it lies behind both.
    addChild(overlay);
    layout();
    parent->addChild(this);

    // Claims every touch that reaches it; the buttons, in front of it, are asked first.
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);

    // Title, text and buttons stay hidden for the first 0.2 seconds, while the background starts
    // its animation from scale 0. The delay applies even when there is no background.
    container->setVisible(false);
    if (background) {
        background->setScale(0);
        background->runAction(AnimationBuilder::pop(1.0f, 0.1f));
    }
    container->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::Show::create()));
}

// Fills a container whose origin is the top centre of the body. Rows come first, because the
// bottom buttons, the background height and the container's position all depend on the final
// depth. Each call adds a new container, so it must run once per dialog.
void VaskDialog::layout() {
    float innerWidth = config.getDlgWidth() - (config.getHPadding() + config.getHPadding());
    container = engine::Node::create();
    container->setAnchorPoint(engine::Point(0, 0));

    engine::TextLabel* title = nullptr;
    if (!config.getTitle().empty()) {
        title = makeText(config.getTitle(), config.getFont(), config.getTitleFontSize(),
                         config.getTitleColor(), false);
        container->addChild(title);
    }
    // An empty content has no row at all.
    engine::TextLabel* content = nullptr;
    if (!config.getContent().empty()) {
        // Each "/" in the configured content is a line break, so "Hello/World" takes two lines and
        // a slash itself cannot be displayed.
        content = makeText(vask::replace(config.getContent(), "/", "\n"), config.getFont(),
                           config.getContentFontSize(), config.getContentColor(), true);
        container->addChild(content);
    }
    engine::Sprite* eyeCatch = nullptr;
    engine::Size eyeSize = config.getEyeCatchRect().size;
    if (config.getEyeCatch()) {
        eyeCatch = vask::makeSprite(config.getEyeCatch());
        container->addChild(eyeCatch);
        engine::Size own = eyeCatch->getContentSize();
        // A configured size of zero by zero means the picture's own size, without scaling.
        if (eyeSize.width == 0 && eyeSize.height == 0) {
            eyeSize = own;
        } else if (own.width > 0 && own.height > 0) {
            // Fits the picture's longer side to the configured box: a 50 x 100 picture in a 40 x
            // 40 box is scaled by 0.4 to 20 x 40. eyeSize keeps the box size, so the row reserves
            // the full 40 x 40. An empty sprite has no size to divide by and skips this branch.
            eyeCatch->setScale(own.width < own.height ? eyeSize.height / own.height
                                                      : eyeSize.width / own.width);
        }
    }

    // Each present row adds its height plus the vertical spacing, and an absent one adds nothing.
    // With spacing 10, a title 30 high and content 60 high give 40 and then 110; the spacing after
    // the last row is part of the depth.
    float depth = layOutTitle(title, 0);
    depth = layOutContentRows(eyeCatch, eyeSize, content, depth);
    for (const VaskDialogBtnConfig& button : config.getBtns()) addButton(button, innerWidth, depth);

    // With depth 110, vertical padding 15 and bottom space 20, the background is 160 high.
    float height = depth + (config.getVPadding() + config.getVPadding()) + config.getBottomSpace();
    engine::Point centre(160, engine::Director::getInstance()->getVisibleSize().height - 240);
    // The background must be added before the container, or it would cover the text and buttons.
    addBackground(height, centre);
    // Matches the offset in addBackground(). Continuing the numbers with centre y 240, the
    // background is centred at 250 and spans 170 to 330. The container's origin lands at 315, one
    // padding below the top, and the body ends at 205, leaving padding plus bottom space beneath
    // it. Change both offsets together.
    container->setPosition(centre.x, centre.y + depth / 2 + config.getBottomSpace());
    addChild(container);
}

float VaskDialog::layOutTitle(engine::TextLabel* title, float depth) const {
    if (!title) return depth;
    title->setAnchorPoint(engine::Point(0.5f, 1));
    title->setPosition(0, -depth);
    return depth + title->getContentSize().height + config.getVSpacing();
}

// Chooses between three arrangements: the picture above centred text, the picture left of the
// text, or text alone. With neither, the depth comes back unchanged.
float VaskDialog::layOutContentRows(engine::Sprite* eyeCatch, const engine::Size& eyeSize,
                                    engine::TextLabel* text, float depth) const {
    float spacing = config.getVSpacing();
    // A dialog 300 wide with padding 20 gives 300 - 40 - 20 = 240; any fraction is dropped.
    float centredWidth = std::trunc(config.getDlgWidth() - 2 * config.getHPadding() - 20);
    if (eyeCatch && config.getUseEyeCatchRow()) {
        eyeCatch->setAnchorPoint(engine::Point(0.5f, 1));
        eyeCatch->setPosition(0, -depth);
        depth += eyeSize.height + spacing;
        if (!text) return depth;
        // The width must be set before the height is read below, since wrapping decides how tall
        // the text is.
        text->setWidth(centredWidth);
        text->setAnchorPoint(engine::Point(0.5f, 1));
        text->setPosition(0, -depth);
        return depth + text->getBoundingBox().size.height + spacing;
    }
    if (eyeCatch) {
        float w = config.getDlgWidth() - (config.getHPadding() + config.getHPadding()) - 10;
        float rowHeight = eyeSize.height;
        eyeCatch->setAnchorPoint(engine::Point(0, 1));
        eyeCatch->setPosition(-w / 2, -depth);
        if (text) {
            // With dialog width 300, padding 20 and a picture 60 wide, w is 250 and the text gets
            // 180. It starts at -125 + 60 + 10 = -55 and so ends at 125, the row's right edge.
            text->setWidth(std::trunc(w - eyeSize.width - 10));
            // The taller of the two sets the row height, so the next row clears both.
            rowHeight = vask::max(text->getBoundingBox().size.height, eyeSize.height);
            text->setAnchorPoint(engine::Point(0, 1));
            text->setPosition(eyeCatch->getPositionX() + eyeSize.width + 10, -depth);
        }
        return depth + rowHeight + spacing;
    }
    if (!text) return depth;
    text->setWidth(centredWidth);
    text->setAnchorPoint(engine::Point(0.5f, 1));
    text->setPosition(0, -depth);
    return depth + text->getBoundingBox().size.height + spacing;
}

void VaskDialog::addButton(const VaskDialogBtnConfig& button, float innerWidth, float depth) {
    engine::Node* node = nullptr;
    // The dialog is held by a plain pointer: a strong hold would make a cycle (dialog, button, function,
    // dialog). The button lives inside the dialog, so the dialog is there whenever its touch arrives.
    VaskDialog* dialog = this;
    // The button's configuration is captured by value, so its event name and close flag stay
    // available to the touch function.
    auto touched = [dialog, button] { dialog->onButtonTouched(button); };
    if (button.getImageType() == VaskDialogBtnConfig::TEXT_BUTTON) {
        VaskTextButton* textButton = VaskTextButton::create();
        textButton->setLabel(button.getLabel(), button.getLabelFont(), button.getLabelScale());
        textButton->setBGSprite(vask::makeSprite(button.getImgFrame()));
        textButton->setTouchFunc(touched);
        node = textButton;
    } else {
        VaskButton* imageButton = VaskButton::create();
        // A null frame yields an empty sprite, but the button still takes touches, because its
        // touch square does not depend on the picture.
        imageButton->setNormalSprite(vask::makeSprite(button.getImgFrame()));
        imageButton->setTouchFunc(touched);
        node = imageButton;
    }
    // The adjustment shifts the anchor: (130, -110) adjusted by (-50, 20) puts the button at (80,
    // -90).
    node->setPosition(anchorFor(button.getLayout(), innerWidth, depth) + button.getAdjustPos());
    container->addChild(node);
}

void VaskDialog::addBackground(float height, const engine::Point& centre) {
    std::string file = config.getBgImgFile();
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(file);
    // The dialog still opens without its picture; background stays null, which open() checks
    // before animating it.
    if (!texture) {
        engine::logError("game", "dialog %s: cannot load the background %s; no background shown",
                         config.getDlgName().c_str(), file.c_str());
        return;
    }
    engine::Size natural = texture->getContentSize();
    float border = config.getBorderWidth();
    // The inner rectangle is the part that stretches, while the corners keep their size: a 60 x 60
    // picture with border 12 stretches its middle 36 x 36. The border must stay below half of each
    // side, or no middle remains.
    background = engine::Scale9Sprite::create(
        file, engine::Rect(0, 0, natural.width, natural.height),
        engine::Rect(border, border, natural.width - 2 * border, natural.height - 2 * border));
    if (!background) return;
    background->setContentSize(engine::Size(config.getDlgWidth(), height));
    background->setPosition(centre.x, centre.y + config.getBottomSpace() / 2);
    addChild(background);
}

void VaskDialog::onButtonTouched(const VaskDialogBtnConfig& button) {
    // A listener of the event may drop the last other hold on the dialog; it stays for this touch.
    engine::RefPtr<VaskDialog> keep(this);
    engine::logDebug("game", "%s", button.getEventName().c_str());
    // Listeners must register the joined name: dialog "shop" with button event "buy" dispatches
    // "shop/buy".
    std::string eventName = config.getDlgName() + "/" + button.getEventName();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
    // Closing comes after the dispatch, so listeners run while the dialog has not yet been removed
    // by this touch.
    if (button.getCloseOnTouch()) removeFromParent();
}
