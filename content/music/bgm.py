"""The title music "bgm/oo39_ys067.mp3": a cheerful 24-second loop written out note by note.

12 bars at 120 beats per minute over C - Am - F - G; square-wave lead, triangle bass, soft drums.
Writes a WAV; content/pipeline/music.py levels it with sox and encodes it with lame.
"""
import math
import random
import struct
import wave

RATE = 22050
BPM = 120
BEAT = 60 / BPM
BARS = 12
CHORDS = [("C", [48, 52, 55]), ("Am", [45, 48, 52]), ("F", [41, 45, 48]), ("G", [43, 47, 50])]
# (beat in bar, length in beats, midi note); one phrase per chord, four phrases per round
PHRASES = [
    [(0, 1, 72), (1, 0.5, 76), (1.5, 0.5, 79), (2, 1, 76), (3, 1, 72)],
    [(0, 1.5, 69), (1.5, 0.5, 72), (2, 1, 76), (3, 1, 74)],
    [(0, 1, 72), (1, 0.5, 69), (1.5, 0.5, 72), (2, 1.5, 77), (3.5, 0.5, 76)],
    [(0, 1, 74), (1, 1, 71), (2, 0.5, 74), (2.5, 0.5, 76), (3, 1, 79)],
]
LAST = [(0, 1, 74), (1, 1, 76), (2, 2, 72)]


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def add_tone(buf, start, length, note, wave_fn, gain, attack=0.01, release=0.08):
    f = freq(note)
    n0, n = int(start * RATE), int(length * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * min(1.0, (length - t) / release) * math.exp(-1.5 * t)
        buf[n0 + i] += gain * env * wave_fn(f * t)


def square(phase):
    p = phase % 1.0
    return 0.6 if p < 0.5 else -0.6


def triangle(phase):
    p = phase % 1.0
    return 4 * abs(p - 0.5) - 1


def drums(buf, start, rnd):
    for beat in range(4):
        t0 = start + beat * BEAT
        n0 = int(t0 * RATE)
        if beat % 2 == 0:
            for i in range(int(0.15 * RATE)):
                t = i / RATE
                buf[n0 + i] += 0.5 * math.exp(-25 * t) * math.sin(2 * math.pi * (110 - 300 * t) * t)
        for half in (0, 0.5):
            m0 = int((t0 + half * BEAT) * RATE)
            for i in range(int(0.04 * RATE)):
                buf[m0 + i] += 0.08 * math.exp(-90 * i / RATE) * rnd.uniform(-1, 1)


def render(path):
    total = int(BARS * 4 * BEAT * RATE)
    buf = [0.0] * (total + RATE)
    rnd = random.Random(39)
    for bar in range(BARS):
        start = bar * 4 * BEAT
        chord = CHORDS[bar % 4][1]
        phrase = LAST if bar == BARS - 1 else PHRASES[bar % 4]
        for beat, length, note in phrase:
            add_tone(buf, start + beat * BEAT, length * BEAT * 0.95, note, square, 0.18)
        for beat in range(4):
            add_tone(buf, start + beat * BEAT, BEAT * 0.9, chord[0] - 12 + (7 if beat % 2 else 0), triangle, 0.35)
            for note in chord:
                add_tone(buf, start + beat * BEAT + 0.5 * BEAT, 0.2, note + 12, triangle, 0.05)
        drums(buf, start, rnd)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32000)) for v in buf[:total]))


if __name__ == "__main__":
    import sys
    render(sys.argv[1])
