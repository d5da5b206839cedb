"""Stage previews for review: each stage drawn at its start from the built SD assets, one sheet per area
(content/contact/stages_<areaID>.png). Approximates the game's look: background, baked fills with
their outline, sprites, spike bar, gun."""
import json
import math
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

PLAY_W, PLAY_H, BELOW = 320, 430, 40


def load_atlas(assets, name):
    root = ET.parse(os.path.join(assets, "SD", name + ".plist")).getroot()[0]
    top = dict(zip([k.text for k in root[0::2]], root[1::2]))
    sheet = Image.open(os.path.join(assets, "SD", name + ".png")).convert("RGBA")
    frames = {}
    for key, value in zip(top["frames"][0::2], top["frames"][1::2]):
        entry = dict(zip([k.text for k in value[0::2]], [v.text for v in value[1::2]]))
        x, y, w, h = (int(n) for n in re.findall(r"-?\d+", entry["frame"]))
        cx, cy, _, _ = (int(n) for n in re.findall(r"-?\d+", entry["sourceColorRect"]))
        sw, sh = (int(n) for n in re.findall(r"-?\d+", entry["sourceSize"]))
        full = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
        full.paste(sheet.crop((x, y, x + w, y + h)), (cx, cy))
        frames[key.text] = full
    return frames


def _px(x, y):
    return x, PLAY_H - y


def _sprite(canvas, pic, x, y, degrees=0.0, scale=1.0, anchor=(0.5, 0.5)):
    if scale != 1.0:
        pic = pic.resize((max(1, round(pic.width * scale)), max(1, round(pic.height * scale))), Image.LANCZOS)
    ax, ay = anchor[0] * pic.width, (1 - anchor[1]) * pic.height
    pad = int(math.hypot(pic.width, pic.height)) + 2
    holder = Image.new("RGBA", (pad * 2, pad * 2), (0, 0, 0, 0))
    holder.paste(pic, (int(pad - ax), int(pad - ay)))
    holder = holder.rotate(degrees, resample=Image.BICUBIC)
    px, py = _px(x, y)
    canvas.alpha_composite(holder, (int(px - pad), int(py - pad)))


def _fill(canvas, pattern, points):
    mask = Image.new("L", canvas.size, 0)
    ImageDraw.Draw(mask).polygon(points, fill=255)
    tiles = Image.new("RGBA", canvas.size)
    for ty in range(0, canvas.height, pattern.height):
        for tx in range(0, canvas.width, pattern.width):
            tiles.paste(pattern, (tx, ty))
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(tiles, (0, 0), mask)
    draw = ImageDraw.Draw(layer)
    draw.line(points + [points[0]], fill=(20, 20, 20, 200), width=4, joint="curve")
    draw.line(points + [points[0]], fill=(255, 255, 255, 255), width=2, joint="curve")
    canvas.alpha_composite(layer)


def render(assets, area, stage, frames):
    canvas = Image.new("RGBA", (PLAY_W, PLAY_H + BELOW), (0, 0, 0, 255))
    with Image.open(os.path.join(assets, "SD", area["bg"])) as bg:
        canvas.alpha_composite(bg.convert("RGBA").crop((0, bg.height - PLAY_H, PLAY_W, bg.height)))
    with open(os.path.join(assets, "stages", f"{area['id']}-{stage['name']}.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for body in scene["body"]:
        props = {p["name"]: next(v for k, v in p.items() if k != "name") for p in body["customProperties"]}
        bx, by = body["position"]["x"] * 100, body["position"]["y"] * 100
        angle = body.get("angle", 0)
        if props.get("imageType") == "fill":
            verts = body["fixture"][0]["polygon"]["vertices"]
            c, s = math.cos(angle), math.sin(angle)
            points = [_px(bx + (vx * c - vy * s) * 100, by + (vx * s + vy * c) * 100)
                      for vx, vy in zip(verts["x"], verts["y"])]
            _fill(canvas, frames[props["imageName"]], points)
    for body in scene["body"]:
        props = {p["name"]: next(v for k, v in p.items() if k != "name") for p in body["customProperties"]}
        if props.get("imageType") == "sprite":
            _sprite(canvas, frames[props["imageName"]], body["position"]["x"] * 100, body["position"]["y"] * 100,
                    math.degrees(body.get("angle", 0)), props.get("imageScale", 0.0))
    _sprite(canvas, frames["toge.png"], 0, -30, anchor=(0, 0))
    _sprite(canvas, frames["bg_game_space.png"], 0, 0, anchor=(0, 1))
    _sprite(canvas, frames["gun.png"], 161, 405, anchor=(0.5, 0.7))
    _sprite(canvas, frames["target.png"], 160, 405, anchor=(0.5, 1))
    _sprite(canvas, frames["gun_base.png"], 160, 430)
    return canvas


def build(content, assets, areas, robots):
    frames = {}
    for name in ["gimic", "stage_effect"] + list(robots):
        frames.update(load_atlas(assets, name))
    for area in areas:
        shots = [render(assets, area, stage, frames) for stage in area["stage"]]
        cols = min(3, len(shots))
        rows = (len(shots) + cols - 1) // cols
        w, h = PLAY_W // 2, (PLAY_H + BELOW) // 2
        sheet = Image.new("RGB", (cols * (w + 6) + 6, rows * (h + 6) + 6), (255, 255, 255))
        for i, shot in enumerate(shots):
            small = shot.resize((w, h), Image.LANCZOS).convert("RGB")
            sheet.paste(small, (6 + (i % cols) * (w + 6), 6 + (i // cols) * (h + 6)))
        sheet.quantize(colors=256).save(os.path.join(content, "contact", f"stages_{area['id']}.png"), optimize=True)
