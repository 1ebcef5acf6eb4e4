#!/usr/bin/env python3
"""Draws the small scene textures the 3D view ships in data/models/: 32 x 32 pictures, 24 bits,
made from simple patterns (noise, blocks, planks, stripes) with a fixed seed, so every run writes
the same bytes.

usage: draw_textures.py [folder]      (default: data/models beside this script's folder)
"""

import os
import random
import struct
import sys

SIDE = 32


def clamp(v):
    return max(0, min(255, int(v)))


def write_bmp(path, pixels):
    """pixels: rows top first, each a list of (r, g, b)."""
    h = len(pixels)
    w = len(pixels[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((clamp(b), clamp(g), clamp(r)))
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def noise(rng, base, amount):
    return [[tuple(c + rng.uniform(-amount, amount) for c in base) for _ in range(SIDE)] for _ in range(SIDE)]


def gravel(rng, base, amount):
    # Stones of two to three pixels with dark gaps.
    px = [[tuple(c * 0.45 for c in base) for _ in range(SIDE)] for _ in range(SIDE)]
    for _ in range(140):
        x, y = rng.randrange(SIDE), rng.randrange(SIDE)
        shade = rng.uniform(-amount, amount)
        for dy in range(rng.randint(2, 3)):
            for dx in range(rng.randint(2, 3)):
                px[(y + dy) % SIDE][(x + dx) % SIDE] = tuple(c + shade for c in base)
    return px


def blocks(rng, base, mortar, bw, bh, amount, offset=True):
    px = []
    for y in range(SIDE):
        row = []
        shift = (bw // 2) if offset and (y // bh) % 2 else 0
        for x in range(SIDE):
            if y % bh == 0 or (x + shift) % bw == 0:
                row.append(mortar)
            else:
                row.append(tuple(c + rng.uniform(-amount, amount) for c in base))
        px.append(row)
    return px


def planks(rng, base, gap, width, vertical=False):
    shades = [rng.uniform(-25, 25) for _ in range(SIDE // width + 1)]
    px = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            a, b = (x, y) if vertical else (y, x)
            if gap and a % width == 0:
                row.append((40, 30, 20))
            else:
                grain = 12 if (b + 3 * (a // width)) % 7 == 0 else 0
                s = shades[a // width] - grain + rng.uniform(-6, 6)
                row.append(tuple(c + s for c in base))
        px.append(row)
    return px


def stripes(colours, width, vertical=True):
    return [[colours[((x if vertical else y) // width) % len(colours)] for x in range(SIDE)] for y in range(SIDE)]


def waves(rng, base, light):
    px = noise(rng, base, 8)
    for y in range(SIDE):
        for x in range(SIDE):
            if (x + 2 * (y % 8)) % 16 < 2 and y % 8 < 3:
                px[y][x] = light
    return px


def road(rng, marked):
    px = noise(rng, (90, 90, 95), 14)
    if marked:
        for y in range(SIDE // 2):
            for x in range(SIDE // 2 - 1, SIDE // 2 + 1):
                px[y][x] = (235, 235, 230)
    return px


def edge(rng, top, base, line):
    px = noise(rng, base, 10)
    for y in range(top):
        for x in range(SIDE):
            px[y][x] = line
    return px


def disc(inner, outer, back):
    px = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
            row.append(inner if d < 9 else outer if d < 13 else back)
        px.append(row)
    return px


def letters(rng):
    px = [[(245, 245, 240)] * SIDE for _ in range(SIDE)]
    for line in range(4):
        x = 2
        while x < SIDE - 3:
            w = rng.randint(1, 3)
            for yy in range(line * 8 + 2, line * 8 + 6):
                for xx in range(x, min(x + w, SIDE)):
                    px[yy][xx] = (20, 20, 20)
            x += w + rng.randint(1, 2)
    return px


def foliage(rng, base):
    px = noise(rng, tuple(c * 0.6 for c in base), 10)
    for _ in range(90):
        x, y = rng.randrange(SIDE), rng.randrange(SIDE)
        px[y][x] = tuple(c + rng.uniform(-20, 30) for c in base)
        px[y][(x + 1) % SIDE] = base
    return px


def textures(rng):
    grey, winter, dark = (120, 115, 110), (200, 205, 210), (45, 42, 40)
    return {
        "schotter": gravel(rng, grey, 30),
        "schottew": gravel(rng, winter, 25),
        "kohle": gravel(rng, dark, 12),
        "kohles": gravel(rng, (70, 66, 60), 12),
        "fels0": noise(rng, (130, 120, 105), 25),
        "fels0w": noise(rng, (190, 190, 195), 20),
        "fels0s": noise(rng, (150, 125, 95), 25),
        "felsx": blocks(rng, (125, 115, 100), (70, 65, 60), 11, 7, 25),
        "felsxw": blocks(rng, (185, 185, 190), (110, 110, 115), 11, 7, 20),
        "felsxs": blocks(rng, (155, 130, 100), (90, 75, 60), 11, 7, 25),
        "zweig": foliage(rng, (70, 120, 40)),
        "zweig2": foliage(rng, (95, 135, 50)),
        "baum": planks(rng, (95, 70, 45), False, 4, vertical=True),
        "holzlat0": planks(rng, (150, 110, 70), True, 8),
        "holzlatt": planks(rng, (140, 100, 60), True, 6, vertical=True),
        "wood": planks(rng, (160, 120, 80), False, 8),
        "wood90": planks(rng, (160, 120, 80), False, 8, vertical=True),
        "tunnel": blocks(rng, (95, 90, 85), (50, 48, 45), 16, 8, 12),
        "mauer": blocks(rng, (150, 140, 125), (90, 85, 80), 16, 8, 15),
        "mauer2": blocks(rng, (135, 130, 120), (80, 78, 75), 11, 6, 15),
        "putz": noise(rng, (215, 205, 185), 10),
        "klinker0": blocks(rng, (120, 45, 35), (70, 65, 60), 8, 4, 15),
        "ziegel": blocks(rng, (175, 70, 50), (200, 195, 185), 8, 4, 18),
        "sandstei": blocks(rng, (200, 170, 120), (150, 125, 90), 16, 8, 15),
        "stein": blocks(rng, (140, 140, 140), (85, 85, 85), 10, 10, 20, offset=False),
        "bruchste": blocks(rng, (125, 118, 105), (60, 58, 55), 7, 5, 30),
        "text": letters(rng),
        "schranke": stripes([(220, 30, 30), (245, 245, 245)], 8),
        "vorsigna": disc((250, 200, 30), (20, 20, 20), (235, 235, 235)),
        "wasser": waves(rng, (50, 95, 150), (120, 160, 200)),
        "wassers": waves(rng, (80, 110, 120), (140, 165, 170)),
        "wildwas": waves(rng, (150, 190, 215), (250, 250, 250)),
        "feld": stripes([(110, 140, 55), (130, 160, 70)], 4, vertical=False),
        "felds": stripes([(170, 150, 80), (190, 170, 95)], 4, vertical=False),
        "strasse1": road(rng, False),
        "strasse2": noise(rng, (120, 115, 105), 16),
        "strassm1": road(rng, True),
        "strassm2": road(rng, True),
        "blechda": stripes([(120, 125, 130), (160, 165, 170)], 2),
        "dach1": blocks(rng, (170, 65, 45), (110, 40, 30), 6, 5, 12),
        "dach2": blocks(rng, (120, 55, 45), (80, 35, 30), 8, 6, 12),
        "schiefer": blocks(rng, (70, 75, 90), (40, 42, 50), 8, 6, 10),
        "bstkante1": edge(rng, 4, (150, 150, 150), (245, 245, 245)),
        "bstkante2": edge(rng, 3, (130, 130, 135), (240, 240, 240)),
        "bstkante3": edge(rng, 5, (170, 165, 155), (250, 250, 245)),
        "textureQuader04": blocks(rng, (165, 160, 150), (110, 108, 105), 16, 16, 10, offset=False),
        "bstkante5": edge(rng, 4, (150, 150, 150), (230, 200, 40)),
        # Wall materials read on first use: rubble, ashlar and natural stone.
        "textureBruchsteinmauer7": blocks(rng, (140, 130, 115), (75, 70, 62), 7, 5, 30),
        "textureBruchsteinmauer16": blocks(rng, (160, 150, 135), (95, 90, 82), 9, 6, 28),
        "textureBruchsteinmauer17": blocks(rng, (120, 115, 108), (60, 58, 55), 6, 4, 32),
        "textureBruchsteinmauer15": blocks(rng, (150, 120, 95), (85, 70, 55), 8, 5, 30),
        "textureNaturstein4": noise(rng, (150, 145, 130), 30),
        "textureMauer47": blocks(rng, (170, 160, 145), (105, 100, 92), 12, 6, 14),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "models")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(3)
    for name, pixels in textures(rng).items():
        write_bmp(os.path.join(folder, name + ".bmp"), pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
