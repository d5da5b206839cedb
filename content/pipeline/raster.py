"""SVG rasterising through rsvg-convert, run in parallel."""
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

SCALES = {"SD": 1, "HD": 2}


def rasterise(svg, png, zoom):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    subprocess.run(["rsvg-convert", "-z", str(zoom), "-f", "png", "-o", png, svg], check=True)


def rasterise_all(jobs):
    """jobs: iterable of (svg, png, zoom)."""
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(lambda job: rasterise(*job), jobs))
