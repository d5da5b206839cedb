/*
 * Builds dialogs through DlgBuilder and checks their configuration, the events their buttons
 * raise, where the buttons stand and what happens when content is missing. The table from cases()
 * drives two of the tests, which call prepare() before each build because language, stage-select
 * flag and notification setting are shared state that decides texts and buttons. The other tests
 * build their own dialogs for details the table leaves out. Most expected texts come from the
 * string bundle, so rewording a translation does not break the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "DlgBuilder.h"
#include "MoldTypeHolder.h"
#include "RealContentTest.h"
#include "Vask.h"
#include "VaskTextButton.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace dialogstest {
namespace {

using Layout = VaskDialogBtnConfig::Layout;

// Answers in the language set at the moment of the call, so setLanguage has to come first.
std::string localized(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

// What one button must hold. The frame and the label may start with "@", which makes them keys
// into the string bundle; even a frame's file name can differ by language this way.
struct Button {
    std::string frame;
    std::string label;
    Layout layout;
    // Only the horizontal offset varies between buttons; the vertical one is -24 throughout and is
    // checked in the test itself.
    float adjustX;
    std::string event;
};

// The settings a dialog is built under, the call that builds it and what must come out.
struct Case {
    std::string what;
    engine::Language language;
    bool firstStageSelect;  // the flag "flag_first_stageselect"
    bool notifyEnabled;
    // Deferred, because the builder reads the language and the flags when it runs; prepare() has
    // to come before it.
    std::function<VaskDialog*()> build;
    float width;
    // A bundle key, or the literal title when it is a single character.
    std::string title;
    // A bundle key if it contains an underscore, otherwise literal text. Empty means that the
    // table does not check it: those contents have a placeholder filled in and are covered by
    // tests of their own.
    std::string content;
    std::vector<Button> buttons;
};

const Button kLoneOk{"btn_yellow.png", "OK", VaskDialogBtnConfig::BOTTOM_CENTER, 0, "ok"};

MoldType* grape() {
    return MoldTypeHolder::getInstance()->getTypeByKey("grape");
}

AreaData* area2() {
    return AreaHolder::getInstance()->getAreaByID("area2");
}

// Every builder, both languages and flag states, with what it must hold. Texts are looked up when a
// case runs, in that case's language.
std::vector<Case> cases() {
    std::vector<Case> all;
    // Each language adds ten cases: two each for the dialogs that depend on a flag and one for
    // each of the other six.
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        std::string lang = language == engine::Language::Japanese ? "jp" : "en";
        all.push_back({"alert " + lang,
                       language,
                       false,
                       false,
                       [] { return DlgBuilder::makeAlert("free_dlg", "T", "A/B"); },
                       300,
                       "T",
                       "A/B",
                       {kLoneOk}});
        for (bool flag : {false, true}) {
            Case c{"no molds at shoot " + lang + (flag ? " seen stage select" : ""),
                   language,
                   flag,
                   false,
                   [] { return DlgBuilder::makeNoMoldsAtShoot("mold_zero"); },
                   300,
                   "title_mold_zero",
                   "content_mold_zero",
                   {kLoneOk}};
            // The second button needs both the flag and Japanese; the other three combinations
            // keep the lone OK. With a partner, OK moves from the bottom centre to the left.
            if (flag && language == engine::Language::Japanese) {
                c.buttons = {
                    {"btn_yellow.png", "OK", VaskDialogBtnConfig::BOTTOM_LEFT, 75, "ok"},
                    {"btn_green.png", "ほかのゲーム", VaskDialogBtnConfig::BOTTOM_RIGHT, -75, "moregame"}};
            }
            all.push_back(c);
        }
        all.push_back({"new mold " + lang,
                       language,
                       false,
                       false,
                       [] { return DlgBuilder::makeNewMold("new_mold", grape()); },
                       316,
                       "get_new_mold_title",
                       "get_new_mold_content",
                       {{"@share_twitter_btn", "", VaskDialogBtnConfig::BOTTOM_LEFT, 75, "ok"},
                        {"btn_red.png", "@refuse", VaskDialogBtnConfig::BOTTOM_RIGHT, -75, "cancel"}}});
        all.push_back({"new mold first " + lang,
                       language,
                       false,
                       false,
                       [] { return DlgBuilder::makeNewMoldFirst("new_mold_first", grape()); },
                       316,
                       "get_new_mold_title",
                       "get_new_mold_content_first",
                       {{"btn_yellow.png", "GET", VaskDialogBtnConfig::BOTTOM_CENTER, 0, "ok"}}});
        all.push_back({"unlock area " + lang,
                       language,
                       false,
                       false,
                       [] { return DlgBuilder::makeUnlockArea("unlocked_area", area2()); },
                       316,
                       "area_unlock_notify_title",
                       "",
                       {kLoneOk}});
        for (bool notify : {false, true}) {
            // This OK stays on the left even when it stands alone, unlike kLoneOk.
            Case c{"no molds " + lang + (notify ? " notifications on" : ""),
                   language,
                   false,
                   notify,
                   [] { return DlgBuilder::makeNoMolds("no_molds_dlg"); },
                   316,
                   "nomolds_in_tree_title",
                   "",
                   {{"btn_yellow.png", "OK", VaskDialogBtnConfig::BOTTOM_LEFT, 75, "ok"}}};
            // The button that leads to the notification setting is offered only while
            // notifications are off.
            if (!notify)
                c.buttons.push_back(
                    {"btn_green.png", "@notify_setting", VaskDialogBtnConfig::BOTTOM_RIGHT, -75, "setting"});
            all.push_back(c);
        }
        all.push_back({"notify setting " + lang,
                       language,
                       false,
                       false,
                       [] { return DlgBuilder::makeNotifySetting("notify_setting"); },
                       316,
                       "notify_setting_title",
                       "notify_setting_content",
                       {{"btn_green.png", "@regist", VaskDialogBtnConfig::BOTTOM_LEFT, 75, "ok"},
                        {"btn_yellow.png", "@refuse", VaskDialogBtnConfig::BOTTOM_RIGHT, -75, "cancel"}}});
        all.push_back(
            {"review " + lang,
             language,
             false,
             false,
             [] { return DlgBuilder::makeReview("review_dlg"); },
             316,
             "review_title",
             "review_content",
             {{"btn_green.png", "@write_review", VaskDialogBtnConfig::BOTTOM_LEFT, 75, "ok"},
              {"btn_yellow.png", "@write_review_after", VaskDialogBtnConfig::BOTTOM_RIGHT, -75, "cancel"}}});
    }
    return all;
}

// "@key": the localized text; anything else as it is.
std::string resolve(const std::string& text) {
    // For example "@refuse" becomes the text stored under "refuse", while "OK" and an empty label
    // pass through unchanged.
    return !text.empty() && text[0] == '@' ? localized(text.substr(1)) : text;
}

class DlgBuilderTest : public RealContentTest {
protected:
    void SetUp() override {
        RealContentTest::SetUp();
        // The frames for buttons and pictures are looked up by name in the shared cache, so their
        // atlases must be there before a builder runs.
        for (const char* atlas : {"btn.plist", "friend.plist", "stageicon.plist"}) loadAtlas(atlas);
    }
    // Sets all three values for each case, including the false ones, so that nothing carries over
    // from the case before.
    void prepare(const Case& c) {
        setLanguage(c.language);
        GameData::getInstance()->setFlag("flag_first_stageselect", c.firstStageSelect);
        GameData::getInstance()->setNotifyEnabled(c.notifyEnabled);
    }
    // The dialog's buttons, in the order of its configuration.
    static std::vector<engine::Node*> buttonsOf(VaskDialog* dialog) {
        std::vector<engine::Node*> buttons;
        // The container may hold other nodes besides the buttons, so the children are filtered by
        // type. Callers use a position in this list as the index into a case's buttons, which
        // works because the children keep the order they were added in.
        for (engine::Node* child : dialog->getContainer()->getChildren())
            if (dynamic_cast<VaskTextButton*>(child)) buttons.push_back(child);
        return buttons;
    }
};

TEST_F(DlgBuilderTest, EveryBuilderHasItsTextsStyleAndButtons) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        prepare(c);
        // The dialog is not opened in this test, so no scene holds it; the reference keeps it
        // alive for the checks.
        engine::RefPtr<VaskDialog> dialog(c.build());
        ASSERT_NE(dialog, nullptr);
        VaskDialogConfig config = dialog->getConfig();
        EXPECT_EQ(config.getDlgWidth(), c.width);
        EXPECT_EQ(config.getBgImgFile(), "bg_cmn_dlg.png");
        EXPECT_EQ(config.getBorderWidth(), 10);
        EXPECT_EQ(config.getFont(), "fonts/rounded-mplus-1c-black.ttf");
        EXPECT_EQ(config.getTitleFontSize(), 20);
        EXPECT_EQ(config.getContentFontSize(), 16);
        EXPECT_EQ(config.getBottomSpace(), 60);
        EXPECT_EQ(config.getVSpacing(), 5);
        EXPECT_EQ(config.getContentColor(), (engine::Color3B{230, 220, 205}));
        // "T" is compared as it stands, while "review_title" is looked up in the case's language.
        std::string title = c.title.size() > 1 ? localized(c.title) : c.title;
        EXPECT_EQ(config.getTitle(), title);
        if (!c.content.empty()) {
            // "A/B" has no underscore and stays literal; "content_mold_zero" is looked up.
            std::string content = c.content.find('_') != std::string::npos ? localized(c.content) : c.content;
            EXPECT_EQ(config.getContent(), content);
        }
        std::vector<VaskDialogBtnConfig> buttons = config.getBtns();
        // The counts must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(c.buttons[i].event);
            std::string frame = resolve(c.buttons[i].frame);
            EXPECT_EQ(buttons[i].getImgFrame(),
                      engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
                << frame;
            // Two failed lookups would both be null and compare equal above, so the frame is also
            // checked for being there.
            EXPECT_NE(buttons[i].getImgFrame(), nullptr) << frame;
            EXPECT_EQ(buttons[i].getLabel(), resolve(c.buttons[i].label));
            EXPECT_EQ(buttons[i].getLabelFont(), "RM_32_WH_BK.fnt");
            EXPECT_EQ(buttons[i].getLabelScale(), 0.5f);
            EXPECT_TRUE(buttons[i].getCloseOnTouch());
            EXPECT_EQ(buttons[i].getImageType(), VaskDialogBtnConfig::TEXT_BUTTON);
            EXPECT_EQ(buttons[i].getLayout(), c.buttons[i].layout);
            EXPECT_EQ(buttons[i].getAdjustPos(), engine::Point(c.buttons[i].adjustX, -24));
            EXPECT_EQ(buttons[i].getEventName(), c.buttons[i].event);
        }
    }
}

TEST_F(DlgBuilderTest, EveryButtonRaisesExactlyItsEventAndClosesTheDialog) {
    for (const Case& c : cases()) {
        // A tap closes the dialog, so each button gets a freshly built one.
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(c.what + " / " + c.buttons[i].event);
            prepare(c);
            VaskDialog* dialog = c.build();
            // Closing takes the dialog out of the scene, which may have held the last other
            // reference; without this one the getParent() check below could read freed memory.
            engine::RefPtr<VaskDialog> hold(dialog);
            std::string name = dialog->getConfig().getDlgName();
            std::vector<std::string> names;
            // Listening for all four names, not just the expected one, also catches a button that
            // raises the wrong event or a second one. The names have the form "review_dlg/ok".
            for (const char* event : {"ok", "cancel", "moregame", "setting"})
                names.push_back(name + "/" + event);
            countEvents(names);
            // The record of events keeps growing through the test, so the tap is judged by what it
            // adds.
            size_t before = eventOrder().size();
            dialog->open(scene());
            harness().step(30);  // the opening animation
            engine::Node* button = buttonsOf(dialog).at(i);
            // A node's position is given in its parent's space, so the parent converts it to the
            // world point to tap.
            harness().tap(button->getParent()->convertToWorldSpace(button->getPosition()));
            ASSERT_EQ(eventOrder().size(), before + 1);
            EXPECT_EQ(eventOrder().back(), name + "/" + c.buttons[i].event);
            EXPECT_EQ(dialog->getParent(), nullptr);
        }
    }
}

TEST_F(DlgBuilderTest, PairedButtonsStandAt73PointsEitherSideAndALoneNoMoldsOkLeftOfCentre) {
    // With notifications on, this dialog has OK as its only button.
    GameData::getInstance()->setNotifyEnabled(true);
    engine::RefPtr<VaskDialog> noMolds(DlgBuilder::makeNoMolds("no_molds_dlg"));
    noMolds->open(scene());
    std::vector<engine::Node*> buttons = buttonsOf(noMolds.get());
    ASSERT_EQ(buttons.size(), 1u);
    // Positions count from the middle of the dialog, so a negative x lies left of centre.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), -73);

    engine::RefPtr<VaskDialog> review(DlgBuilder::makeReview("review_dlg"));
    review->open(scene());
    buttons = buttonsOf(review.get());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), -73);
    EXPECT_FLOAT_EQ(buttons[1]->getPositionX(), 73);
    // A pair must also share one height, whatever the labels say.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), buttons[1]->getPositionY());
}

TEST_F(DlgBuilderTest, NoMoldsWritesTheMinutesUntilTheTreeIsFull) {
    GameData* data = GameData::getInstance();
    // Moving all but 30 of the waiting molds comes first, because it raises the current count; the
    // next call then takes that count down to 12. The asserts confirm both numbers before the
    // minutes are checked.
    data->moveMoldToCur(data->getWaitMolds() - 30);
    data->decMolds(data->getCurMolds() - 12);
    ASSERT_EQ(data->getCurMolds(), 12);
    ASSERT_EQ(data->getWaitMolds(), 30);
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        setLanguage(language);
        engine::RefPtr<VaskDialog> dialog(DlgBuilder::makeNoMolds("no_molds_dlg"));
        std::string content = dialog->getConfig().getContent();
        EXPECT_EQ(content, vask::replace(localized("nomolds_in_tree_content"), "[MINITUTES]", "8"));
        // The expected text above goes through the same replace function as a helper, so this
        // separate search catches a placeholder left standing on both sides.
        EXPECT_EQ(content.find("[MINITUTES]"), std::string::npos);
    }
}

TEST_F(DlgBuilderTest, UnlockAreaNamesTheAreaAndShowsItsIcon) {
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        setLanguage(language);
        engine::RefPtr<VaskDialog> dialog(DlgBuilder::makeUnlockArea("unlocked_area", area2()));
        std::string content = dialog->getConfig().getContent();
        EXPECT_EQ(content.find("[AREA_NAME]"), std::string::npos);
        // The name is read after setLanguage, so it is the one for the language being tested.
        EXPECT_NE(content.find(area2()->getAreaName()->getString()), std::string::npos) << content;
        EXPECT_EQ(dialog->getConfig().getEyeCatch(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("stageicon_area2.png"));
        EXPECT_TRUE(dialog->getConfig().getUseEyeCatchRow());
        // The area's icon gets a row of its own and a 70 by 70 box.
        EXPECT_EQ(dialog->getConfig().getEyeCatchRect().size, engine::Size(70, 70));
    }
}

TEST_F(DlgBuilderTest, NewMoldShowsTheMoldsPicture) {
    engine::RefPtr<VaskDialog> dialog(DlgBuilder::makeNewMold("new_mold", grape()));
    EXPECT_EQ(dialog->getConfig().getEyeCatch(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(grape()->getFileName()));
}

// Missing content is logged and the dialog is built all the same.
TEST_F(DlgBuilderTest, NullCatalogObjectsAndMissingFramesGiveADialogWithoutTheEyeCatch) {
    // A builder called without its catalog object, and a piece of the log line it must leave.
    struct Missing {
        const char* what;
        std::function<VaskDialog*()> build;
        const char* logged;
    };
    for (const Missing& m : {
             Missing{"no mold type", [] { return DlgBuilder::makeNewMold("new_mold", nullptr); },
                     "no mold type"},
             Missing{"no mold type, first",
                     [] { return DlgBuilder::makeNewMoldFirst("new_mold_first", nullptr); }, "no mold type"},
             Missing{"no area", [] { return DlgBuilder::makeUnlockArea("unlocked_area", nullptr); },
                     "no area"},
         }) {
        SCOPED_TRACE(m.what);
        // An empty log lets the count below cover this one builder alone.
        harness().log().clear();
        engine::RefPtr<VaskDialog> dialog(m.build());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getConfig().getEyeCatch(), nullptr);
        EXPECT_EQ(gameLogged(m.logged), 1u);
        // Opening the dialog and running its animation shows that layout copes with the absent
        // picture, not just the builder.
        dialog->open(scene());
        harness().step(30);
    }
    engine::RefPtr<VaskDialog> unlock(DlgBuilder::makeUnlockArea("unlocked_area", nullptr));
    // Even without an area to name, the player must not see the raw placeholder.
    EXPECT_EQ(unlock->getConfig().getContent().find("[AREA_NAME]"), std::string::npos);

    // Emptying the cache takes away the icon and the button frame together. The area itself is
    // valid this time, so the two log lines must name the missing frames, once each.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    harness().log().clear();
    engine::RefPtr<VaskDialog> bare(DlgBuilder::makeUnlockArea("unlocked_area", area2()));
    EXPECT_EQ(bare->getConfig().getEyeCatch(), nullptr);
    EXPECT_EQ(gameLogged("stageicon_area2.png"), 1u);
    EXPECT_EQ(gameLogged("btn_yellow.png"), 1u);
    bare->open(scene());
    harness().step(30);
}

TEST_F(DlgBuilderTest, TheTestDialogShowsTheMoldBesideTheContent) {
    engine::RefPtr<VaskDialog> dialog(DlgBuilder::makeTestDlg());
    VaskDialogConfig config = dialog->getConfig();
    EXPECT_EQ(config.getDlgName(), "test_dlg");
    EXPECT_EQ(config.getDlgWidth(), 316);
    EXPECT_EQ(config.getBottomSpace(), 30);
    // With no row of its own, the picture shares the space of the content, here in a 100 by 100
    // box.
    EXPECT_FALSE(config.getUseEyeCatchRow());
    EXPECT_EQ(config.getEyeCatchRect().size, engine::Size(100, 100));
    EXPECT_NE(config.getEyeCatch(), nullptr);
    ASSERT_EQ(config.getBtns().size(), 1u);
    EXPECT_EQ(config.getBtns()[0].getEventName(), "ok");
}

}  // namespace
}  // namespace dialogstest
