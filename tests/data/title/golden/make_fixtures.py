#!/usr/bin/env python3
"""Writes the title tests' golden-picture content in SD/ (one pixel a point): the launch atlas (a
banded background and a logo per language), four mold types with their icons, the mold panel's frame,
button and bitmap font, and the text catalog that names the logo and the panel's heading.

Drawn with the stage select fixtures' helpers so the shipped art can change without touching the golden
pictures. Run from anywhere after changing a frame; the outputs are committed.
"""
import os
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
BUTTONS = {"btn_yellow.png": (100, 36, (250, 200, 40, 255))}
# The panel's heading in the font's blocky letters.
LETTERS = {"S": "111100111001111", "E": "111100111100111", "L": "100100100100111", "C": "111100100100111",
           "T": "111010010010010"}

STRINGS = {"logo": ("logo_jp.png", "logo_en.png"), "select_mold": ("SELECT", "SELECT")}


def write_strings(name):
    entries = "".join(f"""    <key>{key}</key>
    <dict>
        <key>en</key><string>{en}</string>
        <key>jp</key><string>{jp}</string>
    </dict>
""" for key, (jp, en) in STRINGS.items())
    with open(name, "w") as out:
        out.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
{entries}</dict>
</plist>
""")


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
    with open(name, "w") as out:
        out.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
{entries}</dict>
</plist>
""")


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
    art.write_font("RM_32_WH_BK", (255, 255, 255, 255))
    write_mold_types("mold_type.plist")
    write_strings("bundle_string.plist")


if __name__ == "__main__":
    main()
