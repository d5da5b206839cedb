#!/usr/bin/env python3
"""Writes the stage select tests' art: small atlases of flat-coloured frames under the names the screen
asks for, area backgrounds, the dialog frame and a blocky bitmap font of digits, "/" and "OK", in SD/
(one pixel a point) and HD/ (two).

The art stands apart from assets/ so the shipped pictures can change without touching the golden
pictures. Run from this folder after changing a frame; the outputs are committed.
"""
import os
import plistlib
import struct
import zlib

ATLASES = {  # atlas: {frame: (w, h, colour)}; frames are packed in a row
    "stage_select": {
        "stage_area_bg.png": (320, 600, "frame"),
        "area_arrow.png": (18, 12, (250, 120, 40, 255)),
        "area_icon_bg_normal.png": (56, 56, (90, 90, 110, 255)),
        "area_icon_bg_selected.png": (56, 56, (250, 200, 60, 255)),
        "stage_icon_locked.png": (56, 56, (70, 70, 70, 255)),
        "stage_icon_notclear.png": (56, 56, (60, 140, 220, 255)),
        "stage_icon_normal.png": (56, 56, (60, 190, 110, 255)),
        "stage_icon_gold.png": (56, 56, (240, 190, 30, 255)),
        "stage_icon_star.png": (10, 10, (255, 250, 120, 255)),
        "crown.png": (24, 16, (250, 80, 160, 255)),
    },
    "stageicon": {f"stageicon_area{i}.png": (44, 44, c) for i, c in enumerate(
        [(200, 80, 80, 255), (80, 200, 80, 255), (80, 80, 200, 255), (200, 200, 80, 255), (200, 80, 200, 255)],
        start=1)},
    "icon": {
        "icon_lock.png": (20, 24, (30, 30, 30, 255)),
        "icon_star_s.png": (12, 12, (255, 230, 60, 255)),
        "icon_mold.png": (16, 16, (60, 200, 90, 255)),
        "icon_star.png": (16, 16, (250, 220, 40, 255)),
    },
    "btn": {
        "btn_return.png": (30, 30, (220, 60, 60, 255)),
        "btn_yellow.png": (100, 36, (250, 200, 40, 255)),
        "btn_green.png": (100, 36, (70, 190, 80, 255)),
    },
    "ui": {"bg_area_info.png": (300, 50, (40, 40, 60, 200))},
    "tutorial": {"story_bg.png": (300, 200, (250, 240, 220, 255))},
}
BACKGROUNDS = {f"bg_area{i}.png": c for i, c in enumerate(
    [(120, 60, 60), (60, 120, 60), (60, 60, 120), (120, 120, 60), (120, 60, 120)], start=1)}

GLYPHS = {  # 3 x 5 pixel patterns, drawn 4 times larger
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "/": "001001010100100", "O": "111101101101111",
    "K": "101101110101101",
}
SCALE = 1  # pixels a point, set per folder below


