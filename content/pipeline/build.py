"""Rebuilds assets/ from content/: art, fonts, catalogs, stages, shapes, music; then checks them."""
import os
import shutil
import subprocess
import sys
import tempfile

import art

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
ASSETS = os.path.join(os.path.dirname(CONTENT), "assets")
FOLDERS = ("HD", "SD", "physics", "gamedata", "stages", "share_mold")


def clean():
    for folder in FOLDERS:
        shutil.rmtree(os.path.join(ASSETS, folder), ignore_errors=True)
        os.makedirs(os.path.join(ASSETS, folder))


def optimise_pngs():
    pngs = [os.path.join(root, f) for root, _, files in os.walk(ASSETS) for f in files if f.endswith(".png")]
    for png in pngs:
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "85-100", "--speed", "1",
                        "--strip", "--ext", ".png", png], check=False)


def main():
    clean()
    with tempfile.TemporaryDirectory() as work:
        frames = art.build(CONTENT, ASSETS, work)
    optimise_pngs()
    print(f"{sum(len(v) for v in frames.values())} frames in {len(frames)} atlases")
    return 0


if __name__ == "__main__":
    sys.exit(main())
