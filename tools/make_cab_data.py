#!/usr/bin/python3
"""Draws the driver's cab pictures and synthesizes the cab sounds of the 3D view's ride.

Writes data/cab/<row>.jpg (1600 x 1200: a simple cab interior whose windows follow the outlines
in raumblick/scene/cab_types.h, read from there) and data/cab/<row>.wav (a short two-tone horn
per row) plus data/cab/beep.wav (the climb warning, looped by the view). Needs python3-pil.

    /usr/bin/python3 tools/make_cab_data.py [repository folder]
"""

import math
import re
import struct
import sys
import wave
from pathlib import Path

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 1600, 1200

# Picture and sound per row, the outlines by their names in cab_types.h, a body colour and the
# horn's two tones in Hz.
ROWS = [
    ("ice3", ["kIce3Left", "kIce3Right"], (230, 230, 235), (660, 880)),
    ("br101", ["kBr101Left", "kBr101Right"], (150, 30, 30), (440, 550)),
    ("br111", ["kBr111Left", "kBr111Right"], (60, 90, 140), (392, 494)),
    ("br110", ["kBr110Left", "kBr110Right"], (40, 70, 120), (370, 466)),
    ("br52", ["kBr52"], (35, 35, 35), (294, 370)),
    ("br218", ["kBr218Side", "kBr218Front", "kBr218Other"], (170, 40, 30), (349, 440)),
    ("br421", ["kBr421SideLeft", "kBr421Left", "kBr421Right", "kBr421SideRight"], (190, 20, 20), (523, 659)),
    ("touran", ["kTouranScreen", "kTouranLeft", "kTouranRight"], (70, 70, 75), (415, 523)),
]


def read_outlines(header):
    outlines = {}
    for name, body in re.findall(r"(k\w+)\[\] = \{(.*?)kOutlineEnd\}", header, re.S):
        points = [(int(x), int(y)) for x, y in re.findall(r"\{(-?\d+),\s*(-?\d+)\}", body)]
        outlines[name] = points
    return outlines


def draw_cab(path, outlines, colour):
    image = Image.new("RGB", (WIDTH, HEIGHT), colour)
    draw = ImageDraw.Draw(image)
    dark = tuple(max(0, c - 60) for c in colour)
    # The desk across the lower part, with a few instrument dials and switches.
    draw.rectangle((0, 760, WIDTH, HEIGHT), fill=(50, 52, 56))
    draw.rectangle((0, 740, WIDTH, 770), fill=dark)
    for i, x in enumerate(range(180, 1500, 260)):
        draw.ellipse((x - 70, 820, x + 70, 960), fill=(20, 20, 22), outline=(200, 200, 200), width=6)
        a = math.radians(200 + 35 * i)
        draw.line((x, 890, x + 55 * math.cos(a), 890 + 55 * math.sin(a)), fill=(240, 80, 40), width=6)
    for x in range(200, 1400, 90):
        draw.rectangle((x, 1010, x + 40, 1050), fill=(180, 170, 40) if x % 180 else (40, 160, 60))
    # The windows: a frame around each, then the glass (cut out by the view), sky coloured.
    for points in outlines:
        draw.polygon(points, outline=dark, width=24)
        draw.polygon(points, fill=(150, 190, 230))
    image.save(path, "JPEG", quality=70)


def write_tone(path, tones, seconds, volume=0.5, rate=22050):
    frames = bytearray()
    count = int(seconds * rate)
    for i in range(count):
        t = i / rate
        # Soft start and end so that the sound does not click.
        envelope = min(1.0, t / 0.02, (seconds - t) / 0.05)
        value = sum(math.sin(2 * math.pi * f * t) for f in tones) / len(tones)
        frames += struct.pack("<h", int(32767 * volume * envelope * value))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    outlines = read_outlines((root / "raumblick/scene/cab_types.h").read_text())
    folder = root / "data/cab"
    folder.mkdir(parents=True, exist_ok=True)
    for name, names, colour, tones in ROWS:
        draw_cab(folder / f"{name}.jpg", [outlines[n] for n in names], colour)
        write_tone(folder / f"{name}.wav", tones, 0.8)
    write_tone(folder / "beep.wav", (1200,), 0.25, volume=0.3)


if __name__ == "__main__":
    main()
