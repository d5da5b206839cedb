"""Cheap checks of the built assets (content/build runs them on its staging folder): the frames the game
names are in the atlases its screens load, catalogs name existing files, frames and areas, texts keep
their rules, stars open everything. Each problem is reported as "source: key or frame: reason (in
output)", naming the source file to edit."""
import json
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image

# Atlas -> frames the game's code asks for by name.
REQUIRED_FRAMES = {
    "launch": ["launch_bg.png"],
    "title": ["title_bg.png"],
    "btn": ["btn_yellow.png", "btn_green.png", "btn_red.png", "btn_blue.png", "btn_mold_change.png",
            "btn_retry.png", "btn_menu.png", "btn_help.png", "btn_back.png", "btn_return.png"],
    "friend": ["mold.png", "gizagiza.png", "shock_wave.png", "goast.png", "mowamowa.png", "light_circle.png",
               "peke.png", "mold_light.png"],
    "icon": ["icon_mold.png", "icon_star.png", "icon_time.png", "icon_mold_use.png", "icon_star_s.png",
             "icon_lock.png"],
    "stage_select": ["stage_area_bg.png", "area_arrow.png", "area_icon_bg_normal.png", "area_icon_bg_selected.png",
                     "stage_icon_locked.png", "stage_icon_gold.png", "stage_icon_normal.png",
                     "stage_icon_notclear.png", "stage_icon_star.png", "crown.png"],
    "ui": ["bg_area_info.png", "bg_se_rect.png", "bg_new_record.png", "text_new_record.png",
           "text_best_record.png", "clear_star.png", "unclear_star.png", "bg_dlg_star_get.png"],
    "stage_effect": ["bg_game_space.png", "gun_base.png", "gun.png", "target.png", "toge.png", "second_arrow.png"],
    "scrap": ["scrap1.png", "scrap2.png", "scrap3.png"],
    "tutorial": ["story_bg.png"],
}
SCREEN_ATLASES = {
    "title": ["btn", "friend", "icon", "title", "tutorial"],
    "stage_select": ["stage_select", "stageicon", "icon", "btn", "ui"],
    "stage": ["friend", "icon", "gimic", "explosion", "btn", "scrap", "stage_effect", "stageicon", "ui",
              "clear_effect"],
}
STRING_KEYS = [
    "notify_full_molds_title", "notify_full_molds_content", "logo", "next", "share_twitter_btn", "share_clear",
    "tweet_hash_tag", "star_condition", "game_start", "mold_elder", "title_mold_zero", "content_mold_zero",
    "get_new_mold_title", "get_new_mold_content", "get_new_mold_content_first", "refuse", "regist",
    "area_unlock_notify_title", "area_unlock_notify_content", "nomolds_in_tree_title", "nomolds_in_tree_content",
    "notify_setting", "notify_setting_title", "notify_setting_content", "review_title", "review_content",
    "write_review", "write_review_after", "complete_got_new_mold_title", "complete_got_new_mold_content",
    "select_mold", "stage_lock", "caution", "caution_dec_mold",
]
# Dialog contents: the only texts in which "/" is a line break.
LINE_BREAK_KEYS = {"content_mold_zero", "get_new_mold_content", "get_new_mold_content_first",
                   "area_unlock_notify_content", "nomolds_in_tree_content", "notify_setting_content",
                   "review_content", "complete_got_new_mold_content", "caution_dec_mold"}
PLACEHOLDERS = {
    "share_clear": ["[AREANAME]", "[STAGENAME]", "[USENUM]", "[TIME]"],
    "area_unlock_notify_content": ["[AREA_NAME]"],
    "nomolds_in_tree_content": ["[MINITUTES]"],
}
STORIES = ["first_game", "first_stage_select", "first_launch", "first_harvest", "first_harvest_all",
           "first_discover_mold", "first_get_special_mold"]
FULL_SCREEN = (320, 760)


# Built file -> the source to edit, for the outputs whose source does not depend on the content.
SOURCES = {
    "bundle_string.plist": "content/catalogs/strings.toml",
    "tutorial_str.plist": "content/catalogs/stories.toml",
    "mold_type.plist": "content/catalogs/molds.toml",
    "area_data.plist": "content/stages/",
    "RM_32_WH_*.fnt": "content/fonts/code_texts.txt or the catalog holding the text",
    "ZorvelAnimations.ExportJson": "content/media/build_media.py",
    "title_tree.json": "content/media/build_media.py",
    "clear_particle.plist": "content/media/build_media.py",
    "get_star.plist": "content/media/build_media.py",
    "spawn_particle.plist": "content/media/build_media.py",
}


