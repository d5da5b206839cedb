#!/usr/bin/env python3
"""Writes the title tests' golden-picture content in SD/ (one pixel a point): the launch atlas (a
banded background and a logo per language), four mold types with their icons and glow, the mold panel's
frame, buttons and bitmap fonts, the title's atlases and tree layout, the body shapes, the spawn
particles, and the text and story catalogs.

Drawn with the stage select fixtures' helpers so the shipped art can change without touching the golden
pictures. Run from anywhere after changing a frame; the outputs are committed.
"""
import json
import os
import plistlib
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "stageselect", "art"))
import make_fixtures as art  # noqa: E402

LAUNCH = {
    "launch_bg.png": (320, 420, (70, 110, 160, 255)),
    "logo_en.png": (180, 60, (240, 200, 40, 255)),
    "logo_jp.png": (180, 60, (220, 70, 70, 255)),
}

# The four mold types the panel shows: key, id, icon colour.
MOLDS = [("mold", 0, (60, 200, 90, 255)), ("pink", 1, (240, 120, 180, 255)), ("sky", 2, (90, 170, 250, 255)),
         ("sunny", 3, (250, 150, 40, 255))]
MOLD_ICONS = {("mold.png" if key == "mold" else f"mold_{key}.png"): (24, 24, colour) for key, _, colour in MOLDS}
MOLD_ICONS["mold_light.png"] = (44, 44, (255, 255, 200, 150))
BUTTONS = {"btn_yellow.png": (100, 36, (250, 200, 40, 255)), "btn_blue.png": (100, 36, (70, 140, 230, 255)),
           "btn_mold_change.png": (44, 44, (240, 120, 180, 255))}
TITLE = {
    "title_bg.png": (320, 480, (120, 190, 230, 255)),
    "title_ground.png": (320, 140, (110, 80, 50, 255)),
    "title_tree_trunk.png": (60, 200, (130, 90, 50, 255)),
    "title_tree_crown.png": (280, 130, (50, 140, 60, 255)),
    "title_dancer1.png": (30, 30, (200, 230, 90, 255)),
    "title_dancer2.png": (30, 30, (90, 230, 200, 255)),
    "title_elder.png": (44, 50, (230, 230, 230, 255)),
}
ICONS = {"icon_mold.png": (20, 20, (60, 200, 90, 255))}
TUTORIAL = {"story_bg.png": (300, 200, (250, 240, 220, 255))}
PARTICLE_DOT = 8
# The panel's heading in the font's blocky letters.
LETTERS = {"S": "111100111001111", "E": "111100111100111", "L": "100100100100111", "C": "111100100100111",
           "T": "111010010010010"}
# The start button's "ゲームスタート" in the same blocks.
KANA = {"ゲ": "011110010010100", "ー": "000000111000000", "ム": "010010100101111", "ス": "111001010010101",
        "タ": "011101011001010", "ト": "100100110101100"}

STRINGS = {"logo": ("logo_jp.png", "logo_en.png"), "select_mold": ("SELECT", "SELECT")}
STORIES = ["first_launch", "first_harvest", "first_harvest_all", "first_game", "first_discover_mold",
           "first_get_special_mold", "first_stage_select"]


def sprite(frame, name, position, anchor=(0.5, 0), **more):
    return dict({"type": "sprite", "frame": frame, "name": name, "anchor": list(anchor),
                 "position": list(position)}, **more)


# The tree's layout: the ground, the tree (tag 1) and three dancers (tag 100), the elder among them.
TREE = {
    "format": "zorvel-layout", "version": 1,
    "root": {
        "name": "title_tree", "size": [320, 448], "anchor": [0, 0.3125], "touchEnabled": True,
        "children": [
            sprite("title_ground.png", "ground", (160, 16), anchor=(0.5, 1), z=0),
            {"type": "node", "name": "tree", "tag": 1, "size": [310, 420], "anchor": [0.5, 0],
             "position": [160, 4], "z": 1,
             "children": [sprite("title_tree_trunk.png", "trunk", (155, 0)),
                          sprite("title_tree_crown.png", "crown", (155, 330), anchor=(0.5, 0.5), z=1)]},
            sprite("title_dancer1.png", "dancer1", (40, 14), tag=100, z=2),
            sprite("title_elder.png", "elder", (92, 12), tag=100, z=2),
            sprite("title_dancer2.png", "dancer2", (282, 14), tag=100, z=2),
        ],
    },
}

