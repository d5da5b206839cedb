#!/usr/bin/env python3
"""Writes the title tests' golden-picture content in SD/ (one pixel a point): the launch atlas (a
banded background and a logo per language) and the text catalog that names the logo.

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

STRINGS = {"logo": ("logo_jp.png", "logo_en.png")}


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


def main():
    art.SCALE = 1
    folder = os.path.join(here, "SD")
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)
    art.write_atlas("launch", LAUNCH)
    write_strings("bundle_string.plist")


if __name__ == "__main__":
    main()