class Report:
    """Problems as "source: key: reason (in output)", so the message says which file to edit."""

    def __init__(self, areas):
        self.problems = []
        self.sources = dict(SOURCES)
        for area in areas:
            self.sources[area["id"] + ".plist"] = area["source"]
            for stage in area["stage"]:
                self.sources[f"{area['id']}-{stage['name']}.json"] = area["source"]

    def source_of(self, where, key):
        output = where.split(" ")[0]
        if output in self.sources:
            return self.sources[output]
        atlas = re.fullmatch(r"(?:[SH]D/)?(\w+)\.(?:plist|png)", output)
        if atlas:
            frame = key[:-4] if key.endswith(".png") else ""
            return f"content/art/atlas/{atlas.group(1)}/{frame + '.svg' if frame else ''}"
        if output == "share_mold":
            return f"content/art/share_mold/{key[:-4]}.svg (drawn by content/art/author.py)"
        return output

    def add(self, where, key, reason):
        source = self.source_of(where, key)
        self.problems.append(f"{source}: {key}: {reason}" + (f" (in {where})" if source != where else ""))


def atlas_frames(assets, res, name):
    path = os.path.join(assets, res, name + ".plist")
    if not os.path.exists(path):
        return None
    root = ET.parse(path).getroot()[0]
    top = dict(zip([k.text for k in root[0::2]], root[1::2]))
    frames = top["frames"]
    out = {}
    for key, value in zip(frames[0::2], frames[1::2]):
        entry = dict(zip([k.text for k in value[0::2]], [v.text for v in value[1::2]]))
        out[key.text] = tuple(int(n) for n in re.findall(r"-?\d+", entry["sourceSize"]))
    return out


def check(assets, areas, robots, catalogs, font_chars):
    report = Report(areas)
    atlases = {}
    for res in ("SD", "HD"):
        for name in {a for lst in SCREEN_ATLASES.values() for a in lst} | set(REQUIRED_FRAMES) | set(robots):
            frames = atlas_frames(assets, res, name)
            if frames is None:
                report.add(f"{res}/{name}.plist", "-", "atlas missing")
                frames = {}
            if not os.path.exists(os.path.join(assets, res, name + ".png")):
                report.add(f"{res}/{name}.png", "-", "atlas image missing")
            atlases.setdefault(name, frames)
            if res == "HD":
                for frame, size in frames.items():
                    sd = atlases[name].get(frame)
                    if sd and (sd[0] * 2, sd[1] * 2) != size:
                        report.add(f"HD/{name}.plist", frame, f"size {size} is not twice the SD size {sd}")
    for name, frames in REQUIRED_FRAMES.items():
        for frame in frames:
            if frame not in atlases.get(name, {}):
                report.add(f"{name}.plist", frame, "frame missing")

    def on_screens(frame, screens, where):
        for screen in screens:
            if not any(frame in atlases.get(a, {}) for a in SCREEN_ATLASES[screen]):
                report.add(where, frame, f"not in any atlas the {screen} screen loads")

    strings = catalogs["strings"]
    for key in STRING_KEYS:
        entry = strings.get(key)
        if not entry or not entry.get("jp") or not entry.get("en"):
            report.add("bundle_string.plist", key, "missing or without both languages")
    for key, entry in strings.items():
        for lang, text in entry.items():
            if "/" in text and key not in LINE_BREAK_KEYS:
                report.add("bundle_string.plist", f"{key}.{lang}", "'/' would show as a line break here")
            for marker in PLACEHOLDERS.get(key, []):
                if marker not in text:
                    report.add("bundle_string.plist", f"{key}.{lang}", f"placeholder {marker} missing")
    for lang in ("jp", "en"):
        if "logo" in strings and strings["logo"][lang] not in atlases.get("launch", {}):
            report.add("launch.plist", strings["logo"][lang], "localized logo frame missing")
        if "share_twitter_btn" in strings:
            on_screens(strings["share_twitter_btn"][lang], ["title", "stage"], "bundle_string.plist share_twitter_btn")
    for key in STORIES:
        story = catalogs["stories"].get(key)
        if not story or not story.get("jp") or not story.get("en"):
            report.add("tutorial_str.plist", key, "story missing or without pages in both languages")

    molds = catalogs["molds"]
    ids = [m["id"] for m in molds.values()]
    if "mold" not in molds or 0 not in ids:
        report.add("mold_type.plist", "mold", "the starting type (key mold, ID 0) is missing")
    if len(set(ids)) != len(ids):
        report.add("mold_type.plist", "id", "IDs are not unique")
    for key, m in molds.items():
        if "," in key:
            report.add("mold_type.plist", key, "a key may not contain ','")
        on_screens(m["filename"], ["title", "stage"], f"mold_type.plist {key}")
        if m["filename"] not in atlases.get("friend", {}):
            report.add("mold_type.plist", key, f"{m['filename']} is not a frame of friend (batched)")
        for lang in ("jp", "en"):
            if not os.path.exists(os.path.join(assets, "share_mold", f"s_{key}_{lang}.png")):
                report.add("share_mold", f"s_{key}_{lang}.png", "share picture missing")

    for name, robot in robots.items():
        wanted = [f"{name}_body.png", f"{name}_shape.png"] + [f"{name}_broken{i}.png"
                                                              for i in range(1, robot["numBroken"] + 1)]
        for frame in wanted:
            if frame not in atlases.get(name, {}):
                report.add(f"{name}.plist", frame, "robot frame missing")

    toge = atlases.get("stage_effect", {}).get("toge.png")
    if toge and toge[1] <= 30:
        report.add("stage_effect.plist", "toge.png", "must be taller than 30 points")
    space = atlases.get("stage_effect", {}).get("bg_game_space.png")
    if space and space[1] < 330:
        report.add("stage_effect.plist", "bg_game_space.png", "shorter than 330 points")
    for atlas, frame in (("title", "title_bg.png"), ("stage_select", "stage_area_bg.png"),
                         ("launch", "launch_bg.png")):
        size = atlases.get(atlas, {}).get(frame)
        if size and (size[0] < FULL_SCREEN[0] or size[1] < FULL_SCREEN[1]):
            report.add(f"{atlas}.plist", frame, f"smaller than {FULL_SCREEN}")

    check_effect_files(assets, atlases, report)
    check_areas(assets, areas, atlases, report, on_screens)
    check_glyphs(catalogs, areas, font_chars, report)
    return report.problems


