"""Checks of the SVG sources before they become pictures: a drawing stays inside its box (the
rasteriser cuts whatever reaches past it), every gradient or pattern it paints with is defined in it,
and every text of a help picture fits on its card. Problems name the SVG file to edit."""
import io
import os
import re
import subprocess
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

SVG_NS = "http://www.w3.org/2000/svg"
EDGES = ("top", "right", "bottom", "left")
# The help card's texts keep this far from the card's inner edge (points).
CARD_PADDING = 4
# Sources are measured at twice their size, so an overflow of half a point is seen.
ZOOM = 2
REFERENCE = re.compile(r"url\(\s*#([^)\s]+)\s*\)")
HREF_KEYS = ("href", "{http://www.w3.org/1999/xlink}href")

ET.register_namespace("", SVG_NS)


def _tag(element):
    return element.tag.rsplit("}", 1)[-1]


def _box(root):
    return float(root.get("width")), float(root.get("height"))


def _render_extent(root):
    """The opaque extent of the drawing in points, (left, top, right, bottom) relative to its box, measured
    on a canvas with room on every side; None when nothing is drawn."""
    width, height = _box(root)
    margin = max(width, height) / 2
    x, y, w, h = (float(v) for v in root.get("viewBox").split())
    root = ET.fromstring(ET.tostring(root))
    root.set("viewBox", f"{x - margin} {y - margin} {w + 2 * margin} {h + 2 * margin}")
    root.set("width", str(width + 2 * margin))
    root.set("height", str(height + 2 * margin))
    png = subprocess.run(["rsvg-convert", "-z", str(ZOOM), "-f", "png"], input=ET.tostring(root),
                         capture_output=True, check=True).stdout
    with Image.open(io.BytesIO(png)) as image:
        box = image.getchannel("A").getbbox()
    if box is None:
        return None
    return tuple(v / ZOOM - margin for v in box)


def overflow(root):
    """{edge: points the drawing reaches past that edge} for the edges it crosses."""
    extent = _render_extent(root)
    if extent is None:
        return {}
    width, height = _box(root)
    left, top, right, bottom = extent
    past = {"top": -top, "right": right - width, "bottom": bottom - height, "left": -left}
    return {edge: amount for edge, amount in past.items() if amount > 0}


def undefined_references(root):
    """Ids the drawing paints with (url(#id), href="#id") that no element of it defines."""
    defined = {e.get("id") for e in root.iter() if e.get("id")}
    used = set()
    for element in root.iter():
        for key, value in element.attrib.items():
            used.update(REFERENCE.findall(value))
            if key in HREF_KEYS and value.startswith("#"):
                used.add(value[1:])
    return sorted(used - defined)


def _text_label(element):
    return "".join(element.itertext()).strip()


def texts_off_card(root):
    """(text, how it misses the card) for every text of a help picture that does not fit on the card."""
    card = next((e for e in root.iter() if e.get("id") == "card"), None)
    if card is None:
        return [("-", 'no card (an element with id="card") to hold the texts')]
    inset = float(card.get("stroke-width", "0")) / 2 + CARD_PADDING
    inner = (float(card.get("x", "0")) + inset, float(card.get("y", "0")) + inset,
             float(card.get("x", "0")) + float(card.get("width")) - inset,
             float(card.get("y", "0")) + float(card.get("height")) - inset)
    misses = []
    for text in [e for e in root.iter() if _tag(e) == "text"]:
        alone = ET.Element(root.tag, dict(root.attrib))
        alone.extend(e for e in root if _tag(e) == "defs")
        alone.append(text)
        extent = _render_extent(alone)
        if extent is None:
            continue
        left, top, right, bottom = extent
        if left < inner[0] or top < inner[1] or right > inner[2] or bottom > inner[3]:
            misses.append((_text_label(text), f"spans x {left:.1f} .. {right:.1f}, y {top:.1f} .. {bottom:.1f}; "
                                              f"the card holds x {inner[0]:g} .. {inner[2]:g}, "
                                              f"y {inner[1]:g} .. {inner[3]:g}"))
    return misses


def check_source(path, rel, help_picture=False):
    """Problems of one SVG source, each "file: what: reason" with rel as the file's name."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        return [f"{rel}: -: not valid XML ({error})"]
    problems = [f"{rel}: url(#{ref}): the drawing paints with a gradient or pattern it does not define"
                for ref in undefined_references(root)]
    bleed = set((root.get("data-bleed") or "").split())
    for edge in sorted(bleed - set(EDGES)):
        problems.append(f"{rel}: data-bleed: unknown edge \"{edge}\" (edges are {', '.join(EDGES)})")
    for edge, amount in overflow(root).items():
        if edge not in bleed:
            width, height = _box(root)
            problems.append(f"{rel}: drawing: reaches {amount:g} points past the {edge} edge of its "
                            f"{width:g} x {height:g} box and would be cut there")
    if help_picture:
        problems += [f"{rel}: text \"{label}\": does not fit on the card: {how}" for label, how in texts_off_card(root)]
    return problems


def check_all(art, repository):
    """Problems of every SVG under content/art, named relative to the repository (help pictures, in
    art/tutorial, also have their texts checked)."""
    help_pictures = os.path.join(art, "tutorial")
    jobs = []
    for root, _, files in os.walk(art):
        for name in sorted(files):
            if name.endswith(".svg"):
                path = os.path.join(root, name)
                jobs.append((path, os.path.relpath(path, repository), root == help_pictures))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        results = pool.map(lambda job: check_source(*job), sorted(jobs))
    return [problem for problems in results for problem in problems]
