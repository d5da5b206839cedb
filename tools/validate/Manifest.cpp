/*
 * Holds the tables of content names that checks such as those for fonts and pictures compare with
 * the files. Each table is a function-local static, built on the first call and returned by const
 * reference, so callers share one copy and need no set-up order. The names are plain strings that
 * the compiler cannot verify, so a change in the game's content names has to be repeated here by
 * hand.
 */
#include "Manifest.h"

#include <algorithm>
#include <stdexcept>

namespace validate::manifest {

// Each row follows the field order of Screen: name, atlases, frames. Both lists have the same
// type, so swapping them would still compile. Rows are complete in themselves: "btn_yellow.png"
// stands under title, stage select and stage, because each screen has to find it in its own
// atlases.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"launch", {"launch"}, {"launch_bg.png"}},
        {"title",
         {"btn", "friend", "icon", "title", "tutorial"},
         {"title_bg.png", "btn_yellow.png", "btn_green.png", "btn_red.png", "btn_mold_change.png",
          "btn_blue.png", "mold_light.png", "mold.png", "icon_mold.png"}},
        {"stage select",
         {"stage_select", "stageicon", "icon", "btn", "ui", "tutorial"},
         {"stage_area_bg.png", "bg_area_info.png", "icon_star_s.png", "btn_return.png", "icon_lock.png",
          "area_arrow.png", "area_icon_bg_normal.png", "area_icon_bg_selected.png", "stage_icon_locked.png",
          "stage_icon_gold.png", "stage_icon_normal.png", "stage_icon_notclear.png", "stage_icon_star.png",
          "crown.png", "icon_mold.png", "icon_star.png", "btn_yellow.png", "btn_green.png", "btn_red.png"}},
        {"stage",
         {"friend", "icon", "gimic", "explosion", "btn", "scrap", "stage_effect", "stageicon", "ui",
          "clear_effect", "tutorial"},
         {"bg_game_space.png",    "btn_retry.png",     "btn_menu.png",
          "btn_help.png",         "gun_base.png",      "gun.png",
          "target.png",           "toge.png",          "peke.png",
          "mowamowa.png",         "second_arrow.png",  "light_circle.png",
          "gizagiza.png",         "shock_wave.png",    "goast.png",
          "scrap1.png",           "scrap2.png",        "scrap3.png",
          "text_new_record.png",  "bg_new_record.png", "bg_se_rect.png",
          "bg_dlg_star_get.png",  "btn_yellow.png",    "btn_green.png",
          "btn_red.png",          "btn_back.png",      "bg_area_info.png",
          "icon_star.png",        "clear_star.png",    "unclear_star.png",
          "text_best_record.png", "icon_mold.png",     "icon_time.png",
          "icon_mold_use.png",    "mold.png"}},
        {"story", {"tutorial"}, {"story_bg.png"}},
    };
    return all;
}

// Compares whole names, so "stage" does not match the earlier row "stage select". The result
// refers into the static table and stays valid after the call.
const Screen& screen(const std::string& name) {
    for (const Screen& s : screens()) {
        if (s.name == name) return s;
    }
    // An unknown name is a mistake in the calling check, not in the content, so it throws instead
    // of going to a report. checkFrameSizes passes row names as literals and would end up here if
    // a row were renamed without it.
    throw std::out_of_range("no screen " + name);
}

// Both entries repeat names from screens() letter for letter, so screen() accepts them. Rename
// them together with the rows there.
const std::vector<std::string>& dialogScreens() {
    static const std::vector<std::string> all{"title", "stage"};
    return all;
}

