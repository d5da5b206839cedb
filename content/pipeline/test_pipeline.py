"""Tests of the content pipeline's checks and of content/build's staging (run by .ci/run after content/setup):
    /usr/bin/python3 -B -m unittest discover -s content/pipeline -p "test_*.py"
"""
import hashlib
import os
import plistlib
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

import sources

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
REPOSITORY = os.path.dirname(CONTENT)
ASSETS = os.path.join(REPOSITORY, "assets")


def drawing(body, size=(28, 28), bleed="", defs=""):
    b = f' data-bleed="{bleed}"' if bleed else ""
    return ET.fromstring(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size[0]}" height="{size[1]}" '
                         f'viewBox="0 0 {size[0]} {size[1]}"{b}><defs>{defs}</defs>{body}</svg>')


def help_card(*lines):
    texts = "".join(f'<text x="140" y="{320 + 30 * i}" text-anchor="middle" '
                    f'style="font-family:\'M PLUS 1\';font-weight:900;font-size:17px">{line}</text>'
                    for i, line in enumerate(lines))
    return drawing(f'<rect id="card" x="3" y="3" width="274" height="394" stroke-width="4" fill="#fff"/>{texts}',
                   size=(280, 400))


class OverflowTest(unittest.TestCase):
    def test_edges_a_drawing_crosses(self):
        cases = [
            ("inside", '<circle cx="14" cy="14" r="11" stroke="#000" stroke-width="2"/>', set()),
            ("crown above the top", '<circle cx="14" cy="16" r="10"/><path d="M8,4 L14,-4 L20,4 Z"/>', {"top"}),
            ("stroke past the left", '<path d="M0.5,2 V26" stroke="#000" stroke-width="3"/>', {"left"}),
            ("everywhere", '<rect x="-2" y="-2" width="32" height="32"/>', {"top", "right", "bottom", "left"}),
            ("touching every edge exactly", '<rect x="0" y="0" width="28" height="28"/>', set()),
        ]
        for name, body, edges in cases:
            with self.subTest(name):
                self.assertEqual(set(sources.overflow(drawing(body))), edges)

    def test_bleeding_edges_are_allowed_and_no_others(self, ):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "band.svg")
            body = '<rect x="-2" y="4" width="32" height="30"/>'
            for bleed, complaints in (("", ["bottom", "left", "right"]), ("right bottom left", []),
                                      ("right left", ["bottom"])):
                with self.subTest(bleed=bleed):
                    with open(path, "wb") as f:
                        f.write(ET.tostring(drawing(body, bleed=bleed)))
                    problems = sources.check_source(path, "art/band.svg")
                    found = sorted(re.search(r"past the (\w+) edge", p).group(1) for p in problems)
                    self.assertEqual(found, complaints)
                    self.assertTrue(all(p.startswith("art/band.svg: drawing: reaches") for p in problems))


class ReferenceTest(unittest.TestCase):
    def test_paint_references_must_be_defined(self):
        gradient = '<linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient>'
        cases = [
            ("defined", '<rect width="9" height="9" fill="url(#g)"/>', gradient, []),
            ("fill never defined", '<rect width="9" height="9" fill="url(#sg)"/>', "", ["sg"]),
            ("stroke in a style", '<rect width="9" height="9" style="stroke:url( #p )"/>', gradient, ["p"]),
            ("use of a missing element", '<use href="#piece"/>', "", ["piece"]),
            ("defined but unused", '<rect width="9" height="9"/>', gradient, []),
        ]
        for name, body, defs, missing in cases:
            with self.subTest(name):
                self.assertEqual(sources.undefined_references(drawing(body, defs=defs)), missing)


