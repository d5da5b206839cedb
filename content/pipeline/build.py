"""Rebuilds assets/ from content/: checks the SVG sources, builds art, fonts, catalogs, stages, shapes,
music and the effect files (content/media/build_media.py) into a staging folder and checks them there.
Only a build without problems touches assets/.

--solver SUMMARY first sets every stage's star conditions from the level solver's summary (see
tools/README.md), then builds, checks the conditions against the summary and writes
content/stages/table.md."""
import os
import shutil
import subprocess
import sys
import tempfile

import art
import catalogs
import check
import fonts
import music
import preview
import shapes
import sources
import stages
import table

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
ASSETS = os.path.join(os.path.dirname(CONTENT), "assets")
FOLDERS = ("HD", "SD", "physics", "gamedata", "stages", "share_mold")
# Files of assets/ this pipeline wrote last time; others (the effect files of content/media) are left alone.
OUTPUTS = os.path.join(HERE, "outputs.txt")
MEDIA = os.path.join(CONTENT, "media", "build_media.py")


def staging_area(work):
    staged = os.path.join(work, "assets")
    for folder in FOLDERS:
        os.makedirs(os.path.join(staged, folder))
    return staged


def publish(staged):
    """Moves the staged files into assets/, removing what an earlier build wrote and this one did not."""
    produced = sorted(os.path.relpath(os.path.join(root, f), staged)
                      for root, _, files in os.walk(staged) for f in files)
    if os.path.exists(OUTPUTS):
        with open(OUTPUTS, encoding="utf-8") as f:
            for old in set(f.read().split()) - set(produced):
                if os.path.exists(os.path.join(ASSETS, old)):
                    os.remove(os.path.join(ASSETS, old))
    for rel in produced:
        target = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(staged, rel), target)
    with open(OUTPUTS, "w", encoding="utf-8") as f:
        f.write("\n".join(produced) + "\n")


def optimise_pngs(staged):
    pngs = [os.path.join(root, f) for root, _, files in os.walk(staged) for f in files if f.endswith(".png")]
    subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "85-100", "--speed", "1",
                    "--strip", "--ext", ".png"] + pngs, check=False)


def texts_of(cats, areas):
    out = [t for e in cats["strings"].values() for t in e.values()]
    out += [t for s in cats["stories"].values() for lang in s.values() for t in lang]
    out += [m[k] for m in cats["molds"].values() for k in ("share_jp", "share_en")]
    for area in areas:
        out += [area["name_jp"], area["name_en"]]
        for s in area["stage"]:
            out += [s["name"]] + [s[k] for k in ("message_jp", "message_en") if k in s]
    return out


def solver_summary(argv):
    """The summary named by --solver, or None."""
    if "--solver" not in argv:
        return None
    index = argv.index("--solver") + 1
    if index >= len(argv):
        raise SystemExit("content/build: --solver needs the solver's summary file")
    return table.read_summary(argv[index])


def build_and_check(work, argv, summary):
    """Builds every output into the staging folder and checks it there; returns the staged folder, what
    the build learnt and the problems found (each naming the source file to edit)."""
    staged = staging_area(work)
    problems = sources.check_all(os.path.join(CONTENT, "art"), os.path.dirname(CONTENT))
    frames, review = art.build(CONTENT, staged, work)
    shapes.build(CONTENT, staged)
    try:
        areas, robots = stages.build(CONTENT, staged)
    except stages.StageError as error:
        return staged, None, problems + [str(error)]
    cats = catalogs.build(CONTENT, staged, areas, robots)
    chars = fonts.build(CONTENT, staged, texts_of(cats, areas))
    music.build(CONTENT, staged, work)
    optimise_pngs(staged)
    subprocess.run([sys.executable, "-B", MEDIA, os.path.join(staged, "gamedata")], check=True)
    problems += check.check(staged, areas, robots, cats, chars)
    if summary:
        problems += table.problems_of(areas, *summary)
    built = {"frames": frames, "review": review, "areas": areas, "robots": robots, "chars": chars}
    return staged, built, problems


def main(argv):
    summary = solver_summary(argv)
    if summary:
        changed = table.set_stars(CONTENT, stages.load_areas(CONTENT), summary[0])
        for source in changed:
            print(f"star conditions set from the solver in {source}")
    with tempfile.TemporaryDirectory() as work:
        staged, built, problems = build_and_check(work, argv, summary)
        if problems:
            for p in problems:
                print("problem:", p, file=sys.stderr)
            print(f"content/build: {len(problems)} problem(s); assets/ is unchanged", file=sys.stderr)
            return 1
        publish(staged)
        art.write_review_sheets(CONTENT, built["review"])
        preview.build(CONTENT, ASSETS, built["areas"], built["robots"])
        if summary:
            table.write(CONTENT, built["areas"], *summary)
    frames = built["frames"]
    print(f"{sum(len(v) for v in frames.values())} frames in {len(frames)} atlases, "
          f"{sum(len(a['stage']) for a in built['areas'])} stages, {len(built['chars'])} glyphs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