// A key has to match the content letter for letter, so spellings such as "regist" and "nomolds"
// are part of the name and cannot be tidied up here alone.
const std::vector<std::string>& textKeys() {
    static const std::vector<std::string> all{"notify_full_molds_title",
                                              "notify_full_molds_content",
                                              "logo",
                                              "next",
                                              "share_twitter_btn",
                                              "share_clear",
                                              "tweet_hash_tag",
                                              "star_condition",
                                              "game_start",
                                              "mold_elder",
                                              "title_mold_zero",
                                              "content_mold_zero",
                                              "get_new_mold_title",
                                              "get_new_mold_content",
                                              "get_new_mold_content_first",
                                              "refuse",
                                              "regist",
                                              "area_unlock_notify_title",
                                              "area_unlock_notify_content",
                                              "nomolds_in_tree_title",
                                              "nomolds_in_tree_content",
                                              "notify_setting",
                                              "notify_setting_title",
                                              "notify_setting_content",
                                              "review_title",
                                              "review_content",
                                              "write_review",
                                              "write_review_after",
                                              "complete_got_new_mold_title",
                                              "complete_got_new_mold_content",
                                              "select_mold",
                                              "stage_lock",
                                              "caution",
                                              "caution_dec_mold"};
    return all;
}

// None of these keys is also in textKeys(); stories are a list of their own.
const std::vector<std::string>& storyKeys() {
    static const std::vector<std::string> all{
        "first_game",        "first_stage_select",  "first_launch",          "first_harvest",
        "first_harvest_all", "first_discover_mold", "first_get_special_mold"};
    return all;
}

// An exact match: "content_mold_zero" gives true, "title_mold_zero" false. A key that is not in
// the list gives false too, even one no text has, so a new text that breaks its lines with "/" has
// to be added here as well as to textKeys().
bool isLineBreakText(const std::string& key) {
    static const std::vector<std::string> dialogContents{"content_mold_zero",
                                                         "get_new_mold_content",
                                                         "get_new_mold_content_first",
                                                         "area_unlock_notify_content",
                                                         "nomolds_in_tree_content",
                                                         "notify_setting_content",
                                                         "review_content",
                                                         "complete_got_new_mold_content",
                                                         "caution_dec_mold"};
    return std::find(dialogContents.begin(), dialogContents.end(), key) != dialogContents.end();
}

// The brackets belong to the placeholder. Spelling differs between texts: "share_clear" has
// "[AREANAME]", "area_unlock_notify_content" has "[AREA_NAME]", and one does not stand for the
// other. A text without placeholders has no entry, so look keys up with find(); at() would throw
// for them.
const std::map<std::string, std::vector<std::string>>& placeholders() {
    static const std::map<std::string, std::vector<std::string>> all{
        {"share_clear", {"[AREANAME]", "[STAGENAME]", "[USENUM]", "[TIME]"}},
        {"area_unlock_notify_content", {"[AREA_NAME]"}},
        {"nomolds_in_tree_content", {"[MINITUTES]"}},
    };
    return all;
}

// A sprite batch draws from one texture, so these frames have to stay packed in that one picture,
// even though the screens load further atlases. Each of them is also among the frames of the title
// or stage screen in screens().
const std::vector<std::string>& friendBatchFrames() {
    static const std::vector<std::string> all{"mold.png",  "gizagiza.png",  "shock_wave.png",
                                              "goast.png", "mowamowa.png",  "light_circle.png",
                                              "peke.png",  "mold_light.png"};
    return all;
}

// Rows follow the fields of Animation: name, atlas, events. The atlas may differ from the name, as
// "touch_next" takes its frames from "tutorial". An empty event list means that the row names no
// frame events; for "explosion", "first_light_end" has to come before "explosion".
const std::vector<Animation>& animations() {
    static const std::vector<Animation> all{
        {"explosion", "explosion", {"first_light_end", "explosion"}},
        {"clear_effect", "clear_effect", {}},
        {"touch_next", "tutorial", {}},
    };
    return all;
}

// These names carry their extension, unlike the atlas names in screens().
const std::vector<std::string>& particleFiles() {
    static const std::vector<std::string> all{"clear_particle.plist", "get_star.plist",
                                              "spawn_particle.plist"};
    return all;
}

// Names without a folder: checkFonts looks for each of them in the folder of every resolution, so
// a font added here needs one file per resolution.
const std::vector<std::string>& bitmapFonts() {
    static const std::vector<std::string> all{"RM_32_WH_BK.fnt", "RM_32_WH_Y.fnt", "RM_32_WH_R.fnt"};
    return all;
}

}  // namespace validate::manifest
