"""Rasterises content/art: atlases (trimmed and packed), loose images, help and share pictures."""
import glob
import os

import atlas
import contact
from raster import SCALES, rasterise_all


def _stem(path):
    return os.path.splitext(os.path.basename(path))[0]


def build(content, assets, work):
    """Rasterises into assets (the staging folder) and work; returns the frames of each atlas and the
    review sheets to write."""
    art = os.path.join(content, "art")
    jobs = []
    sheets = {}
    for folder in sorted(glob.glob(os.path.join(art, "atlas", "*"))):
        name = os.path.basename(folder)
        sheets[name] = {res: {} for res in SCALES}
        for svg in sorted(glob.glob(os.path.join(folder, "*.svg"))):
            for res, zoom in SCALES.items():
                png = os.path.join(work, "frames", res, name, _stem(svg) + ".png")
                sheets[name][res][_stem(svg) + ".png"] = png
                jobs.append((svg, png, zoom))
    loose = {}
    for sub, target in (("images", ""), ("tutorial", "tutorial")):
        for svg in sorted(glob.glob(os.path.join(art, sub, "*.svg"))):
            for res, zoom in SCALES.items():
                png = os.path.join(assets, res, target, _stem(svg) + ".png")
                jobs.append((svg, png, zoom))
            loose[os.path.join(target, _stem(svg) + ".png")] = png
    for svg in sorted(glob.glob(os.path.join(art, "share_mold", "*.svg"))):
        png = os.path.join(assets, "share_mold", _stem(svg) + ".png")
        jobs.append((svg, png, 2))
        loose[_stem(svg) + ".png"] = png
    rasterise_all(jobs)
    review = [("loose images, help and share pictures (HD)", loose, "images.png")]
    for name, by_res in sheets.items():
        for res, frames in by_res.items():
            atlas.build(name, frames, os.path.join(assets, res))
        review.append((f"atlas {name} (HD)", by_res["HD"], name + ".png"))
    return {name: sorted(by_res["SD"]) for name, by_res in sheets.items()}, review


def write_review_sheets(content, review):
    """The contact sheets of the frames art.build made (written once the build has passed its checks)."""
    os.makedirs(os.path.join(content, "contact"), exist_ok=True)
    for title, pictures, name in review:
        contact.write(title, pictures, os.path.join(content, "contact", name))