# Effect files (made by content/media) and the atlas each of their pictures must come from.
EFFECT_PICTURES = {
    "ZorvelAnimations.ExportJson": {"explosion_": "explosion", "clear_": "clear_effect", "touch_next_": "tutorial"},
    "title_tree.json": {"": "title"},
}
PARTICLE_LISTS = ["clear_particle.plist", "get_star.plist", "spawn_particle.plist"]


def check_effect_files(assets, atlases, report):
    for name, homes in EFFECT_PICTURES.items():
        path = os.path.join(assets, "gamedata", name)
        if not os.path.exists(path):
            report.add(name, "-", "file missing")
            continue
        with open(path, encoding="utf-8") as f:
            pictures = set(re.findall(r'"([^"/]+\.png)"', f.read()))
        for picture in sorted(pictures):
            home = next(atlas for prefix, atlas in sorted(homes.items(), reverse=True) if picture.startswith(prefix))
            if picture not in atlases.get(home, {}):
                report.add(name, picture, f"not a frame of the {home} atlas")
    for name in PARTICLE_LISTS:
        path = os.path.join(assets, "gamedata", name)
        if not os.path.exists(path):
            report.add(name, "-", "file missing")
            continue
        root = ET.parse(path).getroot()[0]
        values = dict(zip([k.text for k in root[0::2]], [v.text for v in root[1::2]]))
        texture = values.get("textureFileName")
        for res in ("SD", "HD"):
            if not texture or not os.path.exists(os.path.join(assets, res, texture)):
                report.add(name, "textureFileName", f"{res}/{texture} missing")


def _image_size(path):
    with Image.open(path) as im:
        return im.size