class HelpCardTest(unittest.TestCase):
    def test_every_text_fits_the_card(self):
        cases = [
            ("short lines", ("Tap to shoot a mold!", "Knock robots onto the spikes"), []),
            ("a line past the card", ("Tap to shoot a mold!", "Knock the robot onto the spikes"),
             ["Knock the robot onto the spikes"]),
        ]
        for name, lines, off in cases:
            with self.subTest(name):
                self.assertEqual([label for label, _ in sources.texts_off_card(help_card(*lines))], off)

    def test_a_help_picture_without_a_card_is_refused(self):
        misses = sources.texts_off_card(drawing('<text x="4" y="20">Hi</text>'))
        self.assertEqual(len(misses), 1)
        self.assertIn('id="card"', misses[0][1])


class ShippedArtTest(unittest.TestCase):
    def test_every_source_passes_the_checks(self):
        self.assertEqual(sources.check_all(os.path.join(CONTENT, "art"), REPOSITORY), [])

    def test_figures_keep_a_clear_border_in_their_frames(self):
        """A figure whose drawing was cut by its box shows opaque pixels on the box's edge (HD: one pixel
        is half a point)."""
        molds = [f"mold_{kind}.png" for kind in ("king", "sky", "grape", "star", "sunny", "pink")] + ["mold.png"]
        figures = {"friend": molds, "title": ["title_tree_crown.png", "title_dancer1.png", "title_dancer2.png"],
                   "robo_tall": ["robo_tall_broken4.png"], "robo_tank": ["robo_tank_broken4.png"]}
        for atlas, names in figures.items():
            with open(os.path.join(ASSETS, "HD", atlas + ".plist"), "rb") as f:
                frames = plistlib.load(f)["frames"]
            for frame in names:
                x, y, w, h = (int(n) for n in re.findall(r"-?\d+", frames[frame]["sourceColorRect"]))
                width, height = (int(n) for n in re.findall(r"\d+", frames[frame]["sourceSize"]))
                with self.subTest(frame=f"HD/{atlas}/{frame}"):
                    self.assertTrue(x > 0 and y > 0 and x + w < width and y + h < height,
                                    f"opaque part {x},{y} {w}x{h} touches the edge of {width}x{height}")

    def test_star_get_panel_is_light_and_opaque_under_its_black_text(self):
        with open(os.path.join(ASSETS, "HD", "ui.plist"), "rb") as f:
            entry = plistlib.load(f)["frames"]["bg_dlg_star_get.png"]
        x, y, w, h = (int(n) for n in re.findall(r"\d+", entry["frame"]))
        with Image.open(os.path.join(ASSETS, "HD", "ui.png")) as sheet:
            r, g, b, a = sheet.convert("RGBA").getpixel((x + w // 2, y + h * 2 // 3))
        self.assertEqual(a, 255)
        self.assertGreater(min(r, g, b), 120, (r, g, b))


def tree_digest(folder):
    digest = hashlib.sha256()
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            digest.update(os.path.relpath(path, folder).encode())
            with open(path, "rb") as f:
                digest.update(f.read())
    return digest.hexdigest()


class FailedBuildTest(unittest.TestCase):
    def test_a_failed_build_leaves_assets_alone_and_names_the_source(self):
        """A misspelt string key: the build fails, says which file to edit, and assets/ is unchanged."""
        with tempfile.TemporaryDirectory() as work:
            content = os.path.join(work, "content")
            shutil.copytree(CONTENT, content, ignore=shutil.ignore_patterns("__pycache__", "contact"))
            shutil.copytree(ASSETS, os.path.join(work, "assets"))
            strings = os.path.join(content, "catalogs", "strings.toml")
            with open(strings, encoding="utf-8") as f:
                text = f.read()
            with open(strings, "w", encoding="utf-8") as f:
                f.write(text.replace("[review_title]", "[reveiw_title]", 1))
            before = tree_digest(os.path.join(work, "assets"))
            run = subprocess.run([os.path.join(content, "build")], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertIn("content/catalogs/strings.toml: review_title: missing", run.stderr)
            self.assertIn("assets/ is unchanged", run.stderr)
            self.assertEqual(tree_digest(os.path.join(work, "assets")), before)


if __name__ == "__main__":
    unittest.main()
