/*
 * Assembles the game's dialogs from shared pieces. Each builder starts from commonStyle, fills in
 * title and content, adds one or two buttons and passes the finished configuration to
 * VaskDialog::create. Most texts come from the bundle catalog by key, while event names are fixed
 * strings that listeners depend on. Later setters override the common style, so a builder's own
 * values must follow the commonStyle call.
 */
#include "DlgBuilder.h"

#include "BundleString.h"
#include "BundleStringHolder.h"
#include "Vask.h"
#include "VaskDialogBtnConfig.h"
#include "VaskDialogConfig.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace {

// A key the catalog lacks gives "", so the dialog is still built, with that text empty.
std::string localized(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

// The cached frame, or null with a log line naming it.
engine::SpriteFrame* frameNamed(const std::string& name) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Asked first so that a missing frame is logged under the dialog's own wording and callers get
    // a plain null to test.
    if (!cache->hasSpriteFrame(name)) {
        engine::logError("game", "dialog: no sprite frame %s", name.c_str());
        return nullptr;
    }
    return cache->getSpriteFrameByName(name);
}

// Everything the dialogs have in common; only name and width differ per call. A change here
// reaches every builder below.
VaskDialogConfig commonStyle(const std::string& name, float width) {
    VaskDialogConfig config;
    config.setBgImgFile("bg_cmn_dlg.png");
    config.setBorderWidth(10);
    config.setTitleFontSize(20);
    config.setContentFontSize(16);
    config.setFont("fonts/rounded-mplus-1c-black.ttf");
    config.setVPadding(10);
    config.setHPadding(10);
    config.setVSpacing(5);
    config.setBottomSpace(60);
    config.setTitleColor(engine::Color3B::white());
    config.setContentColor(engine::Color3B{230, 220, 205});
    config.setDlgWidth(width);
    config.setDlgName(name);
    return config;
}

// A picture fitted into 70 x 70 on its own row; none when the frame is missing.
void setEyeCatch(VaskDialogConfig& config, const std::string& frameName) {
    engine::SpriteFrame* frame = frameNamed(frameName);
    // Leaves all three eye-catch settings alone, so no row is reserved for a picture that isn't
    // there.
    if (!frame) return;
    config.setEyeCatch(frame);
    config.setEyeCatchRect(engine::Rect(0, 0, 70, 70));
    config.setUseEyeCatchRow(true);
}

// Where a button sits in the bottom row. The place also fixes its offset, so two buttons of one
// dialog need the two different pair values.
enum class Place { Lone, FirstOfPair, SecondOfPair };

VaskDialogBtnConfig button(const std::string& frameName, const std::string& label, Place place,
                           const std::string& event) {
    VaskDialogBtnConfig config;
    // May be null when the frame is missing; the button is still added, so its event stays
    // available.
    config.setImgFrame(frameNamed(frameName));
    config.setLabel(label);
    config.setLabelFont("RM_32_WH_BK.fnt");
    config.setLabelScale(0.5f);
    config.setEventName(event);
    config.setCloseOnTouch(true);
    config.setImageType(VaskDialogBtnConfig::TEXT_BUTTON);
    switch (place) {
        case Place::Lone:
            config.setLayout(VaskDialogBtnConfig::BOTTOM_CENTER);
            config.setAdjustPos(engine::Point(0, -24));
            break;
        case Place::FirstOfPair:
            config.setLayout(VaskDialogBtnConfig::BOTTOM_LEFT);
            // The pair is mirrored: 75 points in from the left corner here, 75 back from the right
            // corner below, both at the same height as a lone button.
            config.setAdjustPos(engine::Point(75, -24));
            break;
        case Place::SecondOfPair:
            config.setLayout(VaskDialogBtnConfig::BOTTOM_RIGHT);
            config.setAdjustPos(engine::Point(-75, -24));
            break;
    }
    return config;
}

// Shared by both new-mold dialogs, which differ only in content text and buttons. Without a type
// the dialog keeps its texts and loses just the picture.
VaskDialogConfig newMoldConfig(const std::string& name, MoldType* type, const std::string& contentKey) {
    VaskDialogConfig config = commonStyle(name, DlgBuilder::kWidth);
    config.setTitle(localized("get_new_mold_title"));
    config.setContent(localized(contentKey));
    if (type) {
        setEyeCatch(config, type->getFileName());
    } else {
        engine::logError("game", "dialog %s: no mold type given; no picture shown", name.c_str());
    }
    return config;
}

}  // namespace

