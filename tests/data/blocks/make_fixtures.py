#!/usr/bin/env python3
"""Writes the small atlases, pictures and font of the building-block and dialog tests (flat colours,
exact sizes), so that their golden pictures do not change with the game's art. Drawn with the stage
select fixtures' helpers.

Run from this folder after changing a frame; the outputs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stageselect", "art"))
import make_fixtures as art  # noqa: E402

FRAMES = {  # name: (x, y, w, h, colour)
    "gun_base.png": (0, 0, 20, 12, (128, 128, 128, 255)),
    "gun.png": (20, 0, 8, 24, (60, 60, 60, 255)),
    "target.png": (28, 0, 4, 16, (230, 40, 40, 255)),
    "icon_mold.png": (32, 0, 16, 16, (60, 200, 90, 255)),
    "icon_star.png": (48, 0, 16, 16, (250, 220, 40, 255)),
    "icon_time.png": (64, 0, 16, 16, (60, 110, 230, 255)),
    "icon_mold_use.png": (80, 0, 16, 16, (220, 60, 200, 255)),
    "btn_yellow.png": (96, 0, 60, 20, (250, 200, 40, 255)),
    "btn_green.png": (156, 0, 60, 20, (70, 190, 80, 255)),
    "eye_wide.png": (0, 32, 100, 50, (240, 150, 60, 255)),
    "eye_tall.png": (100, 32, 50, 100, (120, 200, 240, 255)),
    "eye_square.png": (150, 32, 100, 100, None),  # quadrants
    # What the dialog catalog names: a third button colour, the share buttons, molds and an area icon.
    "btn_red.png": (0, 144, 60, 20, (220, 60, 50, 255)),
    "btn_share_en.png": (60, 144, 60, 20, (40, 160, 240, 255)),
    "btn_share_jp.png": (120, 144, 60, 20, (30, 120, 200, 255)),
    "mold_grape.png": (180, 144, 32, 32, (140, 70, 200, 255)),
    "mold.png": (212, 144, 32, 32, (90, 210, 120, 255)),
    "stageicon_area2.png": (0, 176, 48, 48, (200, 170, 120, 255)),
}
STORY_FRAMES = {"story_bg.png": (0, 0, 300, 120, (245, 235, 210, 255))}

# Every glyph of the box font is the same white box with a black edge; it covers ASCII and kana,
# which is all the buttons' labels use.
GLYPH = (12, 16)
GLYPH_IDS = list(range(33, 127)) + list(range(0x3041, 0x3100))


def quadrant(x, y):
    left, top = x < 50, y < 50
    if top:
        return (230, 40, 40, 255) if left else (40, 90, 230, 255)
    return (40, 200, 80, 255) if left else (255, 255, 255, 255)


def frames_colour(frames):
    return lambda x, y: atlas_colour(x, y, frames)


def atlas_colour(x, y, frames=FRAMES):
    for (fx, fy, fw, fh, colour) in frames.values():
        if fx <= x < fx + fw and fy <= y < fy + fh:
            if colour is None:
                return quadrant(x - fx, y - fy)
            edge = x in (fx, fx + fw - 1) or y in (fy, fy + fh - 1)
            return tuple(c // 2 for c in colour[:3]) + (255,) if edge else colour
    return (0, 0, 0, 0)


def dialog_background(x, y):
    if min(x, y, 39 - x, 39 - y) < 2:
        return (250, 230, 190, 255)
    if min(x, y, 39 - x, 39 - y) < 10:
        return (150, 90, 40, 255)
    return (60, 40, 30, 235)


def box_glyph(x, y):
    edge = x in (0, GLYPH[0] - 1) or y in (0, GLYPH[1] - 1)
    return (0, 0, 0, 255) if edge else (255, 255, 255, 255)


def box_font(name, page):
    width, height = GLYPH
    lines = [
        'info face="Box Test" size=-16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        "padding=0,0,0,0 spacing=1,1 outline=0",
        f"common lineHeight=20 base={height} scaleW={width} scaleH={height} pages=1 packed=0 alphaChnl=0 "
        "redChnl=0 greenChnl=0 blueChnl=0",
        f'page id=0 file="{page}"',
        f"chars count={len(GLYPH_IDS) + 1}",
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15",
    ]
    for glyph in GLYPH_IDS:
        lines.append(f"char id={glyph} x=0 y=0 width={width} height={height} xoffset=0 yoffset=2 "
                     f"xadvance={width + 1} page=0 chnl=15")
    with open(name, "w") as out:
        out.write("\n".join(lines) + "\n")
    art.png(page, width, height, box_glyph)


art.png("blocks.png", 256, 224, atlas_colour)
art.write_sheet("blocks.plist", "blocks.png", (256, 224), FRAMES)
art.png("other.png", 8, 8, lambda x, y: (200, 100, 0, 255))
art.write_sheet("other.plist", "other.png", (8, 8), {"dot.png": (0, 0, 8, 8, None)})
art.png("dlg_bg.png", 40, 40, dialog_background)
# The dialog catalog's own names for the same kind of content.
art.png("bg_cmn_dlg.png", 40, 40, dialog_background)
art.png("tutorial.png", 300, 120, frames_colour(STORY_FRAMES))
art.write_sheet("tutorial.plist", "tutorial.png", (300, 120), STORY_FRAMES)
box_font("RM_32_WH_BK.fnt", "box_font.png")
