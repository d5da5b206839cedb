/*
 * Shows that the content checks notice faults, by breaking a copy of the content in a known way
 * and running a single check over it. Each row of the table at the end becomes a BrokenContent
 * parameter, and the one test body turns it into files on disk before the check reads them. What
 * the check finds goes into a report, which is then searched for the expected line. The rows are
 * plain data, so a new fault takes a new row and, where edits and removals cannot express it, a
 * folder of replacement files named after the row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Checks.h"
#include "ContentCopy.h"
#include "engine/core/LogCapture.h"

namespace {

using Check = void (*)(const validate::ContentFolder&, validate::Report&);

// One textual change to a file of the copy. It works on the raw text, not on parsed content, so a
// pattern has to allow for the white space between tags.
struct Edit {
    // A relative path with its folder, such as "gamedata/area1.plist" or "HD/btn.plist".
    std::string file;
    // As only the first match changes, a pattern for something common has to begin at a unique
    // key: the one for the English "review_title" starts at that key and captures everything up to
    // the text.
    std::string pattern;      // ECMAScript regex; the first match is replaced
    // A group number may have two digits, so a digit right after a reference needs care: "$010" is
    // group 1 followed by a literal 0, while "$10" would be read as group 10.
    std::string replacement;  // "$1" refers to a group
};

// One fault put into a copy of the shipped content: the files of tests/data/validate/<name>/ (when
// the folder exists) laid over it, the edits applied, the files removed; the check must report a
// line that starts with `expected`.
struct BrokenContent {
    // Serves as the overlay folder's name, as the printed value and as the last part of the test's
    // name. GoogleTest therefore needs it to be unique in the suite and made only of letters,
    // digits and underscores.
    std::string name;
    // The only check run for this case. Faults that the same change would cause in other checks
    // are not looked at, so a row must name the check that owns the expected line.
    Check check;
    // Applied in the order given. When this list and `removed` are both empty, as in "six_areas"
    // or "concave_polygon", only the overlay folder can bring the fault in, so the two must be
    // kept together.
    std::vector<Edit> edits;
    // Relative paths, as in Edit. They are removed last, so a file listed here is gone even if the
    // overlay supplied it.
    std::vector<std::string> removed;
    // The line has to match up to the end of this text and may go on after it, so a row can stop
    // before details that do not matter. In these rows a line reads file, item, message, with "-"
    // where no single item is meant. Files from gamedata/ appear without that folder
    // ("area1.plist"), while those from stages/, HD/ and SD/ keep theirs.
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BrokenContent. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BrokenContent& c, std::ostream* out) {
    *out << c.name;
}

class BrokenContentTest : public testing::TestWithParam<BrokenContent> {};

TEST_P(BrokenContentTest, TheCheckNamesTheFault) {
    const BrokenContent& broken = GetParam();
    // Each case has its own copy, so edits made for one row do not add up with those of another.
    ContentCopy copy;
    std::string overlay = std::string(ZORVEL_TEST_DATA) + "/validate/" + broken.name;
    // The overlay goes in before the edits, so that an edit also works on a file the overlay has
    // replaced. Rows that need only edits or removals have no folder, and that is not an error.
    if (std::filesystem::is_directory(overlay)) copy.overlay(overlay);
    for (const Edit& edit : broken.edits) copy.edit(edit.file, edit.pattern, edit.replacement);
    for (const std::string& file : broken.removed) copy.remove(file);
    // A fatal assertion inside a helper only returns from that helper. This line stops the test if
    // one failed during the preparation, instead of running the check on content that lacks the
    // intended fault.
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    engine::LogCapture quiet;
    validate::Report report;
    // The ContentFolder is a temporary that lives until this call returns; the results outlast it
    // in `report`.
    broken.check(validate::ContentFolder(copy.directory()), report);

    // The whole report is printed to text up front, so that a failure shows what the check did say
    // beside what was expected.
    std::ostringstream lines;
    report.print(lines);
    bool found = false;
    // rfind with position 0 can only match at the very start, which makes this a prefix test: the
    // expected text further along a line does not count. One matching line is enough and other
    // faults are allowed, since a single change can upset several rules at once.
    for (const validate::Fault& fault : report.faults()) found |= fault.line().rfind(broken.expected, 0) == 0;
    EXPECT_TRUE(found) << "expected a line starting with\n  " << broken.expected << "\ngot:\n" << lines.str();
}

// Paths shared by several rows. A report names these files without the folder, as
// "bundle_string.plist" and "mold_type.plist".
const std::string kStrings = "gamedata/bundle_string.plist";
const std::string kMolds = "gamedata/mold_type.plist";

// The lambda at the end names the tests, giving
// Validator/BrokenContentTest.TheCheckNamesTheFault/misspelt_key for the first row. Many rows rest
// on the shipped values: "too_many_conditions" keeps the 9999 and adds three integers, so its
// expected 5 holds only while that stage ships with two conditions. "stage_locked_for_good" makes
// area1/9 wait for itself by turning its area1/8 into area1/9. When the content changes, the
// patterns and the numbers in the expected lines may have to follow.
INSTANTIATE_TEST_SUITE_P(
    Validator, BrokenContentTest,
    testing::Values(
        // Catalogs, through the game's loaders.
        BrokenContent{"misspelt_key",
                      validate::checkCatalogs,
                      {{"gamedata/area1.plist", "<key>bgName</key>", "<key>bgname</key>"}},
                      {},
                      "area1.plist: -: missing required key \"bgName\""},
        BrokenContent{"missing_catalog_file",
                      validate::checkCatalogs,
                      {},
                      {"gamedata/enemyData.plist"},
                      "enemyData.plist: -: cannot be loaded"},
        BrokenContent{"malformed_lock_condition",
                      validate::checkCatalogs,
                      {{"gamedata/area2.plist", "<string>area1/[0-9]+</string>", "<string>area1</string>"}},
                      {},
                      "area2.plist: -: \"unlockCondition\" \"area1\" is not <area ID>/<stars>"},
        BrokenContent{
            "lock_names_unknown_area",
            validate::checkCatalogs,
            {{"gamedata/area2.plist", "<string>area1/([0-9]+)</string>", "<string>area9/$1</string>"}},
            {},
            "area2.plist: -: \"unlockCondition\" names the area \"area9\""},
        BrokenContent{"six_areas",
                      validate::checkCatalogs,
                      {},
                      {},
                      "area_data.plist: -: 6 areas; the stage select row holds at most 5"},
        BrokenContent{"no_mold_key",
                      validate::checkCatalogs,
                      {{kMolds, "<key>mold</key>", "<key>mold_plain</key>"}},
                      {},
                      "mold_type.plist: -: no type under the key \"mold\""},
        BrokenContent{"unknown_enemy_in_stage_list",
                      validate::checkCatalogs,
                      {{"gamedata/area1.plist", "<string>robo_box</string>", "<string>robo_boks</string>"}},
                      {},
                      "enemyData.plist: -: no enemy kind named \"robo_boks\""},
        BrokenContent{"missing_text_key",
                      validate::checkCatalogs,
                      {{kStrings, "<key>caution_dec_mold</key>", "<key>caution_dec_molds</key>"}},
                      {},
                      "bundle_string.plist: -: no text under the key \"caution_dec_mold\""},
        BrokenContent{"missing_language",
                      validate::checkCatalogs,
                      {{kStrings, "(<key>review_title</key>\\s*<dict>\\s*)<key>en</key>", "$1<key>fr</key>"}},
                      {},
                      "bundle_string.plist: -: text \"review_title\" needs the strings \"jp\" and \"en\""},
        BrokenContent{"missing_story",
                      validate::checkCatalogs,
                      {{"gamedata/tutorial_str.plist", "<key>first_launch</key>", "<key>first_lunch</key>"}},
                      {},
                      "tutorial_str.plist: -: no story under the key \"first_launch\""},
        // Texts and names.
        BrokenContent{
            "slash_in_a_title",
            validate::checkTexts,
            {{kStrings, "(<key>review_title</key>\\s*<dict>\\s*<key>en</key>\\s*<string>)", "$1Hey/"}},
            {},
            "bundle_string.plist: review_title.en: \"/\" would show as a line break"},
        BrokenContent{"placeholder_lost",
                      validate::checkTexts,
                      {{kStrings, "\\[AREA_NAME\\]", "the new area"}},
                      {},
                      "bundle_string.plist: area_unlock_notify_content.en: placeholder [AREA_NAME] missing"},
        BrokenContent{"duplicate_mold_id",
                      validate::checkNames,
                      {{kMolds, "(<key>id</key>\\s*)<integer>[0-9]+</integer>", "$1<integer>0</integer>"}},
                      {},
                      "mold_type.plist: mold: the ID 0 is also the ID of \"grape\""},
        BrokenContent{"misspelt_unlock_level",
                      validate::checkNames,
                      {{"gamedata/area1.plist", "<string>area1/8</string>", "<string>area1/eight</string>"}},
                      {},
                      "area1.plist: area1/9: \"unlockLevel\" names \"area1/eight\", which is no stage"},
        // Stages.
        BrokenContent{"missing_stage_file",
                      validate::checkStages,
                      {},
                      {"stages/area2-1.json"},
                      "stages/area2-1.json: -: missing or empty"},
        BrokenContent{"concave_polygon",
                      validate::checkStages,
                      {},
                      {},
                      "stages/area1-1.json: -: the R.U.B.E. loader refuses it"},
        BrokenContent{"stage_without_robot",
                      validate::checkStages,
                      {},
                      {},
                      "stages/area1-2.json: -: no body of the type \"enemy\""},
        BrokenContent{"no_right_wall",
                      validate::checkStages,
                      {},
                      {},
                      "stages/area1-3.json: -: no wall on the right edge"},
        BrokenContent{"robot_starts_low",
                      validate::checkStages,
                      {},
                      {},
                      "stages/area1-4.json: robo: starts at y 0.90 m"},
        BrokenContent{
            "unknown_enemy_name",
            validate::checkStages,
            {{"stages/area1-5.json", "(\"enemyName\",\\s*\"string\": )\"robo_box\"", "$1\"robo_boks\""}},
            {},
            "stages/area1-5.json: robo_box3: \"enemyName\" \"robo_boks\" is not in enemyData.plist"},
        BrokenContent{"invisible_robot",
                      validate::checkStages,
                      {{"stages/area1-5.json", "(\"imageScale\",\\s*\"float\": )[0-9.]+", "$010"}},
                      {},
                      "stages/area1-5.json: robo_box3: a sprite body needs \"imageScale\" > 0"},
        BrokenContent{"first_condition_not_any_clear",
                      validate::checkStages,
                      {{"gamedata/area1.plist", "<integer>9999</integer>", "<integer>30</integer>"}},
                      {},
                      "area1.plist: area1/1: the first star condition must be 9999"},
        BrokenContent{"too_many_conditions",
                      validate::checkStages,
                      {{"gamedata/area1.plist", "(<integer>9999</integer>)",
                        "$1<integer>8</integer><integer>6</integer><integer>3</integer>"}},
                      {},
                      "area1.plist: area1/1: 5 star conditions; at most 3"},
        // Reachability.
        BrokenContent{
            "unreachable_area",
            validate::checkReachability,
            {{"gamedata/area4.plist", "<string>area3/[0-9]+</string>", "<string>area3/999</string>"}},
            {},
            "area4.plist: unlockCondition: the area never opens"},
        BrokenContent{"stage_locked_for_good",
                      validate::checkReachability,
                      {{"gamedata/area1.plist", "<string>area1/8</string>", "<string>area1/9</string>"}},
                      {},
                      "area1.plist: area1/9: stays locked even with every star earned"},
        BrokenContent{"story_without_pages",
                      validate::checkTexts,
                      {{"gamedata/tutorial_str.plist", "<array>[\\s\\S]*?</array>", "<array/>"}},
                      {},
                      "tutorial_str.plist: first_discover_mold.en: the story has no pages"},
        BrokenContent{
            "first_stage_without_tutorial",
            validate::checkReachability,
            {{"gamedata/area1.plist", "<key>tutorial</key>\\s*<true/>", "<key>tutorial</key><false/>"}},
            {},
            "area1.plist: area1/1: open to a new player but not a tutorial stage"},
        BrokenContent{"open_area_without_tutorial",
                      validate::checkReachability,
                      {{"gamedata/area2.plist", "<key>unlockCondition</key>\\s*<string>[^<]*</string>", ""}},
                      {},
                      "area2.plist: area2/1: open to a new player but not a tutorial stage"},
        // Frames, batches, pictures.
        BrokenContent{"missing_frame",
                      validate::checkScreenFrames,
                      {{"HD/btn.plist", "<key>btn_retry.png</key>", "<key>btn_retry_old.png</key>"}},
                      {},
                      "HD/*.plist: btn_retry.png: the stage screen shows it"},
        BrokenContent{"frame_only_in_hd",
                      validate::checkResolutions,
                      {{"SD/stage_select.plist", "<key>crown.png</key>", "<key>crown_sd.png</key>"}},
                      {},
                      "SD/stage_select.plist: crown.png: in the HD atlas but not in the SD one"},
        BrokenContent{"mold_picture_outside_friend",
                      validate::checkBatches,
                      {{kMolds, "<string>mold_grape.png</string>", "<string>icon_mold.png</string>"}},
                      {},
                      "HD/friend.plist: icon_mold.png: is not in friend.png"},
        BrokenContent{
            "missing_broken_piece",
            validate::checkBatches,
            {{"SD/robo_box.plist", "<key>robo_box_broken3.png</key>", "<key>robo_box_broken9.png</key>"}},
            {},
            "SD/robo_box.plist: robo_box_broken3.png: is missing from robo_box.png"},
        BrokenContent{"missing_help_picture",
                      validate::checkPictures,
                      {},
                      {"SD/tutorial/area1-1en.png"},
                      "area1.plist: area1/1: SD/tutorial/area1-1en.png is missing"},
        BrokenContent{"missing_share_picture",
                      validate::checkPictures,
                      {},
                      {"share_mold/s_sky_jp.png"},
                      "mold_type.plist: sky: share_mold/s_sky_jp.png is missing"},
        BrokenContent{"frame_hidden_by_another_atlas",
                      validate::checkScreenFrames,
                      {{"HD/icon.plist", "<key>icon_lock.png</key>", "<key>btn_retry.png</key>"}},
                      {},
                      "HD/btn.plist: btn_retry.png: another atlas loaded on the same screen has a frame"},
        // Fonts, music, effects, shapes.
        BrokenContent{"glyph_missing",
                      validate::checkFonts,
                      {{kStrings, "(<key>review_title</key>\\s*<dict>\\s*<key>en</key>\\s*<string>)",
                        "$1\xe9\xac\xb1"}},
                      {},
                      "HD/RM_32_WH_BK.fnt: -: no glyph for 1 characters the texts use"},
        BrokenContent{"missing_font_page",
                      validate::checkFonts,
                      {},
                      {"SD/RM_32_WH_Y.png"},
                      "SD/RM_32_WH_Y.fnt: page 0: SD/RM_32_WH_Y.png is missing"},
        BrokenContent{"missing_music",
                      validate::checkMusic,
                      {},
                      {"gamedata/bgm/oo39_ys067.mp3"},
                      "bgm/oo39_ys067.mp3: -: missing"},
        BrokenContent{
            "missing_animation",
            validate::checkEffects,
            {{"gamedata/ZorvelAnimations.ExportJson", "\"name\": \"touch_next\"", "\"name\": \"touch\""}},
            {},
            "ZorvelAnimations.ExportJson: touch_next: no animation of that name"},
        BrokenContent{
            "explosion_event_missing",
            validate::checkEffects,
            {{"gamedata/ZorvelAnimations.ExportJson", "\"name\": \"first_light_end\"",
              "\"name\": \"light\""}},
            {},
            "ZorvelAnimations.ExportJson: explosion: the frame events first_light_end then explosion"},
        BrokenContent{"layout_frame_missing",
                      validate::checkEffects,
                      {{"gamedata/title_tree.json", "\"title_elder.png\"", "\"title_elderly.png\""}},
                      {},
                      "title_tree.json: key root.children"},
        BrokenContent{"missing_particle_texture",
                      validate::checkEffects,
                      {},
                      {"HD/particle_star.png"},
                      "clear_particle.plist: textureFileName: HD/particle_star.png is missing"},
        BrokenContent{"mold_shape_missing",
                      validate::checkBodyShapes,
                      {{"physics/parts.plist", "<key>mold</key>", "<key>mould</key>"}},
                      {},
                      "parts.plist: mold: no shape of that name"}),
    [](const testing::TestParamInfo<BrokenContent>& info) { return info.param.name; });

}  // namespace
