"""Catalog property lists (areas, stages, mold types, enemies, texts, stories) into assets/gamedata."""
import os
import tomllib

import plist


def _load(content, name):
    with open(os.path.join(content, "catalogs", name), "rb") as f:
        return tomllib.load(f)


def stage_dict(area, index, stage):
    entry = {
        "name": stage["name"],
        "tutorial": stage.get("tutorial", False),
        "starCondition": list(stage["stars"]),
        "unlockAreaStars": stage.get("unlockAreaStars", 0),
        "unlockTotalStars": stage.get("unlockTotalStars", 0),
        "unlockLevel": ",".join(stage.get("unlockLevel", _previous(area, index))),
        "enemies": ",".join(stage["enemies"]),
    }
    for flag in ("tutorialJet", "tutorialSticky", "disableJet"):
        if stage.get(flag):
            entry[flag] = True
    if "message_jp" in stage:
        entry["message"] = {"jp": stage["message_jp"], "en": stage["message_en"]}
    return entry


def _previous(area, index):
    return [f"{area['id']}/{area['stage'][index - 1]['name']}"] if index > 0 else []


def build_areas(areas, gamedata):
    plist.write(os.path.join(gamedata, "area_data.plist"), [a["id"] for a in areas])
    for area in areas:
        plist.write(os.path.join(gamedata, area["id"] + ".plist"), {
            "areaName_jp": area["name_jp"],
            "areaName_en": area["name_en"],
            "bgName": area["bg"],
            "unlockCondition": area["unlock"],
            "levels": [stage_dict(area, i, s) for i, s in enumerate(area["stage"])],
        })


def build(content, assets, areas, robots):
    gamedata = os.path.join(assets, "gamedata")
    build_areas(areas, gamedata)
    molds = _load(content, "molds.toml")
    plist.write(os.path.join(gamedata, "mold_type.plist"), {
        key: {"id": m["id"], "filename": m["filename"], "rare": m["rare"], "needStar": m["needStar"],
              "shareText": {"jp": m["share_jp"], "en": m["share_en"]}}
        for key, m in molds.items()})
    plist.write(os.path.join(gamedata, "enemyData.plist"),
                {name: {"numBroken": r["numBroken"]} for name, r in robots.items()})
    strings = _load(content, "strings.toml")
    plist.write(os.path.join(gamedata, "bundle_string.plist"), strings)
    stories = _load(content, "stories.toml")
    plist.write(os.path.join(gamedata, "tutorial_str.plist"), stories)
    return {"molds": molds, "strings": strings, "stories": stories}