# A burst of pale green dots, as molds pop onto the tree.
SPAWN_PARTICLE = {
    "angle": 0.0, "angleVariance": 180.0, "blendFuncDestination": 1, "blendFuncSource": 770, "duration": 0.3,
    "emitterType": 1, "maxParticles": 12, "maxRadius": 24.0, "maxRadiusVariance": 4.0, "minRadius": 0.0,
    "minRadiusVariance": 0.0, "particleLifespan": 0.5, "particleLifespanVariance": 0.1,
    "rotatePerSecond": 90.0, "rotatePerSecondVariance": 30.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "sourcePositionVariancex": 0.0,
    "sourcePositionVariancey": 0.0, "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "startColorAlpha": 1.0, "startColorBlue": 0.6, "startColorGreen": 1.0, "startColorRed": 0.7,
    "startColorVarianceAlpha": 0.0, "startColorVarianceBlue": 0.0, "startColorVarianceGreen": 0.0,
    "startColorVarianceRed": 0.0, "finishColorAlpha": 0.0, "finishColorBlue": 1.0, "finishColorGreen": 1.0,
    "finishColorRed": 1.0, "finishColorVarianceAlpha": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceGreen": 0.0, "finishColorVarianceRed": 0.0, "startParticleSize": 8.0,
    "startParticleSizeVariance": 2.0, "finishParticleSize": 2.0, "finishParticleSizeVariance": 1.0,
    "textureFileName": "particle_dot.png", "yCoordFlipped": 1,
}


def level(name):
    return {"enemies": "robo_box", "name": name, "starCondition": [9999, 4], "tutorial": False,
            "unlockAreaStars": 0, "unlockLevel": "", "unlockTotalStars": 0}


# One area of one stage: the title counts the stars of every area.
AREAS = {
    "area_data.plist": ["area1"],
    "area1.plist": {"areaName_en": "Fixture Field", "areaName_jp": "Fixture Field", "bgName": "bg_area1.png",
                    "unlockCondition": "", "levels": [level("1")]},
}


def write_title_content():
    for name, value in AREAS.items():
        with open(name, "wb") as out:
            plistlib.dump(value, out)
    art.write_atlas("title", TITLE)
    art.write_atlas("icon", ICONS)
    art.write_atlas("tutorial", TUTORIAL)
    art.write_font("RM_32_WH_Y", (255, 230, 60, 255))
    art.write_shapes("parts.plist")
    art.png("particle_dot.png", PARTICLE_DOT, PARTICLE_DOT, lambda x, y: (255, 255, 255, 255))
    with open("spawn_particle.plist", "wb") as out:
        plistlib.dump(SPAWN_PARTICLE, out)
    with open("title_tree.json", "w") as out:
        json.dump(TREE, out, indent=1)
        out.write("\n")
    with open("tutorial_str.plist", "wb") as out:
        plistlib.dump({key: {"en": [key], "jp": [key]} for key in STORIES}, out)


def write_strings(name):
    entries = "".join(f"""    <key>{key}</key>
    <dict>
        <key>en</key><string>{en}</string>
        <key>jp</key><string>{jp}</string>
    </dict>
""" for key, (jp, en) in STRINGS.items())
    art.write_plist(name, f"<dict>\n{entries}</dict>\n")


def write_mold_types(name):
    entries = "".join(f"""    <key>{key}</key>
    <dict>
        <key>filename</key><string>{"mold.png" if key == "mold" else f"mold_{key}.png"}</string>
        <key>id</key><integer>{mold_id}</integer>
        <key>needStar</key><integer>{mold_id * 10}</integer>
        <key>rare</key><integer>1</integer>
        <key>shareText</key>
        <dict>
            <key>en</key><string>{key}</string>
            <key>jp</key><string>{key}</string>
        </dict>
    </dict>
""" for key, mold_id, _ in MOLDS)
    art.write_plist(name, f"<dict>\n{entries}</dict>\n")


def main():
    art.SCALE = 1
    folder = os.path.join(here, "SD")
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)
    art.write_atlas("launch", LAUNCH)
    art.write_atlas("friend", MOLD_ICONS)
    art.write_atlas("btn", BUTTONS)
    art.png("bg_cmn_dlg.png", 40, 40, art.dialog_frame)
    art.GLYPHS.update(LETTERS)
    art.GLYPHS.update(KANA)
    art.write_font("RM_32_WH_BK", (255, 255, 255, 255))
    write_mold_types("mold_type.plist")
    write_strings("bundle_string.plist")
    write_title_content()


if __name__ == "__main__":
    main()