def check_areas(assets, areas, atlases, report, on_screens):
    ids = [a["id"] for a in areas]
    if len(set(ids)) != len(ids):
        report.add("area_data.plist", "-", "area IDs are not unique")
    for area in areas:
        where = area["id"] + ".plist"
        if "/" in area["id"] or "," in area["id"]:
            report.add(where, "id", "an area ID may not contain '/' or ','")
        on_screens(f"stageicon_{area['id']}.png", ["stage_select", "stage"], where)
        for res, scale in (("SD", 1), ("HD", 2)):
            path = os.path.join(assets, res, area["bg"])
            if not os.path.exists(path):
                report.add(where, "bgName", f"{res}/{area['bg']} missing")
            elif _image_size(path)[1] < FULL_SCREEN[1] * scale:
                report.add(where, "bgName", f"{res}/{area['bg']} does not cover a tall phone")
        if area["unlock"]:
            lock_area = area["unlock"].split("/")[0]
            if lock_area not in ids:
                report.add(where, "unlockCondition", f"names unknown area {lock_area}")
        names = [s["name"] for s in area["stage"]]
        if len(set(names)) != len(names):
            report.add(where, "levels", "stage names are not unique")
        for stage in area["stage"]:
            sid = f"{area['id']}/{stage['name']}"
            if "/" in stage["name"] or "," in stage["name"]:
                report.add(where, sid, "a stage name may not contain '/' or ','")
            if not stage["stars"] or stage["stars"][0] < 9999 or len(stage["stars"]) > 3:
                report.add(where, sid, "the first star condition must be 9999 and a stage has at most 3")
            path = os.path.join(assets, "stages", f"{area['id']}-{stage['name']}.json")
            if not os.path.exists(path):
                report.add(where, sid, "stage file missing")
                continue
            with open(path, encoding="utf-8") as f:
                scene = json.load(f)
            for body in scene["body"]:
                props = {p["name"]: next(v for k, v in p.items() if k != "name") for p in body["customProperties"]}
                image = props.get("imageName")
                if not image:
                    continue
                if props.get("type") != "enemy":
                    on_screens(image, ["stage"], os.path.basename(path))
                elif props.get("enemyName") not in stage["enemies"]:
                    report.add(os.path.basename(path), props.get("enemyName"), "robot not in the stage's enemies")
                elif image not in atlases.get(props["enemyName"], {}):
                    report.add(os.path.basename(path), image, "not in the robot's own atlas")
            if stage.get("tutorial"):
                for res in ("SD", "HD"):
                    for lang in ("jp", "en"):
                        pic = os.path.join(assets, res, "tutorial", f"{area['id']}-{stage['name']}{lang}.png")
                        if not os.path.exists(pic):
                            report.add(where, sid, f"help picture {res}/tutorial/{os.path.basename(pic)} missing")
    check_reachability(areas, report)


def check_reachability(areas, report):
    """A player who earns every star of every open stage must end with every stage open."""
    by_id = {a["id"]: a for a in areas}
    cleared, stars = set(), {}
    changed = True
    while changed:
        changed = False
        total = sum(stars.values())
        for area in areas:
            if area["unlock"]:
                lock_id, need = area["unlock"].split("/")
                held = sum(v for k, v in stars.items() if k.startswith(lock_id + "/"))
                if lock_id not in by_id or held < int(need):
                    continue
            area_stars = sum(v for k, v in stars.items() if k.startswith(area["id"] + "/"))
            for i, stage in enumerate(area["stage"]):
                sid = f"{area['id']}/{stage['name']}"
                if sid in cleared:
                    continue
                needs = stage.get("unlockLevel", [f"{area['id']}/{area['stage'][i - 1]['name']}"] if i else [])
                if (total >= stage.get("unlockTotalStars", 0) and area_stars >= stage.get("unlockAreaStars", 0)
                        and all(n in cleared for n in needs)):
                    cleared.add(sid)
                    stars[sid] = len(stage["stars"])
                    changed = True
    for area in areas:
        for stage in area["stage"]:
            sid = f"{area['id']}/{stage['name']}"
            if sid not in cleared:
                report.add(area["id"] + ".plist", sid, "stays locked even with every star earned")


def check_glyphs(catalogs, areas, font_chars, report):
    have = set(font_chars)
    texts = [t for e in catalogs["strings"].values() for t in e.values()]
    texts += [t for s in catalogs["stories"].values() for lang in s.values() for t in lang]
    texts += [a[k] for a in areas for k in ("name_jp", "name_en")]
    texts += [s[k] for a in areas for s in a["stage"] for k in ("message_jp", "message_en", "name") if k in s]
    texts += [m[k] for m in catalogs["molds"].values() for k in ("share_jp", "share_en")]
    missing = sorted({ch for t in texts for ch in t if ch not in have and ch != "\n"})
    if missing:
        report.add("RM_32_WH_*.fnt", "".join(missing), "glyphs missing")
