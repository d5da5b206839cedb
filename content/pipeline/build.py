"""Rebuilds assets/ from content/: checks the SVG sources, builds art, fonts, catalogs, stages, shapes,
music and the effect files (content/media/build_media.py) into a staging folder and checks them there.
Only a build without problems touches assets/.

--playtest also plays every stage with content/pipeline/playtest.cpp (needs g++, libbox2d-dev,
rapidjson-dev) and writes content/stages/playtest.txt."""
import json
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


def playtest(work, staged, areas, mold):
    exe = os.path.join(work, "playtest")
    subprocess.run(["g++", "-std=c++17", "-O2", "-o", exe, os.path.join(HERE, "playtest.cpp"), "-lbox2d",
                    "-lpthread"], check=True)
    lines, problems = [], []
    args = [str(mold["octagon_radius"] / 100), str(mold["density"]), str(mold["friction"]), str(mold["restitution"])]
    for area in areas:
        for stage in area["stage"]:
            path = os.path.join(staged, "stages", f"{area['id']}-{stage['name']}.json")
            result = json.loads(subprocess.run([exe, path] + args, check=True, capture_output=True,
                                               text=True).stdout)
            sid = f"{area['id']}/{stage['name']}"
            lines.append(f"{sid}: {'cleared' if result['cleared'] else 'NOT cleared'} in {result['shots']} "
                         f"shots, best star needs {stage['stars'][-1]}; plan (degrees, sticky) {json.dumps(result['plan'])}")
            if not result["cleared"] or result["shots"] > stage["stars"][-1]:
                problems.append(f"content/stages/{area['id']}.toml: {sid}: the playtest did not earn every star "
                                f"({lines[-1]})")
    with open(os.path.join(CONTENT, "stages", "playtest.txt"), "w", encoding="utf-8") as f:
        f.write("# Written by content/build --playtest: a greedy robot player, no jets.\n")
        f.write("\n".join(lines) + "\n")
    return problems


def build_and_check(work, argv):
    """Builds every output into the staging folder and checks it there; returns the staged folder, what
    the build learnt and the problems found (each naming the source file to edit)."""
    staged = staging_area(work)
    problems = sources.check_all(os.path.join(CONTENT, "art"), os.path.dirname(CONTENT))
    frames, review = art.build(CONTENT, staged, work)
    shape_spec = shapes.build(CONTENT, staged)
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
    if "--playtest" in argv and not problems:
        problems += playtest(work, staged, areas, shape_spec["mold"])
    built = {"frames": frames, "review": review, "areas": areas, "robots": robots, "chars": chars}
    return staged, built, problems


def main(argv):
    with tempfile.TemporaryDirectory() as work:
        staged, built, problems = build_and_check(work, argv)
        if problems:
            for p in problems:
                print("problem:", p, file=sys.stderr)
            print(f"content/build: {len(problems)} problem(s); assets/ is unchanged", file=sys.stderr)
            return 1
        publish(staged)
        art.write_review_sheets(CONTENT, built["review"])
        preview.build(CONTENT, ASSETS, built["areas"], built["robots"])
    frames = built["frames"]
    print(f"{sum(len(v) for v in frames.values())} frames in {len(frames)} atlases, "
          f"{sum(len(a['stage']) for a in built['areas'])} stages, {len(built['chars'])} glyphs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
