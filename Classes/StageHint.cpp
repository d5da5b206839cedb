/*
 * Builds a hint label that is placed, tagged and already blinking; the caller has to add it to a
 * node.
 */
#include "StageHint.h"

#include "BundleString.h"
#include "engine/actions/Actions.h"
#include "engine/render/BitmapLabel.h"
#include "engine/scene/Director.h"

engine::BitmapLabel* makeStageHint(const std::string& japanese, const std::string& english, int tag,
                                   bool startsVisible) {
    BundleString text;
    text.setStringForJP(japanese);
    text.setStringForEN(english);
    engine::BitmapLabel* label =
        engine::BitmapLabel::create(text.getString(), "RM_32_WH_BK.fnt", 0, engine::HAlign::Left);
    // Anchored at its top edge, the label hangs down from 90 points below the screen's top: at a
    // height of 480 the edge is at 390.
    label->setAnchorPoint(engine::Point(0.5f, 1.0f));
    label->setPosition(160, engine::Director::getInstance()->getVisibleSize().height - 90);
    label->setScale(0.5f);
    label->setTag(tag);
    label->setVisible(startsVisible);
    // The first action repeats the state set above, so the label keeps it for the first 0.5 s; a
    // full cycle takes 1 s.
    engine::FiniteTimeAction* first = startsVisible
                                          ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
                                          : engine::Hide::create();
    engine::FiniteTimeAction* second = startsVisible
                                           ? static_cast<engine::FiniteTimeAction*>(engine::Hide::create())
                                           : engine::Show::create();
    label->runAction(engine::RepeatForever::create(engine::Sequence::create(
        first, engine::DelayTime::create(0.5f), second, engine::DelayTime::create(0.5f))));
    return label;
}
