"""Renders content/music/bgm.py and encodes it: sox levels it, lame makes the MP3."""
import os
import subprocess
import sys

NAME = "oo39_ys067.mp3"


def build(content, assets, work):
    raw = os.path.join(work, "bgm_raw.wav")
    levelled = os.path.join(work, "bgm.wav")
    subprocess.run([sys.executable, "-B", os.path.join(content, "music", "bgm.py"), raw], check=True)
    subprocess.run(["sox", "-R", "-D", raw, levelled, "lowpass", "4500", "fade", "t", "0.005", "-0", "0.01",
                    "norm", "-3"], check=True)
    out_dir = os.path.join(assets, "gamedata", "bgm")
    os.makedirs(out_dir, exist_ok=True)
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--resample", "22.05", levelled,
                    os.path.join(out_dir, NAME)], check=True)
