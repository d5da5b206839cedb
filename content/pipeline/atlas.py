"""Sprite-sheet atlases: trimmed frames packed into one PNG plus a format-2 property list."""
import os

from PIL import Image

import maxrects
import plist

PADDING = 2


def trim(image):
    """Returns (trimmed image, (x, y, w, h) of the opaque part in the untrimmed picture)."""
    box = image.getchannel("A").getbbox()
    if box is None:
        box = (0, 0, 1, 1)
    x0, y0, x1, y1 = box
    return image.crop(box), (x0, y0, x1 - x0, y1 - y0)


def frame_entry(pos, rect, source):
    x, y = pos
    cx, cy, cw, ch = rect
    sw, sh = source
    ox = cx + cw / 2 - sw / 2
    oy = sh / 2 - (cy + ch / 2)
    return {
        "frame": f"{{{{{x},{y}}},{{{cw},{ch}}}}}",
        "offset": f"{{{_num(ox)},{_num(oy)}}}",
        "rotated": False,
        "sourceColorRect": f"{{{{{cx},{cy}}},{{{cw},{ch}}}}}",
        "sourceSize": f"{{{sw},{sh}}}",
    }


def _num(v):
    return str(int(v)) if float(v).is_integer() else str(v)


def build(name, frame_pngs, out_dir):
    """frame_pngs: {frame name: png path}. Writes out_dir/name.png and name.plist."""
    names = sorted(frame_pngs)
    trimmed = []
    for n in names:
        with Image.open(frame_pngs[n]) as im:
            full = im.convert("RGBA")
        part, rect = trim(full)
        trimmed.append((part, rect, full.size))
    width, height, places = maxrects.pack([t[0].size for t in trimmed], PADDING)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    frames = {}
    for n, (part, rect, size), pos in zip(names, trimmed, places):
        sheet.paste(part, pos)
        frames[n] = frame_entry(pos, rect, size)
    os.makedirs(out_dir, exist_ok=True)
    png = os.path.join(out_dir, name + ".png")
    sheet.save(png, optimize=True)
    plist.write(os.path.join(out_dir, name + ".plist"), {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": name + ".png",
            "textureFileName": name + ".png",
            "size": f"{{{width},{height}}}",
        },
    })
    return png
