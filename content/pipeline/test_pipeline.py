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
import stages
import table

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


def solve_line(stage, molds, cleared=True):
    return {"mode": "solve", "stage": stage, "cleared": cleared, "molds": molds, "playTimeMs": 4200, "shots": "-28j24@30h"}


def naive_line(stage, three_stars, runs=20):
    return {"mode": "naive", "stage": stage, "runs": runs, "clears": runs, "threeStars": three_stars}


class StarTableTest(unittest.TestCase):
    AREA = {"id": "area9", "source": "content/stages/area9.toml"}

    def area(self, **stage):
        entry = {"name": "1", "stars": [9999, 4, 2]}
        entry.update(stage)
        return [dict(self.AREA, stage=[entry])]

    def test_thresholds_follow_the_fewest_molds(self):
        for fewest, margin, tutorial, expected in ((1, 0, False, [9999, 2, 1]), (3, 0, False, [9999, 6, 3]),
                                                   (3, 1, False, [9999, 8, 4]), (5, 0, False, [9999, 10, 5]),
                                                   (1, 0, True, [9999, 1]), (2, 1, True, [9999, 3])):
            with self.subTest(fewest=fewest, margin=margin, tutorial=tutorial):
                self.assertEqual(table.thresholds(fewest, margin, tutorial), expected)

    def test_problems_name_the_area_file_and_the_rule(self):
        cases = [
            ("solved, three stars at the best", {}, [solve_line("area9-1", 2)], [], None),
            ("one more than the best", {"stars": [9999, 6, 3]}, [solve_line("area9-1", 2)], [], None),
            ("two more than the best", {"stars": [9999, 8, 4]}, [solve_line("area9-1", 2)], [], "belong at"),
            ("below the best", {"stars": [9999, 2, 1]}, [solve_line("area9-1", 2)], [], "belong at"),
            ("no result", {}, [], [], "no result for area9-1"),
            ("not cleared", {}, [solve_line("area9-1", 0, cleared=False)], [], "did not clear"),
            ("naive three stars in 5 of 20", {}, [solve_line("area9-1", 2)], [naive_line("area9-1", 5)], None),
            ("naive three stars in 6 of 20", {}, [solve_line("area9-1", 2)], [naive_line("area9-1", 6)],
             "6 of 20 runs"),
            ("naive molds counted under these thresholds", {}, [solve_line("area9-1", 2)],
             [dict(naive_line("area9-1", 0), molds=[2] * 6 + [3] * 10 + [-1] * 4)], "6 of 20 runs"),
            ("naive molds above the best", {}, [solve_line("area9-1", 2)],
             [dict(naive_line("area9-1", 20), molds=[3] * 16 + [-1] * 4)], None),
            ("a tutorial may be easy", {"tutorial": True, "stars": [9999, 2]}, [solve_line("area9-1", 2)],
             [naive_line("area9-1", 20)], None),
            ("a tutorial has two stars", {"tutorial": True}, [solve_line("area9-1", 2)], [], "all 2 stars"),
        ]
        for name, stage, solves, naives, complaint in cases:
            with self.subTest(name):
                solved = {line["stage"]: line for line in solves}
                naive = {line["stage"]: line for line in naives}
                problems = table.problems_of(self.area(**stage), solved, naive)
                if complaint is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertTrue(problems[0].startswith("content/stages/area9.toml: stage 1: "), problems[0])
                    self.assertIn(complaint, problems[0])

    def test_stars_are_written_into_the_area_file_and_comments_stay(self):
        with tempfile.TemporaryDirectory() as work:
            content = os.path.join(work, "content")
            os.makedirs(os.path.join(content, "stages"))
            source = os.path.join(content, "stages", "area9.toml")
            with open(source, "w", encoding="utf-8") as f:
                f.write('# the sand\nid = "area9"\n\n[[stage]]\nname = "1"\nstars = [9999]\n'
                        '# keep me\n\n[[stage]]\nname = "2"\nstar_margin = 1\nstars = [9999, 9, 5]\n'
                        '\n[[stage]]\nname = "3"\nstars = [9999, 7]\n')
            areas = [{"id": "area9", "source": "content/stages/area9.toml",
                      "stage": [{"name": "1", "stars": [9999]}, {"name": "2", "star_margin": 1, "stars": [9999, 9, 5]},
                                {"name": "3", "stars": [9999, 7]}]}]
            solved = {"area9-1": solve_line("area9-1", 1), "area9-2": solve_line("area9-2", 3)}
            self.assertEqual(table.set_stars(content, areas, solved), ["content/stages/area9.toml"])
            with open(source, encoding="utf-8") as f:
                text = f.read()
            self.assertIn('name = "1"\nstars = [9999, 2, 1]\n# keep me', text)
            self.assertIn('name = "2"\nstar_margin = 1\nstars = [9999, 8, 4]', text)
            self.assertIn('name = "3"\nstars = [9999, 7]', text)  # not in the summary: left alone
            self.assertTrue(text.startswith("# the sand\n"))

    def test_a_damaged_summary_line_names_the_file_and_line(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "summary.jsonl")
            with open(path, "w", encoding="utf-8") as f:
                f.write('{"mode": "solve", "stage": "area9-1", "cleared": true, "molds": 2}\n{"mode": \n')
            with self.assertRaisesRegex(ValueError, "summary.jsonl: line 2: not JSON"):
                table.read_summary(path)


class StagePieceTest(unittest.TestCase):
    def writer(self, *pieces):
        area = {"source": "content/stages/area9.toml", "wall_pattern": "w.png", "pattern": "p.png"}
        robots = stages.load_robots(CONTENT)
        return stages.StageWriter(area, {"name": "1", "pieces": list(pieces)}, robots, spike_top=42.0)

    def test_a_trapdoor_is_a_braked_hinge_and_a_pendulum_a_free_one(self):
        scene = self.writer(["trapdoor", 10, 260, "right", 1.6], ["pendulum", 200, 400, 30],
                            ["robot", "robo_box", 130, 287]).scene()
        trapdoor, pendulum = scene["joint"]
        self.assertEqual((trapdoor["type"], trapdoor["enableMotor"], trapdoor["motorSpeed"]), ("revolute", True, 0))
        self.assertEqual(trapdoor["maxMotorTorque"], 1.6)
        self.assertLess(trapdoor["lowerLimit"], 0)
        self.assertEqual(trapdoor["upperLimit"], 0)
        plank = scene["body"][trapdoor["bodyB"]]
        self.assertAlmostEqual(plank["position"]["x"], 0.88)
        self.assertFalse(pendulum["enableLimit"])
        bob = scene["body"][pendulum["bodyB"]]
        self.assertGreater(bob["position"]["x"], 2.0)  # let go to the right

    def test_swinging_pieces_keep_above_the_lowest_height(self):
        cases = [(["trapdoor", 10, 220, "right", 1.6], "swings below 110"),
                 (["trapdoor", 10, 260, "up", 1.6], "side must be"),
                 (["pendulum", 160, 260, 10], "swings below 110")]
        for piece, complaint in cases:
            with self.subTest(piece=piece):
                with self.assertRaisesRegex(stages.StageError, complaint):
                    self.writer(piece, ["robot", "robo_box", 160, 300]).scene()


if __name__ == "__main__":
    unittest.main()
