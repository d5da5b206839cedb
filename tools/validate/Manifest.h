#pragma once
#include <map>
#include <string>
#include <vector>

// What the game asks of its content, by name: the screens and the atlases they load, the frames each
// shows, the texts and stories it reads, and the sizes it relies on.
namespace validate::manifest {

// A screen, the sprite-frame lists it loads (without ".plist") and the frames it shows by name.
struct Screen {
    std::string name;
    std::vector<std::string> atlases;
    std::vector<std::string> frames;
};

// launch, title, stage select, stage and the modal story step that runs on any screen. The stage
// screen also loads one atlas per enemy kind of the stage.
const std::vector<Screen>& screens();
const Screen& screen(const std::string& name);

// Screens that open dialogs, so show the new-mold dialog's frames.
const std::vector<std::string>& dialogScreens();

// Keys of "bundle_string.plist" and stories of "tutorial_str.plist" the game asks for.
const std::vector<std::string>& textKeys();
const std::vector<std::string>& storyKeys();
// Texts in which "/" is a line break: dialog contents (stage messages and story pages too).
bool isLineBreakText(const std::string& key);
// Placeholders each text must keep.
const std::map<std::string, std::vector<std::string>>& placeholders();

// The batch made from "friend.png" on the stage and title screens: these frames are drawn by it.
const std::vector<std::string>& friendBatchFrames();

// Armature animations of "ZorvelAnimations.ExportJson" and the atlas whose frames each one uses.
struct Animation {
    std::string name;
    std::string atlas;
    std::vector<std::string> events;  // frame events, in this order
};
inline constexpr const char* kArmatureFile = "ZorvelAnimations.ExportJson";
inline constexpr const char* kArmatureName = "ZorvelAnimations";
const std::vector<Animation>& animations();

inline constexpr const char* kLayoutFile = "title_tree.json";
const std::vector<std::string>& particleFiles();
const std::vector<std::string>& bitmapFonts();
inline constexpr const char* kTrueTypeFont = "fonts/rounded-mplus-1c-black.ttf";
inline constexpr const char* kMusic = "bgm/oo39_ys067.mp3";
inline constexpr const char* kShapeFile = "parts.plist";

// Play area and stage rules, in metres (100 points a metre).
inline constexpr float kPointsPerMetre = 100;
inline constexpr float kPlayWidth = 3.2f;
inline constexpr float kKnockOutHeight = 1.0f;       // robots below it count as knocked out
inline constexpr float kSpikeBarY = -0.3f;           // where the builder puts the "toge" body
inline constexpr float kSpikePictureMinHeight = 30;  // points: the space picture covers below y 0
inline constexpr int kAnyClear = 9999;
inline constexpr int kMaxConditions = 3;
inline constexpr int kMaxStagesPerArea = 16;
// The stage select row: a sixth area icon would stand past the right edge of the screen.
inline constexpr int kMaxAreas = 5;

// Pictures: full-screen ones cover a tall phone; the play field's backdrop; the dialog frame.
inline constexpr float kFullScreenWidth = 320;
inline constexpr float kFullScreenHeight = 760;
inline constexpr float kGameSpaceMinHeight = 330;
inline constexpr float kDialogInset = 10;
inline constexpr const char* kDialogFrame = "bg_cmn_dlg.png";

}  // namespace validate::manifest
