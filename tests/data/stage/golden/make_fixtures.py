#!/usr/bin/env python3
"""Writes the stage screen's golden-picture content, laid out as the game's assets are: SD/ (one pixel a
point) with every atlas the stage requests, the area background and the bitmap fonts; physics/ with the
body shapes; gamedata/ with the catalogs and the explosion's armature; stages/ with two small R.U.B.E.
scenes: "area1-1" (two robots on ledges, to aim and fire the jet at) and "area1-2" (a robot falling onto
the spike bar at once while another stays on its ledge, for the destruction).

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

ATLASES = {  # atlas: {frame: (w, h, colour)}, sizes in points
    "friend": {
        "mold.png": (28, 28, (60, 200, 90, 255)),
        "gizagiza.png": (14, 14, (250, 250, 120, 255)),
        "shock_wave.png": (48, 48, (200, 240, 255, 160)),
        "goast.png": (28, 32, (220, 220, 240, 200)),
        "mowamowa.png": (22, 22, (170, 240, 170, 200)),
        "light_circle.png": (40, 40, (255, 255, 200, 220)),
        "peke.png": (18, 18, (230, 40, 40, 255)),
    },
    "icon": {
        "icon_mold.png": (24, 24, (60, 200, 90, 255)),
        "icon_mold_use.png": (24, 24, (230, 80, 80, 255)),
        "icon_star.png": (24, 24, (250, 220, 40, 255)),
        "icon_star_s.png": (16, 16, (255, 230, 60, 255)),
        "icon_time.png": (24, 24, (230, 230, 230, 255)),
        "icon_lock.png": (28, 29, (30, 30, 30, 255)),
    },
    "gimic": {
        "pattern_brick.png": (32, 32, (170, 90, 60, 255)),
        "pattern_wood.png": (32, 32, (150, 110, 60, 255)),
    },
    "explosion": {
        "explosion_flash.png": (96, 96, (255, 250, 200, 230)),
        "explosion_ring.png": (120, 120, (255, 160, 60, 180)),
    },
    "btn": {
        "btn_retry.png": (40, 42, (250, 200, 40, 255)),
        "btn_menu.png": (40, 42, (70, 140, 230, 255)),
        "btn_help.png": (40, 42, (70, 190, 80, 255)),
        "btn_back.png": (44, 46, (220, 60, 60, 255)),
        "btn_yellow.png": (128, 46, (250, 200, 40, 255)),
        "btn_green.png": (128, 46, (70, 190, 80, 255)),
        "btn_red.png": (128, 46, (220, 60, 60, 255)),
    },
    "scrap": {f"scrap{i}.png": (24, 24, c) for i, c in enumerate(
        [(150, 150, 160, 255), (120, 120, 130, 255), (180, 170, 150, 255)], start=1)},
    "stage_effect": {
        "bg_game_space.png": (320, 340, (30, 30, 70, 255)),
        "gun.png": (28, 50, (240, 190, 60, 255)),
        "gun_base.png": (56, 38, (60, 110, 200, 255)),
        "second_arrow.png": (30, 40, (255, 230, 60, 255)),
        "target.png": (16, 114, (255, 255, 255, 90)),
        "toge.png": (320, 76, (210, 210, 220, 255)),
    },
    "stageicon": {"stageicon_area1.png": (64, 64, (200, 80, 80, 255))},
    "ui": {
        "bg_area_info.png": (310, 66, (40, 40, 60, 230)),
        "bg_se_rect.png": (320, 180, (30, 30, 50, 200)),
        "bg_new_record.png": (320, 50, (60, 40, 80, 230)),
        "text_best_record.png": (130, 28, (250, 220, 40, 255)),
        "clear_star.png": (40, 40, (250, 220, 40, 255)),
        "unclear_star.png": (40, 40, (90, 90, 90, 255)),
    },
    "clear_effect": {"clear_burst.png": (60, 60, (255, 240, 160, 200))},
    "robo_box": {
        "robo_box_body.png": (40, 35, (140, 160, 200, 255)),
        "robo_box_shape.png": (46, 41, (255, 255, 255, 255)),
        "robo_box_broken1.png": (24, 20, (140, 160, 200, 255)),
        "robo_box_broken2.png": (24, 24, (110, 130, 170, 255)),
        "robo_box_broken3.png": (22, 22, (170, 190, 230, 255)),
    },
}
FONTS = {"RM_32_WH_BK": (255, 255, 255, 255), "RM_32_WH_Y": (255, 230, 60, 255), "RM_32_WH_R": (240, 80, 80, 255)}
COLON = {":": "000010000010000"}  # the play time's separators

# The explosion: a flash and a ring around the robot, the silhouette's cue at frame 6, the burst at
# frame 60 (the silhouette has faded in 0.5 s by then, and the stage is at its darkest).
ARMATURE = {
    "format": "zorvel-armature", "version": 1,
    "armatures": [{
        "name": "ZorvelAnimations", "size": [200, 200],
        "bones": [{"name": "flash", "frame": "explosion_flash.png", "blend": "additive"},
                  {"name": "ring", "frame": "explosion_ring.png", "blend": "alpha"}],
        "animations": [{
            "name": "explosion", "length": 90, "fps": 60, "loop": False,
            "tracks": {
                "flash": [{"frame": 0, "scale": 0.2, "opacity": 255}, {"frame": 30, "scale": 1.2, "opacity": 120},
                          {"frame": 60, "scale": 2.0, "opacity": 0}],
                "ring": [{"frame": 0, "scale": 0.1, "opacity": 0}, {"frame": 40, "scale": 0.6, "opacity": 200},
                         {"frame": 90, "scale": 2.5, "opacity": 0}],
            },
            "events": [{"frame": 6, "name": "first_light_end"}, {"frame": 60, "name": "explosion"}],
        }],
    }],
}


def box(name, x, y, half_w, half_h, strings, kind=0, velocity=(0, 0), density=1.0, scale=None):
    properties = [{"name": key, "string": value} for key, value in strings]
    if scale is not None:
        properties.append({"name": "imageScale", "float": scale})
    return {
        "name": name, "type": kind, "position": {"x": x, "y": y}, "angle": 0, "awake": True,
        "linearVelocity": {"x": velocity[0], "y": velocity[1]},
        "fixture": [{"name": "fixture", "density": density, "friction": 0.5, "restitution": 0.1,
                     "filter-categoryBits": 1, "filter-maskBits": 65535,
                     "polygon": {"vertices": {"x": [-half_w, half_w, half_w, -half_w],
                                              "y": [-half_h, -half_h, half_h, half_h]}}}],
        "customProperties": properties,
    }


def fill(name, x, y, half_w, half_h, pattern, kind="wall"):
    return box(name, x, y, half_w, half_h, [("imageType", "fill"), ("imageName", pattern), ("type", kind)])


def robot(name, x, y, velocity=(0, 0)):
    return box(name, x, y, 0.2, 0.175, [("imageType", "sprite"), ("imageName", "robo_box_body.png"),
                                         ("type", "enemy"), ("enemyName", "robo_box")],
               kind=2, velocity=velocity, density=0.6, scale=1.0)


def walls():
    return [fill("left wall", 0.05, 2.55, 0.05, 3.15, "pattern_brick.png"),
            fill("right wall", 3.15, 2.55, 0.05, 3.15, "pattern_brick.png")]


STAGES = {
    "area1-1": walls() + [fill("left ledge", 0.95, 1.8, 0.35, 0.08, "pattern_wood.png"), robot("left", 0.95, 2.06),
                          fill("right ledge", 2.25, 1.8, 0.35, 0.08, "pattern_wood.png"),
                          robot("right", 2.25, 2.06)],
    "area1-2": walls() + [fill("ledge", 0.95, 1.8, 0.35, 0.08, "pattern_wood.png"), robot("keeper", 0.95, 2.06),
                          robot("faller", 1.6, 0.99, velocity=(0, -3))],
}


def write_stage(name, bodies):
    scene = {"gravity": {"x": 0, "y": -10}, "allowSleep": True, "autoClearForces": True, "warmStarting": True,
             "continuousPhysics": True, "subStepping": False, "stepsPerSecond": 60, "velocityIterations": 10,
             "positionIterations": 10, "joint": [], "body": bodies}
    with open(name + ".json", "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


def level(name):
    return {"enemies": "robo_box", "name": name, "starCondition": [9999, 4], "tutorial": False,
            "unlockAreaStars": 0, "unlockLevel": "", "unlockTotalStars": 0}


CATALOGS = {
    "area_data.plist": ["area1"],
    "area1.plist": {"areaName_en": "Fixture Field", "areaName_jp": "Fixture Field", "bgName": "bg_area1.png",
                    "unlockCondition": "", "levels": [level("1"), level("2")]},
    "enemyData.plist": {"robo_box": {"numBroken": 3}},
    "mold_type.plist": {"mold": {"filename": "mold.png", "id": 0, "needStar": 0, "rare": 1,
                                 "shareText": {"en": "mold", "jp": "mold"}}},
    "bundle_string.plist": {"game_start": {"en": "OK", "jp": "OK"},
                            "star_condition": {"en": "Stars", "jp": "Stars"}},
}


def write_catalogs():
    for name, value in CATALOGS.items():
        with open(name, "wb") as out:
            plistlib.dump(value, out)
    with open("ZorvelAnimations.ExportJson", "w") as out:
        json.dump(ARMATURE, out, indent=1)
        out.write("\n")


def main():
    art.SCALE = 1
    art.GLYPHS.update(COLON)
    for folder in ("SD", "physics", "gamedata", "stages"):
        os.makedirs(os.path.join(here, folder), exist_ok=True)
    os.chdir(os.path.join(here, "SD"))
    for atlas, frames in ATLASES.items():
        art.write_atlas(atlas, frames)
    art.png("bg_area1.png", 320, 600, art.background((70, 120, 90)))
    art.png("bg_cmn_dlg.png", 40, 40, art.dialog_frame)
    for font, colour in FONTS.items():
        art.write_font(font, colour)
    os.chdir(os.path.join(here, "physics"))
    art.write_shapes("parts.plist")
    os.chdir(os.path.join(here, "gamedata"))
    write_catalogs()
    os.chdir(os.path.join(here, "stages"))
    for name, bodies in STAGES.items():
        write_stage(name, bodies)


if __name__ == "__main__":
    main()
