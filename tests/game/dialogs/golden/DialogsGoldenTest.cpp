/*
 * Compares pictures of the game's dialogs and of a story page with recorded ones. Each case gives
 * a language, two game settings and a function that opens its content; the single test body
 * applies the settings, opens the content on the running scene, steps past the opening animation,
 * saves the scene as a picture and hands it to the comparison. The settings must be in place
 * before the opening function runs, because the dialog is built inside it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AreaHolder.h"
#include "DlgBuilder.h"
#include "GoldenPicture.h"
#include "ModalSequence.h"
#include "MoldTypeHolder.h"
#include "RealContentTest.h"
#include "StorySequenceChild.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace dialogstest {
namespace {

// One picture to check. The name is also part of the recorded file's name, so it must be unique:
// "alert" is compared with golden-alert.png.
struct GoldenCase {
    const char* name;
    engine::Language language;
    bool firstStageSelect;
    bool notifyEnabled;
    // Opens what the picture shows on the running scene.
    std::function<void(engine::Node* parent)> open;
};

// googletest finds this overload by its parameter type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

// Delays the build until the test body runs. The case list is evaluated when the tests are
// registered, before SetUp has prepared the assets and catalogs that the builders and lookups use.
std::function<void(engine::Node*)> opens(std::function<VaskDialog*()> build) {
    return [build](engine::Node* parent) { build()->open(parent); };
}

// The slash in the text becomes a line break, so the page shows two lines. No end event name is
// set, as the picture is taken before any touch.
void openStory(engine::Node* parent) {
    StorySequenceChild* page = StorySequenceChild::create();
    page->setSelifs({"カビをとばして/ロボットをおとすのじゃ！"});
    ModalSequence* sequence = ModalSequence::create();
    sequence->addSequence(page);
    sequence->startSequence(parent);
}

class DialogsGoldenTest : public RealContentTest, public ::testing::WithParamInterface<GoldenCase> {
protected:
    // Returns the path of the saved picture, or an empty string when saving fails, which the test
    // checks before comparing.
    std::string shoot() {
        std::string shot = harness().writableDir() + "dialog.png";
        bool saved =
            saveNodePicture(scene(), engine::Size(320, 568), engine::Color4F(0.3f, 0.5f, 0.7f, 1), shot);
        return saved ? shot : "";
    }
};

// After the opening animation (the dialog's 0.2 s, the story page's 0.3 s + 0.3 s).
TEST_P(DialogsGoldenTest, MatchesTheRecordedPicture) {
    const GoldenCase& c = GetParam();
    // The search paths must change before the atlas loads, since its file name is looked up
    // through them.
    useFixtureArt();
    loadAtlas("blocks.plist");
    setLanguage(c.language);
    GameData::getInstance()->setFlag("flag_first_stageselect", c.firstStageSelect);
    GameData::getInstance()->setNotifyEnabled(c.notifyEnabled);
    c.open(scene());
    // 60 frames are one second, well past the longest opening, the story page's 0.6 s.
    harness().step(60);
    std::string shot = shoot();
    ASSERT_FALSE(shot.empty());
    std::string golden = std::string(ZORVEL_TEST_DATA) + "/dialogs/golden-" + c.name + ".png";
    // ZORVEL_UPDATE_GOLDEN=1 records new pictures after a deliberate change of a dialog or of the
    // fixture's art (tests/data/blocks/make_fixtures.py).
    expectGoldenPicture(shot, golden);
}

// Called only from inside the delayed builders, so the lookup reads the catalog of the running
// test.
MoldType* grape() {
    return MoldTypeHolder::getInstance()->getTypeByKey("grape");
}

constexpr engine::Language kJapanese = engine::Language::Japanese;
constexpr engine::Language kEnglish = engine::Language::English;

// No name generator is given, so googletest numbers the cases by position: "alert" is case 0.
// Inserting a case shifts the numbers after it, but not the picture files, which go by name.
INSTANTIATE_TEST_SUITE_P(
    Catalog, DialogsGoldenTest,
    ::testing::Values(
        GoldenCase{"alert", kEnglish, false, false, opens([] {
                       return DlgBuilder::makeAlert("free_dlg", "", "Knock every robot/onto the spikes!");
                   })},
        GoldenCase{"no-molds-at-shoot-jp-flag", kJapanese, true, false,
                   opens([] { return DlgBuilder::makeNoMoldsAtShoot("mold_zero"); })},
        GoldenCase{"no-molds-at-shoot-en", kEnglish, true, false,
                   opens([] { return DlgBuilder::makeNoMoldsAtShoot("mold_zero"); })},
        GoldenCase{"new-mold", kJapanese, false, false,
                   opens([] { return DlgBuilder::makeNewMold("new_mold", grape()); })},
        GoldenCase{"new-mold-first", kEnglish, false, false,
                   opens([] { return DlgBuilder::makeNewMoldFirst("new_mold_first", grape()); })},
        GoldenCase{"unlock-area", kEnglish, false, false, opens([] {
                       return DlgBuilder::makeUnlockArea("unlocked_area",
                                                         AreaHolder::getInstance()->getAreaByID("area2"));
                   })},
        GoldenCase{"no-molds-notify-off", kJapanese, false, false,
                   opens([] { return DlgBuilder::makeNoMolds("no_molds_dlg"); })},
        GoldenCase{"no-molds-notify-on", kJapanese, false, true,
                   opens([] { return DlgBuilder::makeNoMolds("no_molds_dlg"); })},
        GoldenCase{"notify-setting", kEnglish, false, false,
                   opens([] { return DlgBuilder::makeNotifySetting("notify_setting"); })},
        GoldenCase{"review", kJapanese, false, false,
                   opens([] { return DlgBuilder::makeReview("review_dlg"); })},
        GoldenCase{"test-dlg", kJapanese, false, false, opens([] { return DlgBuilder::makeTestDlg(); })},
        GoldenCase{"story-page", kJapanese, false, false, openStory}));

}  // namespace
}  // namespace dialogstest
