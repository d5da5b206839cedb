"""Bitmap fonts (BMFont text format) baked from M+ 1 Black, and the TrueType copy the game loads."""
import os
import shutil

import freetype
from PIL import Image, ImageChops

FACE = "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf"
LICENCE = "/usr/share/doc/fonts-mplus/copyright"
TTF_NAME = "rounded-mplus-1c-black.ttf"
SIZES = {"SD": 32, "HD": 64}
# name: (fill, outline); the outline is baked into the pictures
STYLES = {
    "RM_32_WH_BK": ((255, 255, 255), (28, 20, 16)),
    "RM_32_WH_Y": ((255, 225, 74), (28, 20, 16)),
    "RM_32_WH_R": ((255, 74, 61), (255, 255, 255)),
}
PAGE = {"SD": 1024, "HD": 2048}


def glyph_set(texts):
    chars = {chr(c) for c in range(32, 127)}
    for t in texts:
        chars.update(ch for ch in t if ch not in "\n\r\t")
    return sorted(chars)


def _disc(radius):
    return [(dx, dy) for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)
            if dx * dx + dy * dy <= radius * radius + radius]


def _render(face, ch, radius):
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL)
    g = face.glyph
    bm = g.bitmap
    advance = g.advance.x / 64
    if bm.width == 0 or bm.rows == 0:
        return None, 0, 0, advance
    rows = [bytes(bm.buffer[r * bm.pitch:r * bm.pitch + bm.width]) for r in range(bm.rows)]
    fill = Image.frombytes("L", (bm.width, bm.rows), b"".join(rows))
    return fill, g.bitmap_left, g.bitmap_top, advance


def _bake(fill, radius, colours):
    w, h = fill.width + 2 * radius, fill.height + 2 * radius
    core = Image.new("L", (w, h), 0)
    core.paste(fill, (radius, radius))
    ring = Image.new("L", (w, h), 0)
    for dx, dy in _disc(radius):
        ring = ImageChops.lighter(ring, ImageChops.offset(core, dx, dy))
    out = Image.new("RGBA", (w, h), colours[1] + (0,))
    out.putalpha(ring)
    top = Image.new("RGBA", (w, h), colours[0] + (0,))
    top.putalpha(core)
    out.alpha_composite(top)
    return out


def bake(name, colours, res, chars, out_dir):
    size = SIZES[res]
    radius = max(2, size // 16)
    face = freetype.Face(FACE)
    face.set_pixel_sizes(0, size)
    ascender = face.size.ascender // 64
    line_height = face.size.height // 64 + radius
    base = ascender + radius
    glyphs = []
    for ch in chars:
        fill, left, top, advance = _render(face, ch, radius)
        pic = _bake(fill, radius, colours) if fill is not None else None
        glyphs.append((ch, pic, left - radius, base - top - radius, round(advance) + radius))
    drawn = [g for g in glyphs if g[1] is not None]
    pics = {g[0]: g[1] for g in drawn}
    pages = _pack(drawn, PAGE[res])
    height = PAGE[res]
    if len(pages) == 1:
        used = max(y + pics[ch].height + 1 for ch, (_, y) in pages[0].items())
        height = (used + 15) // 16 * 16
    lines = [f'info face="M PLUS 1 Black" size={size} bold=0 italic=0 charset="" unicode=1 stretchH=100 '
             f'smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline={radius}',
             f'common lineHeight={line_height} base={base} scaleW={PAGE[res]} scaleH={height} '
             f'pages={len(pages)} packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0']
    for i, _ in enumerate(pages):
        suffix = "" if i == 0 else f"_{i}"
        lines.append(f'page id={i} file="{name}{suffix}.png"')
    lines.append(f"chars count={len(glyphs)}")
    where = {ch: (page, pos) for page, placed in enumerate(pages) for ch, pos in placed.items()}
    for ch, pic, xo, yo, adv in glyphs:
        page, (x, y) = where.get(ch, (0, (0, 0)))
        w, h = (pic.width, pic.height) if pic is not None else (0, 0)
        lines.append(f"char id={ord(ch)} x={x} y={y} width={w} height={h} xoffset={xo} yoffset={yo} "
                     f"xadvance={adv} page={page} chnl=15")
    lines.append("kernings count=0")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, name + ".fnt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    for i, placed in enumerate(pages):
        sheet = Image.new("RGBA", (PAGE[res], height), (0, 0, 0, 0))
        for ch, pos in placed.items():
            sheet.paste(pics[ch], pos)
        suffix = "" if i == 0 else f"_{i}"
        sheet.save(os.path.join(out_dir, f"{name}{suffix}.png"), optimize=True)


def _pack(drawn, side):
    """Shelf packing: glyphs sorted by height, rows left to right, a new page when one is full."""
    pages, placed = [], {}
    x = y = row = 0
    for ch, pic, *_ in sorted(drawn, key=lambda g: (-g[1].height, g[0])):
        w, h = pic.width + 2, pic.height + 2
        if x + w > side:
            x, y, row = 0, y + row, 0
        if y + h > side:
            pages.append(placed)
            placed, x, y, row = {}, 0, 0, 0
        placed[ch] = (x + 1, y + 1)
        x += w
        row = max(row, h)
    pages.append(placed)
    return pages


def build(content, assets, texts):
    with open(os.path.join(content, "fonts", "code_texts.txt"), encoding="utf-8") as f:
        texts = list(texts) + [line for line in f.read().splitlines() if not line.startswith("#")]
    chars = glyph_set(texts)
    face = freetype.Face(FACE)
    absent = [ch for ch in chars if not ch.isspace() and face.get_char_index(ord(ch)) == 0]
    if absent:
        raise ValueError(f"{FACE} has no glyph for {''.join(absent)!r}")
    for res in SIZES:
        for name, colours in STYLES.items():
            bake(name, colours, res, chars, os.path.join(assets, res))
    fonts = os.path.join(assets, "gamedata", "fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copyfile(FACE, os.path.join(fonts, TTF_NAME))
    shutil.copyfile(LICENCE, os.path.join(fonts, "rounded-mplus-1c-black.LICENSE.txt"))
    return chars