def png(name, w, h, colour_at):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(colour_at(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def frame_colour(x, y, w, h, colour):
    if colour == "frame":  # opaque bands along the bottom and the top, the middle transparent
        px, py, from_bottom = x // SCALE, y // SCALE, (h - 1 - y) // SCALE
        if from_bottom < 120 or py < 12 or px < 4 or px >= w // SCALE - 4:
            return (90, 60, 40, 255) if (px + py) % 16 else (130, 90, 60, 255)
        return (0, 0, 0, 0)
    edge = min(x, y, w - 1 - x, h - 1 - y) < SCALE
    return tuple(c // 2 for c in colour[:3]) + (255,) if edge else colour


def write_atlas(atlas, frames):
    placed, x = {}, 0
    for name, (w, h, colour) in frames.items():
        w, h = w * SCALE, h * SCALE
        placed[name] = (x, 0, w, h, colour)
        x += w + 2
    width, height = x, max(h for (_, _, _, h, _) in placed.values())

    def colour_at(px, py):
        for (fx, fy, fw, fh, colour) in placed.values():
            if fx <= px < fx + fw and fy <= py < fy + fh:
                return frame_colour(px - fx, py - fy, fw, fh, colour)
        return (0, 0, 0, 0)

    png(atlas + ".png", width, height, colour_at)
    write_sheet(atlas + ".plist", atlas + ".png", (width, height), placed)


def write_sheet(name, texture, size, frames):
    """Writes the sprite sheet of `texture` (size in pixels) with its frames {name: (x, y, w, h, ...)}."""
    entries = ""
    for frame, (fx, fy, w, h, *_) in frames.items():
        entries += f"""        <key>{frame}</key>
        <dict>
            <key>aliases</key><array/>
            <key>spriteOffset</key><string>{{0,0}}</string>
            <key>spriteSize</key><string>{{{w},{h}}}</string>
            <key>spriteSourceSize</key><string>{{{w},{h}}}</string>
            <key>textureRect</key><string>{{{{{fx},{fy}}},{{{w},{h}}}}}</string>
            <key>textureRotated</key><false/>
        </dict>
"""
    write_plist(name, f"""<dict>
    <key>frames</key>
    <dict>
{entries}    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>3</integer>
        <key>pixelFormat</key><string>RGBA8888</string>
        <key>premultiplyAlpha</key><false/>
        <key>realTextureFileName</key><string>{texture}</string>
        <key>size</key><string>{{{size[0]},{size[1]}}}</string>
        <key>textureFileName</key><string>{texture}</string>
    </dict>
</dict>
""")


def write_plist(name, root):
    """Writes an XML property list of the root element `root` (its lines, each ending in a newline)."""
    with open(name, "w") as out:
        out.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
{root}</plist>
""")


def glyph_size():
    pixel = 4 * SCALE
    return 3 * pixel + 2 * SCALE, 5 * pixel + 2 * SCALE  # with an outline of one point


def glyph_on(pattern, x, y):
    pixel = 4 * SCALE
    gx, gy = (x - SCALE) // pixel, (y - SCALE) // pixel
    return 0 <= gx < 3 and 0 <= gy < 5 and SCALE <= x and SCALE <= y and pattern[gy * 3 + gx] == "1"


def write_font(name, fill):
    GLYPH_W, GLYPH_H = glyph_size()
    chars = list(GLYPHS)
    width = GLYPH_W * len(chars)

    def colour_at(x, y):
        pattern = GLYPHS[chars[x // GLYPH_W]]
        lx = x % GLYPH_W
        if glyph_on(pattern, lx, y):
            return fill
        reach = range(-SCALE, SCALE + 1)
        near = any(glyph_on(pattern, lx + dx, y + dy) for dx in reach for dy in reach)
        return (0, 0, 0, 255) if near else (0, 0, 0, 0)

    png(name + ".png", width, GLYPH_H, colour_at)
    lines = [f'info face="Blocks" size=-{GLYPH_H} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 '
             f'aa=1 padding=0,0,0,0 spacing=1,1 outline=1',
             f"common lineHeight={GLYPH_H + 4 * SCALE} base={GLYPH_H} scaleW={width} scaleH={GLYPH_H} pages=1 packed=0",
             f'page id=0 file="{name}.png"', f"chars count={len(chars) + 1}",
             f"char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance={GLYPH_W} page=0 chnl=15"]
    for i, c in enumerate(chars):
        lines.append(f"char id={ord(c)} x={i * GLYPH_W} y=0 width={GLYPH_W} height={GLYPH_H} xoffset=0 "
                     f"yoffset=2 xadvance={GLYPH_W} page=0 chnl=15")
    with open(name + ".fnt", "w") as out:
        out.write("\n".join(lines) + "\n")


def background(colour):
    def colour_at(x, y):
        shade = (y // (40 * SCALE)) % 2 * 20
        return (min(255, colour[0] + shade), min(255, colour[1] + shade), min(255, colour[2] + shade), 255)
    return colour_at


def dialog_frame(x, y):
    inset = min(x, y, 40 * SCALE - 1 - x, 40 * SCALE - 1 - y)
    if inset < 2 * SCALE:
        return (250, 230, 190, 255)
    return (150, 90, 40, 255) if inset < 10 * SCALE else (60, 40, 30, 235)


def octagon(radius):
    r, s = radius * 0.92388, radius * 0.38268
    return [(r, s), (s, r), (-s, r), (-r, s), (-r, -s), (-s, -r), (s, -r), (r, -s)]


# The body shapes the stage and the title take from "parts.plist", in points: a mold (category 2, so
# scrap passes through molds), a scrap piece and the spike bar (anchored at its bottom left corner).
SHAPES = {
    "mold": ((0.5, 0.5), 2, 1.0, 0.5, 0.3, octagon(12)),
    "scrap1": ((0.5, 0.5), 1, 1.0, 0.4, 0.4, octagon(6)),
    "toge": ((0, 0), 1, 0.0, 0.5, 0.0, [(0, 0), (320, 0), (320, 72), (0, 72)]),
}


def write_shapes(name):
    def number(v):
        return f"{v:g}"

    bodies = {}
    for body, (anchor, category, density, friction, restitution, polygon) in SHAPES.items():
        bodies[body] = {
            "anchorpoint": "{%s,%s}" % anchor,
            "fixtures": [{
                "density": density, "filter_categoryBits": category, "filter_groupIndex": 0,
                "filter_maskBits": 65535, "fixture_type": "POLYGON", "friction": friction, "isSensor": 0,
                "polygons": [["{%s,%s}" % (number(x), number(y)) for x, y in polygon]],
                "restitution": restitution,
            }],
        }
    with open(name, "wb") as out:
        plistlib.dump({"bodies": bodies, "metadata": {"format": 1, "ptm_ratio": 100.0}}, out)


def main():
    global SCALE
    here = os.path.dirname(os.path.abspath(__file__))
    for folder, SCALE in (("SD", 1), ("HD", 2)):
        os.makedirs(os.path.join(here, folder), exist_ok=True)
        os.chdir(os.path.join(here, folder))
        for atlas, frames in ATLASES.items():
            write_atlas(atlas, frames)
        for name, colour in BACKGROUNDS.items():
            png(name, 320 * SCALE, 600 * SCALE, background(colour))
        png("bg_cmn_dlg.png", 40 * SCALE, 40 * SCALE, dialog_frame)
        write_font("RM_32_WH_BK", (255, 255, 255, 255))
        write_font("RM_32_WH_Y", (255, 230, 60, 255))


if __name__ == "__main__":  # other fixture sets import the drawing helpers
    main()
