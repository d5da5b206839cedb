#include "DlgBuilder.h"

#include "BundleStringHolder.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace {

std::string text(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

VaskDialogConfig commonConfig(const std::string& name, const std::string& title, const std::string& content) {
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
    config.setTitleColor(engine::Color3B(255, 255, 255));
    config.setContentColor(engine::Color3B(230, 220, 205));
    config.setDlgWidth(316);
    config.setTitle(title);
    config.setContent(content);
    config.setDlgName(name);
    return config;
}

void addButton(VaskDialogConfig& config, const std::string& frame, const std::string& label,
               const std::string& eventName) {
    VaskDialogBtnConfig button;
    button.setImgFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    button.setLabel(label);
    button.setLabelFont("RM_32_WH_BK.fnt");
    button.setLabelScale(0.5f);
    button.setEventName(eventName);
    button.setCloseOnTouch(true);
    button.setLayout(VaskDialogBtnConfig::BOTTOM_CENTER);
    button.setAdjustPos(engine::Point(0, -24));
    config.addBtn(button);
}

}  // namespace

VaskDialog* DlgBuilder::makeAlert(const std::string& name, const std::string& title,
                                  const std::string& content) {
    VaskDialogConfig config = commonConfig(name, title, content);
    addButton(config, "btn_yellow.png", "OK", "ok");
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNewMold(const std::string& name, MoldType*) {
    VaskDialogConfig config = commonConfig(name, text("get_new_mold_title"), text("get_new_mold_content"));
    addButton(config, text("share_twitter_btn"), "", "ok");
    addButton(config, "btn_red.png", text("refuse"), "cancel");
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNewMoldFirst(const std::string& name, MoldType*) {
    VaskDialogConfig config =
        commonConfig(name, text("get_new_mold_title"), text("get_new_mold_content_first"));
    addButton(config, "btn_yellow.png", "GET", "ok");
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNoMolds(const std::string& name) {
    VaskDialogConfig config =
        commonConfig(name, text("nomolds_in_tree_title"), text("nomolds_in_tree_content"));
    addButton(config, "btn_yellow.png", "OK", "ok");
    if (!GameData::getInstance()->getNotifyEnabled())
        addButton(config, "btn_green.png", text("notify_setting"), "setting");
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeNotifySetting(const std::string& name) {
    VaskDialogConfig config =
        commonConfig(name, text("notify_setting_title"), text("notify_setting_content"));
    addButton(config, "btn_green.png", text("regist"), "ok");
    addButton(config, "btn_yellow.png", text("refuse"), "cancel");
    return VaskDialog::create(config);
}
