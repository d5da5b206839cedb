#include "DlgBuilder.h"

#include "BundleStringHolder.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

VaskDialogBtnConfig button(const std::string& frame, const std::string& label, const std::string& event) {
    VaskDialogBtnConfig config;
    config.setImgFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    config.setLabel(label);
    config.setLabelFont("RM_32_WH_BK.fnt");
    config.setLabelScale(0.5f);
    config.setCloseOnTouch(true);
    config.setLayout(VaskDialogBtnConfig::BOTTOM_CENTER);
    config.setAdjustPos(engine::Point(0, -24));
    config.setEventName(event);
    return config;
}

VaskDialogConfig common(const std::string& name, const std::string& title, const std::string& content) {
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
    config.setContentColor(engine::Color3B(230, 220, 205));
    config.setDlgWidth(316);
    config.setDlgName(name);
    config.setTitle(title);
    config.setContent(content);
    return config;
}

std::string text(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

}  // namespace

VaskDialog* DlgBuilder::makeAlert(const std::string& name, const std::string& title,
                                  const std::string& content) {
    VaskDialogConfig config = common(name, title, content);
    config.setDlgWidth(300);
    config.addBtn(button("btn_yellow.png", "OK", "ok"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeUnlockArea(const std::string& name, AreaData* area) {
    VaskDialogConfig config =
        common(name, text("area_unlock_notify_title"), area->getAreaName()->getString());
    config.addBtn(button("btn_yellow.png", "OK", "ok"));
    return VaskDialog::create(config);
}

VaskDialog* DlgBuilder::makeReview(const std::string& name) {
    VaskDialogConfig config = common(name, text("review_title"), text("review_content"));
    VaskDialogBtnConfig ok = button("btn_green.png", text("write_review"), "ok");
    ok.setLayout(VaskDialogBtnConfig::BOTTOM_LEFT);
    ok.setAdjustPos(engine::Point(75, -24));
    config.addBtn(ok);
    VaskDialogBtnConfig later = button("btn_yellow.png", text("write_review_after"), "cancel");
    later.setLayout(VaskDialogBtnConfig::BOTTOM_RIGHT);
    later.setAdjustPos(engine::Point(-75, -24));
    config.addBtn(later);
    return VaskDialog::create(config);
}
