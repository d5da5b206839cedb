"""parts.plist (PhysicsEditor, Box2D generic) from content/physics/parts.toml."""
import math
import os
import tomllib

import plist
from plist import Real


def octagon(radius):
    return [(radius * math.cos(math.pi * 2 * i / 8 + math.pi / 8),
             radius * math.sin(math.pi * 2 * i / 8 + math.pi / 8)) for i in range(8)]


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def polygon_of(shape):
    if "octagon_radius" in shape:
        return octagon(shape["octagon_radius"])
    return box(*shape["box"])


def _pt(x, y):
    return f"{{{round(x, 4):g},{round(y, 4):g}}}"


def load(content):
    with open(os.path.join(content, "physics", "parts.toml"), "rb") as f:
        return tomllib.load(f)


def build(content, assets):
    parts = load(content)
    bodies = {}
    for name, shape in parts.items():
        if not isinstance(shape, dict):
            continue
        bodies[name] = {
            "anchorpoint": _pt(*shape["anchor"]),
            "fixtures": [{
                "density": Real(shape["density"]),
                "friction": Real(shape["friction"]),
                "restitution": Real(shape["restitution"]),
                "filter_categoryBits": shape["category"],
                "filter_maskBits": shape["mask"],
                "filter_groupIndex": 0,
                "isSensor": 0,
                "fixture_type": "POLYGON",
                "polygons": [[_pt(x, y) for x, y in polygon_of(shape)]],
            }],
        }
    plist.write(os.path.join(assets, "physics", "parts.plist"), {
        "bodies": bodies,
        "metadata": {"format": 1, "ptm_ratio": Real(parts["ptm_ratio"])},
    })
    return parts
