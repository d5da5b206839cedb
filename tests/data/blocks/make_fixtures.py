#!/usr/bin/env python3
"""Writes the small atlases and pictures of the building-block tests (flat colours, exact sizes).

Run from this folder after changing a frame; the outputs are committed.
"""
import struct
import zlib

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
}


def png(name, w, h, colour_at):
    rows = b""
    for y in range(h):
        rows += b"\0" + b"".join(bytes(colour_at(x, y)) for x in range(w))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9))
                  + chunk(b"IEND", b""))


def quadrant(x, y):
    left, top = x < 50, y < 50
    if top:
        return (230, 40, 40, 255) if left else (40, 90, 230, 255)
    return (40, 200, 80, 255) if left else (255, 255, 255, 255)


def atlas_colour(x, y):
    for (fx, fy, fw, fh, colour) in FRAMES.values():
        if fx <= x < fx + fw and fy <= y < fy + fh:
            if colour is None:
                return quadrant(x - fx, y - fy)
            edge = x in (fx, fx + fw - 1) or y in (fy, fy + fh - 1)
            return tuple(c // 2 for c in colour[:3]) + (255,) if edge else colour
    return (0, 0, 0, 0)


def plist(name, texture, size, frames):
    entries = ""
    for frame, (x, y, w, h, _) in frames.items():
        entries += f"""        <key>{frame}</key>
        <dict>
            <key>aliases</key><array/>
            <key>spriteOffset</key><string>{{0,0}}</string>
            <key>spriteSize</key><string>{{{w},{h}}}</string>
            <key>spriteSourceSize</key><string>{{{w},{h}}}</string>
            <key>textureRect</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>
            <key>textureRotated</key><false/>
        </dict>
"""
    with open(name, "w") as out:
        out.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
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
</plist>
""")


def dialog_background(x, y):
    if min(x, y, 39 - x, 39 - y) < 2:
        return (250, 230, 190, 255)
    if min(x, y, 39 - x, 39 - y) < 10:
        return (150, 90, 40, 255)
    return (60, 40, 30, 235)


png("blocks.png", 256, 144, atlas_colour)
plist("blocks.plist", "blocks.png", (256, 144), FRAMES)
png("other.png", 8, 8, lambda x, y: (200, 100, 0, 255))
plist("other.plist", "other.png", (8, 8), {"dot.png": (0, 0, 8, 8, None)})
png("dlg_bg.png", 40, 40, dialog_background)
