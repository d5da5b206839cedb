/*
 * Opens configured dialogs on an empty running scene and checks their layout, button events and
 * lifetime. Each test starts from a common config with a title, two lines of content and two
 * buttons, and changes what it is about. Most hand it to openDialog, which lets the opening
 * animation finish before anything is measured. Layout is read from the children of the dialog's
 * container, where y falls from 0 at the top of the body. Events come through the director's
 * dispatcher as dialog name, slash, event name, and a counter beneath the dialog tells whether a
 * touch got through.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "BlocksTest.h"
#include "PictureCompare.h"
#include "VaskButton.h"
#include "VaskDialog.h"
#include "VaskDialogBtnConfig.h"
#include "VaskDialogConfig.h"
#include "VaskTextButton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"

namespace blockstest {
namespace {

namespace fs = std::filesystem;

// A TrueType font every Debian machine has (fonts-dejavu-core), so the pictures do not follow the
// game's own font.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kCentreY = 568 - 240;  // the dialog's centre on a 568-point-high screen

// Looks in the sprite-frame cache, so the atlas must have been loaded before a config is built.
engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Makes a text button whose `event` is the part after the slash: "ok" in the dialog "review_dlg"
// is raised as "review_dlg/ok". `adjust` is added to the place the layout gives.
VaskDialogBtnConfig button(const std::string& picture, const std::string& event,
                           VaskDialogBtnConfig::Layout layout, engine::Point adjust, bool close = true) {
    VaskDialogBtnConfig config;
    config.setImgFrame(frame(picture));
    config.setLabel(event == "ok" ? "AB" : "C");
    config.setLabelFont("tiny.fnt");
    config.setLabelScale(1);
    config.setEventName(event);
    config.setCloseOnTouch(close);
    config.setLayout(layout);
    config.setImageType(VaskDialogBtnConfig::TEXT_BUTTON);
    config.setAdjustPos(adjust);
    return config;
}

// The common style of the game's dialogs, with a pair of buttons.
VaskDialogConfig commonConfig() {
    VaskDialogConfig config;
    config.setBgImgFile("dlg_bg.png");
    config.setBorderWidth(10);
    config.setTitleFontSize(20);
    config.setContentFontSize(16);
    config.setFont(kFont);
    config.setVPadding(10);
    config.setHPadding(10);
    config.setVSpacing(5);
    config.setBottomSpace(60);
    config.setDlgWidth(316);
    config.setTitleColor(engine::Color3B::white());
    config.setContentColor(engine::Color3B{230, 220, 205});
    config.setDlgName("review_dlg");
    config.setTitle("Review");
    config.setContent("Tell us/what you think");
    config.addBtn(button("btn_green.png", "ok", VaskDialogBtnConfig::BOTTOM_LEFT, {75, -24}));
    config.addBtn(button("btn_yellow.png", "cancel", VaskDialogBtnConfig::BOTTOM_RIGHT, {-75, -24}));
    return config;
}

// Keeps the running scene, the counter of touches that got past the dialog, and the names of the
// events raised, in their order.
class DialogTest : public BlocksTest {
protected:
    void SetUp() override {
        BlocksTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // `scene` and `beneath` still null.
        ASSERT_TRUE(fs::exists(kFont)) << kFont << " is missing: scripts/setup installs fonts-dejavu-core";
        loadBlocksAtlas();
        scene = runEmptyScene();
        beneath = countTouchesBeneath();
    }

    VaskDialog* openDialog(const VaskDialogConfig& config) {
        VaskDialog* dialog = VaskDialog::create(config);
        dialog->open(scene);
        // The body is visible after 13 frames, as the opening test below shows, so 15 leave a
        // little room. The frames also let the release pool drop its hold: from here on the scene
        // alone keeps the dialog, and the returned pointer is good only while it stays there.
        harness().step(15);  // the opening animation is over
        return dialog;
    }
    // The labels and sprites of the body, in the order they were added.
    template <typename T>
    static std::vector<T*> bodyParts(VaskDialog* dialog) {
        // Only direct children of the container are looked at, so the label and picture inside a
        // button are not counted. The title comes before the content; without a title the content
        // is the first label.
        std::vector<T*> parts;
        for (engine::Node* node : dialog->getContainer()->getChildren()) {
            if (auto* part = dynamic_cast<T*>(node)) parts.push_back(part);
        }
        return parts;
    }
    static std::vector<engine::Node*> buttons(VaskDialog* dialog) {
        // The tests match this list with the configs by index, so it keeps the order in which the
        // buttons were added.
        std::vector<engine::Node*> found;
        for (engine::Node* node : dialog->getContainer()->getChildren()) {
            if (dynamic_cast<VaskTextButton*>(node) || dynamic_cast<VaskButton*>(node)) found.push_back(node);
        }
        return found;
    }
    static engine::Point worldOf(engine::Node* node) {
        // A node's position is given in its parent's space, so the parent does the conversion; the
        // node must still be attached.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    std::vector<std::string> listen(const std::vector<std::string>& names) {
        // The listeners share one list, so it shows both the order of the events and how often
        // each was raised.
        for (const std::string& name : names) {
            engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom*) { events.push_back(name); });
        }
        return names;
    }

    engine::Scene* scene = nullptr;
    int* beneath = nullptr;
    std::vector<std::string> events;
};

TEST_F(DialogTest, PairOfButtonsStandsAtSeventyThreeEitherSideOnOneRow) {
    VaskDialog* dialog = openDialog(commonConfig());
    std::vector<engine::Node*> pair = buttons(dialog);
    ASSERT_EQ(pair.size(), 2u);
    // The body is 316 - 2 x 10 = 296 wide, which puts the bottom corners at -148 and 148. The
    // adjustments of 75 and -75 bring the buttons to -73 and 73.
    EXPECT_FLOAT_EQ(pair[0]->getPositionX(), -73);
    EXPECT_FLOAT_EQ(pair[1]->getPositionX(), 73);
    EXPECT_FLOAT_EQ(pair[0]->getPositionY(), pair[1]->getPositionY());
}

TEST_F(DialogTest, DepthOfTheRowsSetsTheBackgroundAndTheButtonRow) {
    VaskDialog* dialog = openDialog(commonConfig());
    std::vector<engine::TextLabel*> labels = bodyParts<engine::TextLabel>(dialog);
    ASSERT_EQ(labels.size(), 2u);
    engine::TextLabel* title = labels[0];
    engine::TextLabel* content = labels[1];
    float titleRow = title->getContentSize().height + 5;
    // Each row adds its height and the spacing of 5, the last one too. The heights depend on the
    // font, so they are measured from the labels and not written as numbers.
    float depth = titleRow + content->getBoundingBox().size.height + 5;

    EXPECT_EQ(title->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(content->getPosition(), engine::Point(0, -titleRow));
    EXPECT_EQ(content->getAnchorPoint(), engine::Point(0.5f, 1));
    EXPECT_FLOAT_EQ(content->getStyle().width, 276);  // 316 - 2 x 10 - 20
    EXPECT_EQ(content->getLineCount(), 2) << "the slash is a line break";
    EXPECT_EQ(content->getString(), "Tell us\nwhat you think");
    EXPECT_TRUE(content->getStyle().breakWithoutSpaces);
    EXPECT_FALSE(title->getStyle().breakWithoutSpaces);
    for (engine::TextLabel* label : labels) {
        EXPECT_EQ(label->getStyle().hAlign, engine::HAlign::Left);
        EXPECT_EQ(label->getStyle().vAlign, engine::VAlign::Top);
    }
    EXPECT_EQ(title->getStyle().color, engine::Color3B::white());
    EXPECT_EQ(content->getStyle().color, (engine::Color3B{230, 220, 205}));
    // The bottom layouts start at the depth of the rows, and the adjustment of -24 moves the
    // button further down into the bottom space.
    EXPECT_FLOAT_EQ(buttons(dialog)[0]->getPositionY(), -depth - 24);

    engine::Scale9Sprite* background = dialog->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getContentSize().width, 316);
    EXPECT_FLOAT_EQ(background->getContentSize().height, depth + 20 + 60);
    // With depth D the background is D + 80 high and centred at 328 + 30, so its top edge is at
    // 328 + D / 2 + 70. The container starts 10 points below that edge. Under the last row 70
    // points remain, 60 of them the bottom space.
    EXPECT_EQ(background->getPosition(), engine::Point(160, kCentreY + 30));
    EXPECT_EQ(dialog->getContainer()->getPosition(), engine::Point(160, kCentreY + depth / 2 + 60));
    EXPECT_FLOAT_EQ(background->getScale(), 1);
    EXPECT_TRUE(dialog->getContainer()->isVisible());
}

// Layout and type are plain integers so that the table can also hold values outside the enums,
// such as layout 9 and type 7.
struct ButtonCase {
    int layout;
    int imageType;
    float x;           // W = 296
    float depthShare;  // y = -depthShare x D
    bool textButton;
};

TEST_F(DialogTest, EachLayoutHasItsAnchorAndEachTypeItsKindOfButton) {
    const ButtonCase cases[] = {
        {VaskDialogBtnConfig::BOTTOM_LEFT, VaskDialogBtnConfig::TEXT_BUTTON, -148, 1, true},
        {VaskDialogBtnConfig::BOTTOM_CENTER, VaskDialogBtnConfig::IMAGE_BUTTON, 0, 1, false},
        {VaskDialogBtnConfig::BOTTOM_RIGHT, VaskDialogBtnConfig::TEXT_BUTTON, 148, 1, true},
        {VaskDialogBtnConfig::TOP_RIGHT, VaskDialogBtnConfig::IMAGE_BUTTON, 148, 0, false},
        {VaskDialogBtnConfig::TOP_LEFT, VaskDialogBtnConfig::TEXT_BUTTON, -148, 0, true},
        {VaskDialogBtnConfig::CENTER, 7, 0, 0.5f, false},   // any type but text is a picture
        {9, VaskDialogBtnConfig::TEXT_BUTTON, 0, 0, true},  // an unknown layout: the origin
    };
    VaskDialogConfig config = commonConfig();
    std::vector<VaskDialogBtnConfig> configs;
    for (const ButtonCase& c : cases) {
        // With no adjustment the position is the bare anchor of the layout, which is what the
        // table lists.
        VaskDialogBtnConfig b =
            button("btn_green.png", "ok", static_cast<VaskDialogBtnConfig::Layout>(c.layout), {0, 0});
        b.setImageType(static_cast<VaskDialogBtnConfig::ImageType>(c.imageType));
        configs.push_back(b);
    }
    config.setBtns(configs);
    VaskDialog* dialog = openDialog(config);
    std::vector<engine::TextLabel*> labels = bodyParts<engine::TextLabel>(dialog);
    ASSERT_EQ(labels.size(), 2u);
    float depth = labels[0]->getContentSize().height + 5 + labels[1]->getBoundingBox().size.height + 5;
    std::vector<engine::Node*> made = buttons(dialog);
    // The new list has replaced the two common buttons. The loop pairs buttons and cases by index,
    // so the counts must agree first.
    ASSERT_EQ(made.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("layout " + std::to_string(cases[i].layout));
        EXPECT_FLOAT_EQ(made[i]->getPositionX(), cases[i].x);
        EXPECT_FLOAT_EQ(made[i]->getPositionY(), -cases[i].depthShare * depth);
        EXPECT_EQ(dynamic_cast<VaskTextButton*>(made[i]) != nullptr, cases[i].textButton);
    }
}

TEST_F(DialogTest, WithoutTitleTheFirstRowStartsAtTheTop) {
    VaskDialogConfig config = commonConfig();
    config.setTitle("");
    VaskDialog* dialog = openDialog(config);
    std::vector<engine::TextLabel*> labels = bodyParts<engine::TextLabel>(dialog);
    ASSERT_EQ(labels.size(), 1u);
    // A missing title leaves no gap either: neither its height nor its spacing of 5 moves the
    // content down.
    EXPECT_EQ(labels[0]->getPosition(), engine::Point(0, 0));
}

TEST_F(DialogTest, EmptyContentShowsNoContentRow) {
    VaskDialogConfig config = commonConfig();
    config.setContent("");
    VaskDialog* dialog = openDialog(config);
    std::vector<engine::TextLabel*> labels = bodyParts<engine::TextLabel>(dialog);
    ASSERT_EQ(labels.size(), 1u) << "the title only";
    // Empty content adds neither a height nor a spacing, so the depth is the title's row alone.
    float depth = labels[0]->getContentSize().height + 5;
    EXPECT_FLOAT_EQ(dialog->getBackground()->getContentSize().height, depth + 20 + 60);
}

// A picture, the box it is fitted into, and the scale and row height that should come out; a box
// of 0 x 0 means no fitting.
struct EyeCatchCase {
    const char* picture;
    engine::Size box;
    float scale;
    float rowHeight;  // the eye-catch's share of the depth
};

TEST_F(DialogTest, EyeCatchIsFittedIntoItsBox) {
    // The longer side decides: 100 x 50 and 50 x 100 are both scaled by 70 / 100 = 0.7. The row
    // takes the height of the box even when the picture is lower: the wide one is drawn 35 high in
    // a row of 70. Without a box the row is as high as the picture, 50.
    const EyeCatchCase cases[] = {
        {"eye_wide.png", {70, 70}, 0.7f, 70},    // 100 x 50: width rule
        {"eye_tall.png", {70, 70}, 0.7f, 70},    // 50 x 100: height rule
        {"eye_square.png", {70, 70}, 0.7f, 70},  // 100 x 100: width rule
        {"eye_wide.png", {0, 0}, 1.0f, 50},      // its own size
    };
    for (const EyeCatchCase& c : cases) {
        SCOPED_TRACE(c.picture + std::string(" in ") + std::to_string(c.box.width));
        VaskDialogConfig config = commonConfig();
        config.setTitle("");
        config.setEyeCatch(frame(c.picture));
        config.setEyeCatchRect(engine::Rect(0, 0, c.box.width, c.box.height));
        config.setUseEyeCatchRow(true);
        VaskDialog* dialog = openDialog(config);
        std::vector<engine::Sprite*> sprites = bodyParts<engine::Sprite>(dialog);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_FLOAT_EQ(sprites[0]->getScale(), c.scale);
        EXPECT_EQ(sprites[0]->getPosition(), engine::Point(0, 0));
        engine::TextLabel* content = bodyParts<engine::TextLabel>(dialog)[0];
        // With the spacing of 5 the content starts at -75 under a fitted picture and at -55 under
        // the one shown at its own size.
        EXPECT_EQ(content->getPosition(), engine::Point(0, -(c.rowHeight + 5)));
        // The dialog is taken off so that the next case opens on an empty scene again.
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, EyeCatchBesideTheContent) {
    VaskDialogConfig config = commonConfig();
    config.setTitle("");
    config.setEyeCatch(frame("eye_tall.png"));
    config.setEyeCatchRect(engine::Rect(0, 0, 70, 70));
    VaskDialog* dialog = openDialog(config);
    engine::Sprite* eye = bodyParts<engine::Sprite>(dialog)[0];
    engine::TextLabel* content = bodyParts<engine::TextLabel>(dialog)[0];
    // This gives 286, so the picture's left edge is at -143 and the text starts at -143 + 70 + 10
    // = -63 with 206 points left for it. The tall picture is only 35 wide after fitting, but the
    // text still keeps clear of the whole box.
    float w = 316 - 20 - 10;
    EXPECT_EQ(eye->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(eye->getPosition(), engine::Point(-w / 2, 0));
    EXPECT_EQ(content->getPosition(), engine::Point(-w / 2 + 70 + 10, 0));
    EXPECT_FLOAT_EQ(content->getStyle().width, 286 - 70 - 10);
    // The two share one row, which is as high as the taller of the text and the box.
    float rowHeight = std::max(content->getBoundingBox().size.height, 70.0f);
    EXPECT_FLOAT_EQ(dialog->getBackground()->getContentSize().height, rowHeight + 5 + 20 + 60);
}

TEST_F(DialogTest, ButtonRaisesItsEventAndThenCloses) {
    listen({"review_dlg/ok", "review_dlg/cancel"});
    VaskDialog* dialog = openDialog(commonConfig());
    bool openDuringEvent = false;
    // This second listener on the same event looks at the dialog while the event is being raised;
    // a parent at that moment proves that the closing comes afterwards.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "review_dlg/ok", [&](engine::EventCustom*) { openDuringEvent = dialog->getParent() != nullptr; });
    // The point is worked out before the tap, because closing releases the dialog and its buttons
    // can no longer be asked.
    engine::Point ok = worldOf(buttons(dialog)[0]);
    harness().tap(ok);
    EXPECT_EQ(events, (std::vector<std::string>{"review_dlg/ok"}));
    EXPECT_TRUE(openDuringEvent);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "closed after the event";
    EXPECT_TRUE(log().contains("ok"));
    harness().tap(ok);
    EXPECT_EQ(events.size(), 1u);
    // The count of 1 comes from the second tap alone, so it also shows that the first one did not
    // get past the dialog.
    EXPECT_EQ(*beneath, 1) << "once closed, touches reach what lies beneath";
}

TEST_F(DialogTest, ButtonThatDoesNotCloseRaisesItsEventEveryTime) {
    listen({"review_dlg/ok"});
    VaskDialogConfig config = commonConfig();
    config.setBtns({button("btn_green.png", "ok", VaskDialogBtnConfig::BOTTOM_CENTER, {0, -24}, false)});
    VaskDialog* dialog = openDialog(config);
    engine::Point ok = worldOf(buttons(dialog)[0]);
    harness().tap(ok);
    harness().tap(ok);
    EXPECT_EQ(events, (std::vector<std::string>{"review_dlg/ok", "review_dlg/ok"}));
    // Still being a child of the scene shows that neither tap closed the dialog.
    EXPECT_EQ(dialog->getParent(), scene);
}

TEST_F(DialogTest, TouchesMissingEveryButtonAreSwallowed) {
    listen({"review_dlg/ok", "review_dlg/cancel"});
    openDialog(commonConfig());
    harness().tap(engine::Point(10, 10));
    harness().tap(engine::Point(160, 540));
    // A count of 0 means that the dialog itself claimed both touches; the buttons letting them
    // pass would not be enough.
    EXPECT_EQ(*beneath, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(DialogTest, OpeningPopsTheFrameAndShowsTheBodyAfterAFifthOfASecond) {
    // openDialog would step past the animation, so the dialog is made and opened by hand here.
    VaskDialog* dialog = VaskDialog::create(commonConfig());
    dialog->open(scene);
    EXPECT_FALSE(dialog->getContainer()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getBackground()->getScale(), 0);
    // Six frames in, the frame has grown past its final size to 1.1 while the body is still
    // hidden. Seven more bring it back to 1 and show the body.
    harness().step(6);
    EXPECT_NEAR(dialog->getBackground()->getScale(), 1.1f, 1e-4);
    EXPECT_FALSE(dialog->getContainer()->isVisible());
    harness().step(7);
    EXPECT_TRUE(dialog->getContainer()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getBackground()->getScale(), 1);
    ASSERT_FALSE(dialog->getChildren().empty());
    EXPECT_EQ(dialog->getChildren()[0]->getOpacity(), VaskDialog::kOverlayOpacity)
        << "the overlay lies first";
}

// The button's touch function holds the dialog by a plain pointer: no cycle keeps a closed dialog.
TEST_F(DialogTest, OpenDialogIsHeldByItsParentAlone) {
    VaskDialog* dialog = openDialog(commonConfig());
    // The frames stepped in openDialog have emptied the release pool, so the one reference left is
    // the scene's. A counted pointer to the dialog inside a button's function would raise the
    // number.
    EXPECT_EQ(dialog->getReferenceCount(), 1u);
}

// A listener that takes the dialog away itself: the dialog stays alive until its touch is over.
TEST_F(DialogTest, ListenerMayRemoveTheDialogDuringItsOwnEvent) {
    VaskDialog* dialog = openDialog(commonConfig());
    // The button is also set to close the dialog, so its own closing follows when the dialog has
    // already left the scene, and it has to cope with that.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "review_dlg/ok", [&](engine::EventCustom*) { scene->removeAllChildren(); });
    harness().tap(worldOf(buttons(dialog)[0]));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(DialogTest, MissingPicturesLeaveGapsNotCrashes) {
    VaskDialogConfig config = commonConfig();
    config.setBgImgFile("no_background.png");
    // A default config names no picture, yet it must still produce a button, so that the count
    // below is 1.
    config.setBtns({VaskDialogBtnConfig()});
    VaskDialog* dialog = openDialog(config);
    // The background is null when its file cannot be loaded, so code using getBackground() has to
    // check it first.
    EXPECT_EQ(dialog->getBackground(), nullptr);
    EXPECT_TRUE(log().contains(
        "dialog review_dlg: cannot load the background no_background.png; no background shown"));
    EXPECT_EQ(buttons(dialog).size(), 1u);
}

TEST_F(DialogTest, GoldenPictureOfTitleEyeCatchAndTwoButtons) {
    VaskDialogConfig config = commonConfig();
    config.setDlgWidth(300);
    config.setTitle("Zorvel");
    config.setContent("A new mold/has grown");
    config.setEyeCatch(frame("eye_square.png"));
    config.setEyeCatchRect(engine::Rect(0, 0, 70, 70));
    config.setUseEyeCatchRow(true);
    openDialog(config);

    // The scene is drawn once more into a texture of the same 320 x 568 points as the frame, over
    // an opaque colour, so that the pixels can be read back.
    engine::RenderTexture* target = engine::RenderTexture::create(320, 568);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0.3f, 0.5f, 0.7f, 1);
    target->visitNode(scene);
    target->end();
    SDL_Surface* image = target->newImage();
    ASSERT_NE(image, nullptr);
    std::string shot = harness().writableDir() + "dialog.png";
    ASSERT_EQ(IMG_SavePNG(image, shot.c_str()), 0) << IMG_GetError();
    // The surface belongs to the caller, so it is freed once the picture has been written.
    SDL_FreeSurface(image);

    std::string golden = std::string(ZORVEL_TEST_DATA) + "/blocks/dialog-golden.png";
    // ZORVEL_UPDATE_GOLDEN=1 records a new picture after a deliberate change of the dialog.
    if (std::getenv("ZORVEL_UPDATE_GOLDEN"))
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    // After a recording run the golden file is a copy of this shot, so the comparison then finds
    // no difference.
    PictureDifference difference = comparePictures(shot, golden, 8);
    // The error is checked first, since the share of differing pixels tells something only if the
    // comparison took place.
    ASSERT_EQ(difference.error, "");
    EXPECT_LE(difference.differingShare, 0.002)
        << "largest channel difference " << difference.largestChannelDifference;
}

}  // namespace
}  // namespace blockstest