VaskDialog* DlgBuilder::makeAlert(const std::string& name, const std::string& title,
                                  const std::string& content) {
    VaskDialogConfig config = commonStyle(name, kAlertWidth);
    config.setTitle(title);
    config.setContent(content);
    // The label is literal here, like the title and content the caller passes in, so an alert
    // needs nothing from the text catalog.
    config.addBtn(button("btn_yellow.png", "OK", Place::Lone, "ok"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNoMoldsAtShoot(const std::string& name) {
    VaskDialogConfig config = commonStyle(name, kAlertWidth);
    config.setTitle(localized("title_mold_zero"));
    config.setContent(localized("content_mold_zero"));
    // Both conditions must hold. The second button's label is a fixed Japanese text outside the
    // catalog, so it is tied to the "jp" language code.
    bool offerMoreGames =
        GameData::getInstance()->getFlag("flag_first_stageselect") && BundleString::languageCode() == "jp";
    if (offerMoreGames) {
        config.addBtn(button("btn_yellow.png", "OK", Place::FirstOfPair, "ok"));
        config.addBtn(button("btn_green.png", "ほかのゲーム", Place::SecondOfPair, "moregame"));
    } else {
        // Alone, the same button is centred instead of taking the left place.
        config.addBtn(button("btn_yellow.png", "OK", Place::Lone, "ok"));
    }
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNewMold(const std::string& name, MoldType* type) {
    VaskDialogConfig config = newMoldConfig(name, type, "get_new_mold_content");
    // The frame name itself comes from the text catalog, so each language can name its own
    // picture, and the label stays empty. A wrong catalog entry therefore shows up as a missing
    // sprite frame.
    config.addBtn(button(localized("share_twitter_btn"), "", Place::FirstOfPair, "ok"));
    // Only the label is translated; the event stays "cancel" in every language.
    config.addBtn(button("btn_red.png", localized("refuse"), Place::SecondOfPair, "cancel"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNewMoldFirst(const std::string& name, MoldType* type) {
    VaskDialogConfig config = newMoldConfig(name, type, "get_new_mold_content_first");
    // A single button, so unlike makeNewMold this dialog has no "cancel" event to listen for.
    config.addBtn(button("btn_yellow.png", "GET", Place::Lone, "ok"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeUnlockArea(const std::string& name, AreaData* area) {
    VaskDialogConfig config = commonStyle(name, kWidth);
    config.setTitle(localized("area_unlock_notify_title"));
    std::string areaName;
    if (area) {
        areaName = area->getAreaName()->getString();
        // The picture is found by naming rule: an area with the ID "area1" needs a frame called
        // "stageicon_area1.png".
        setEyeCatch(config, "stageicon_" + area->getID() + ".png");
    } else {
        engine::logError("game", "dialog %s: no area given; no area name or picture shown", name.c_str());
    }
    // Without an area the name is empty, so the placeholder is replaced by nothing instead of
    // appearing on screen.
    config.setContent(vask::replace(localized("area_unlock_notify_content"), "[AREA_NAME]", areaName));
    config.addBtn(button("btn_yellow.png", "OK", Place::Lone, "ok"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNoMolds(const std::string& name) {
    GameData* data = GameData::getInstance();
    VaskDialogConfig config = commonStyle(name, kWidth);
    config.setTitle(localized("nomolds_in_tree_title"));
    // Counts one minute for each mold that is neither in hand nor waiting. If the full count were
    // 30, with 5 current and 10 waiting, the text would say 15.
    int minutes = GameData::kFullMolds - data->getCurMolds() - data->getWaitMolds();
    config.setContent(
        vask::replace(localized("nomolds_in_tree_content"), "[MINITUTES]", std::to_string(minutes)));
    // The OK button keeps its left place even alone, so it does not jump when the setting goes.
    config.addBtn(button("btn_yellow.png", "OK", Place::FirstOfPair, "ok"));
    // Read once while building, so a dialog already made keeps its button even if the setting
    // changes.
    if (!data->getNotifyEnabled())
        config.addBtn(button("btn_green.png", localized("notify_setting"), Place::SecondOfPair, "setting"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNotifySetting(const std::string& name) {
    VaskDialogConfig config = commonStyle(name, kWidth);
    config.setTitle(localized("notify_setting_title"));
    config.setContent(localized("notify_setting_content"));
    // "ok" goes with the registering button, "cancel" with the refusing one.
    config.addBtn(button("btn_green.png", localized("regist"), Place::FirstOfPair, "ok"));
    config.addBtn(button("btn_yellow.png", localized("refuse"), Place::SecondOfPair, "cancel"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeReview(const std::string& name) {
    VaskDialogConfig config = commonStyle(name, kWidth);
    config.setTitle(localized("review_title"));
    config.setContent(localized("review_content"));
    config.addBtn(button("btn_green.png", localized("write_review"), Place::FirstOfPair, "ok"));
    // Putting the review off is reported as "cancel", the same event a refusal gives in the other
    // dialogs.
    config.addBtn(button("btn_yellow.png", localized("write_review_after"), Place::SecondOfPair, "cancel"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeTestDlg() {
    VaskDialogConfig config = commonStyle("test_dlg", kWidth);
    config.setTitle("テスト");
    config.setContent("カビを飛ばして/ロボットを落とそう");
    // Set by hand instead of through setEyeCatch, which would force the 70-point size and a row of
    // its own.
    if (engine::SpriteFrame* frame = frameNamed("mold.png")) {
        config.setEyeCatch(frame);
        config.setEyeCatchRect(engine::Rect(0, 0, 100, 100));
        config.setUseEyeCatchRow(false);
    }
    // Replaces the 60 from commonStyle.
    config.setBottomSpace(30);
    config.addBtn(button("btn_yellow.png", "OK", Place::Lone, "ok"));
    return VaskDialog::create(config);
}
