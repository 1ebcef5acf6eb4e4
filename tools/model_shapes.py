"""Simple shapes of our own for the built-in models of the 3D view (used by make_models.py).

Model coordinates: x along the model's direction, y up, z across; plan millimetres at layout size
factor 1. Every shape is a list of parts; one part is one face set of the file and one colour row.
"""

import math


class Part:
    def __init__(self, colour, solids, textured_colour=None):
        self.colour = colour
        self.solids = solids
        # The colour a textured row of this part takes (the texture brings the detail).
        self.textured_colour = textured_colour

    def mesh(self):
        pts, tris = [], []
        for sp, st in self.solids:
            base = len(pts)
            pts += sp
            tris += [(a + base, b + base, c + base) for a, b, c in st]
        return pts, tris


def box(x0, y0, z0, x1, y1, z1):
    p = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1),
         (x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]
    quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    t = []
    for a, b, c, d in quads:
        t += [(a, b, c), (a, c, d)]
    return p, t


def cbox(cx, cz, wx, wz, y0, y1):
    """A box centred on (cx, cz) in the ground plane."""
    return box(cx - wx / 2, y0, cz - wz / 2, cx + wx / 2, y1, cz + wz / 2)


def gable(x0, x1, z0, z1, y0, y1):
    """A gable roof with its ridge along x, over the rectangle x0..x1, z0..z1."""
    zm = (z0 + z1) / 2
    p = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), (x0, y1, zm), (x1, y1, zm)]
    t = [(0, 1, 5), (0, 5, 4), (2, 3, 4), (2, 4, 5), (0, 4, 3), (1, 2, 5), (0, 3, 2), (0, 2, 1)]
    return p, t


def hip(x0, x1, z0, z1, y0, y1, inset):
    """A hipped roof: the ridge stops `inset` short of both ends."""
    zm = (z0 + z1) / 2
    p = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), (x0 + inset, y1, zm), (x1 - inset, y1, zm)]
    t = [(0, 1, 5), (0, 5, 4), (2, 3, 4), (2, 4, 5), (0, 4, 3), (1, 2, 5), (0, 3, 2), (0, 2, 1)]
    return p, t


def cyl(cx, cz, r, y0, y1, n=8, r1=None):
    """An upright n-sided prism (or frustum with top radius r1)."""
    r1 = r if r1 is None else r1
    p = []
    for i in range(n):
        a = 2 * math.pi * i / n
        p.append((cx + r * math.cos(a), y0, cz + r * math.sin(a)))
    for i in range(n):
        a = 2 * math.pi * i / n
        p.append((cx + r1 * math.cos(a), y1, cz + r1 * math.sin(a)))
    t = []
    for i in range(n):
        j = (i + 1) % n
        t += [(i, j, n + j), (i, n + j, n + i)]
    for i in range(1, n - 1):
        t += [(0, i + 1, i), (n, n + i, n + i + 1)]
    return p, t


def hcyl(x0, x1, cy, cz, r, n=8):
    """A lying n-sided prism along x (boilers, beams)."""
    p = []
    for x in (x0, x1):
        for i in range(n):
            a = 2 * math.pi * i / n
            p.append((x, cy + r * math.sin(a), cz + r * math.cos(a)))
    t = []
    for i in range(n):
        j = (i + 1) % n
        t += [(i, j, n + j), (i, n + j, n + i)]
    for i in range(1, n - 1):
        t += [(0, i, i + 1), (n, n + i + 1, n + i)]
    return p, t


GREY = (0.5, 0.5, 0.5)
DARK = (0.2, 0.2, 0.2)
WALL = (0.85, 0.8, 0.7)
ROOF = (0.6, 0.22, 0.15)
WOOD = (0.45, 0.32, 0.18)
WHITE = (1, 1, 1)


def house(name):
    big = name.startswith(("hbf", "bhf", "ma1bhf", "kirche", "burg"))
    L, D, H = (220, 110, 90) if big else (130, 90, 70)
    if name.startswith(("schupp",)):
        L, D, H = 260, 90, 75
    if name.startswith(("stell", "ma1stell")):
        L, D, H = 90, 60, 85
    if name.endswith("z"):
        L, D, H = L * 0.4, D * 0.4, H * 0.4
    x0, z0 = -L / 2, -D / 2
    parts = [
        Part(WALL, [box(x0, 0, z0, -x0, H, -z0)], WHITE),
        Part(ROOF, [gable(x0 - 4, -x0 + 4, z0 - 6, -z0 + 6, H, H + D * 0.45)], WHITE),
        Part(WOOD, [box(x0 - 20, H * 0.55, -z0, -x0 + 20, H * 0.6, -z0 + 25)], WHITE),
        Part(WHITE, [box(-25, H * 0.7, -z0, 25, H * 0.8, -z0 + 1)], WHITE),
        Part((0.35, 0.25, 0.15), [box(-8, 0, -z0, 8, H * 0.45, -z0 + 1)], WHITE),
        Part(WALL, [box(-x0, 0, z0 + 10, -x0 + L * 0.35, H * 0.7, -z0 - 10)], WHITE),
        Part((0.5, 0.3, 0.25), [box(x0 * 0.5, H, -5, x0 * 0.5 + 10, H + D * 0.55, 5)], WHITE),
        Part(GREY, [box(x0 - 2, -2, z0 - 2, -x0 + 2, 3, -z0 + 2)], WHITE),
    ]
    if name.startswith("kirche"):
        parts[5] = Part(WALL, [box(-x0, 0, -18, -x0 + 36, H * 2.2, 18)], WHITE)
        parts[3] = Part(ROOF, [hip(-x0 - 2, -x0 + 38, -20, 20, H * 2.2, H * 2.9, 18)], WHITE)
    if name.startswith("haltep"):
        # A halt: a roof, its walls, a shelter and the platform below.
        parts = [Part(ROOF, [gable(-44, 44, -28, 28, 45, 62)]), Part(WALL, [box(-40, 0, -24, 40, 45, 24)], WHITE),
                 Part(WALL, [box(40, 0, -10, 80, 35, 24), gable(40, 82, -12, 26, 35, 45)]),
                 Part(DARK, [box(-100, -2, 24, 100, 8, 60)])]
    return parts


def signal(name):
    h = 90
    if name.endswith("z"):
        h = 40
    elif name.endswith("n"):
        h = 50
    elif name.endswith("g"):
        h = 200
    elif name.startswith("sperr"):
        h = 12
    s = h / 90
    semaphore = name.startswith(("sigform", "sperrform", "sigrhb", "sigusa"))
    head = [box(-2 * s, h * 0.8, -6 * s, 2 * s, h, 6 * s)]
    if semaphore:
        screen = Part((0.9, 0.1, 0.1), [box(-1 * s, h * 0.86, 2 * s, 1 * s, h * 0.92, 30 * s)], WHITE)
    else:
        screen = Part((0.9, 0.8, 0.1), [cyl(1.5 * s, 0, 10 * s, h * 0.55, h * 0.56, 12)], WHITE)
    return [
        screen,
        Part((0, 0.8, 0.2), [cbox(2.5 * s, -3 * s, 1 * s, 2 * s, h * 0.85, h * 0.88)]),
        Part(DARK, head),
        Part(GREY, [cyl(0, 0, 1.5 * s, 0, h * 0.8, 6)]),
        Part(DARK, [cbox(0, 0, 8 * s, 8 * s, 0, 3 * s)]),
        Part((0.9, 0.1, 0.1), [cbox(2.5 * s, 3 * s, 1 * s, 2 * s, h * 0.9, h * 0.93)]),
        Part((0.3, 0.3, 0.3), [box(-4 * s, 0, 2 * s, -3 * s, h * 0.8, 4 * s)]),
    ]


def lamp(name):
    h = 30 if name.startswith("lamp89") else 70
    return [
        Part((0.3, 0.3, 0.3), [cyl(0, 0, 1, 0, h, 6)]),
        Part((0.95, 0.95, 0.75), [cyl(0, -10, 3, h - 6, h - 2, 8, 1.5)]),
        Part((0.3, 0.3, 0.3), [box(-0.6, h - 2, -10, 0.6, h - 1, 0)]),
        Part(DARK, [cyl(0, 0, 3, 0, 3, 6)]),
    ]


def turntable(name):
    r = 120
    if "z" in name or name.endswith("n1") or name.endswith("n2") or "fln" in name:
        r = 60
    if "lgb" in name:
        r = 300
    if name.startswith("schiebe"):
        pit = [box(-r, -12, -r * 0.8, r, 0, -r * 0.8 + 6), box(-r, -12, r * 0.8 - 6, r, 0, r * 0.8)]
        deck = [box(-20, -4, -r * 0.8, 20, 0, r * 0.8)]
        floor = [box(-r, -13, -r * 0.8, r, -12, r * 0.8)]
    else:
        pit = [cyl(0, 0, r, -12, 0, 24, r)]
        deck = [box(-r, -4, -14, r, 0, 14)]
        floor = [cyl(0, 0, r - 1, -13, -12, 24)]
    return [
        Part((0.6, 0.58, 0.55), pit, WHITE),
        Part(WOOD, deck, WHITE),
        Part((0.3, 0.3, 0.3), [box(-r, 0, -9, r, 2, -7), box(-r, 0, 7, r, 2, 9)]),
        Part((0.6, 0.2, 0.1), [box(r * 0.6, 0, 14, r * 0.6 + 20, 20, 30)]),
        Part((0.35, 0.3, 0.25), floor),
    ]


def crane(name):
    return [
        Part(GREY, [cbox(0, 0, 40, 40, 0, 8)], WHITE),
        Part((0.2, 0.25, 0.6), [cbox(0, 0, 10, 10, 8, 110)]),
        Part((0.85, 0.7, 0.1), [box(-40, 110, -3, 120, 116, 3)]),
        Part(DARK, [box(99, 60, -0.5, 100, 110, 0.5), cbox(100, 0, 6, 6, 56, 60)]),
        Part((0.3, 0.3, 0.3), [box(-40, 100, -8, -20, 110, 8)]),
    ]


def crossing(name):
    w = 80 if not name.endswith("z") else 30
    return [
        Part((0.9, 0.1, 0.1), [box(-2, 20, w / 2 + 6, 2, 22, w / 2 + 6 - w * 0.7),
                               box(-2, 20, -w / 2 - 6, 2, 22, -w / 2 - 6 + w * 0.7)], WHITE),
        Part(WHITE, [cbox(0, w / 2 + 8, 3, 3, 0, 24), cbox(0, -w / 2 - 8, 3, 3, 0, 24)]),
        Part((0.8, 0.8, 0.8), [box(-20, 0, -w / 2, 20, 2, w / 2)], WHITE),
        Part((0.1, 0.1, 0.1), [cbox(4, w / 2 + 8, 3, 6, 26, 34), cbox(4, -w / 2 - 8, 3, 6, 26, 34)]),
        Part((1, 0, 0), [cbox(6, w / 2 + 8, 1, 2, 30, 32), cbox(6, -w / 2 - 8, 1, 2, 30, 32)]),
        Part(WOOD, [box(-22, 0, -w / 2 - 2, -20, 1, w / 2 + 2), box(20, 0, -w / 2 - 2, 22, 1, w / 2 + 2)]),
    ]


def loco(name):
    s = 0.35 if "z" in name else 0.55 if name.endswith("n") or "arn" in name or "ttj" in name else 1
    if name.endswith("fl") or name.startswith("fl"):
        s = 1
    L = 200 * s
    return [
        Part((0.15, 0.15, 0.15), [box(-L / 2, 8 * s, -15 * s, L / 2, 14 * s, 15 * s)]),
        Part((0.1, 0.3, 0.15), [box(L / 2 - 55 * s, 14 * s, -16 * s, L / 2 - 10 * s, 48 * s, 16 * s)], WHITE),
        Part((0.1, 0.1, 0.1), [hcyl(-L / 2 + 10 * s, L / 2 - 55 * s, 30 * s, 0, 14 * s, 10)]),
        Part((0.6, 0.1, 0.1), [hcyl(-L / 2 + 20 * s + i * 40 * s, -L / 2 + 20 * s + i * 40 * s + 1, 8 * s, z, 8 * s, 8)
                               for i in range(4) for z in (-12 * s, 12 * s)]),
        Part(DARK, [cyl(-L / 2 + 25 * s, 0, 5 * s, 40 * s, 56 * s, 8)]),
        Part(GREY, [cbox(-L / 2 - 3 * s, z, 6 * s, 4 * s, 10 * s, 14 * s) for z in (-9 * s, 9 * s)]),
        Part((1, 1, 0.8), [cbox(-L / 2 + 2 * s, 0, 3 * s, 4 * s, 40 * s, 44 * s)]),
    ]


def platform(name):
    L = 300 if not name.startswith("bahnn") else 160
    if name.startswith("bsaufbau"):
        return [
            Part(WALL, [box(-L / 2, 0, -20, L / 2, 9, 20)], WHITE),
            Part(GREY, [cbox(x, 0, 3, 3, 9, 50) for x in (-L / 3, 0, L / 3)]),
            Part((0.4, 0.45, 0.4), [gable(-L / 2, L / 2, -28, 28, 50, 58)]),
            Part(WHITE, [box(-20, 38, -0.5, 20, 44, 0.5)]),
        ]
    return [
        Part(WALL, [box(-L / 2, 0, -20, L / 2, 9, 20)], WHITE),
        Part((0.9, 0.9, 0.9), [box(-L / 2, 9, 18, L / 2, 9.5, 20), box(-L / 2, 9, -20, L / 2, 9.5, -18)]),
        Part(GREY, [cbox(x, 0, 3, 3, 9, 50) for x in (-L / 3, 0, L / 3)]),
    ]


def water(name):
    return [
        Part((0.15, 0.2, 0.15), [cyl(0, 0, 3, 0, 45, 8)]),
        Part((0.15, 0.2, 0.15), [box(0, 40, -2, 30, 44, 2), cyl(30, 0, 1.5, 25, 40, 6)]),
        Part(GREY, [cyl(0, 0, 6, 0, 4, 8)]),
        Part(DARK, [cyl(-20, 20, 12, 30, 55, 12)]),
    ]


def water_tower(name):
    return [Part(WALL, [cyl(0, 0, 25, 0, 80, 12), cyl(0, 0, 32, 80, 110, 12), cyl(0, 0, 34, 110, 125, 12, 5)], WHITE)]


def coaling(name):
    parts = [
        Part((0.7, 0.7, 0.7), [cbox(0, 0, 10, 10, 0, 90)]),
        Part((0.7, 0.7, 0.7), [box(0, 84, -3, 80, 90, 3)]),
        Part(WOOD, [box(-60, 0, -50, 60, 30, -46), box(-60, 0, 46, 60, 30, 50)], WHITE),
        Part((0.4, 0.4, 0.4), [box(-80, 0, -9, 80, 2, -7), box(-80, 0, 7, 80, 2, 9)]),
        Part((0.8, 0.8, 0.8), [box(-60, 30, -60, 60, 32, -50)]),
        Part(WOOD, [box(-60, 0, -46, 60, 1, 46)], WHITE),
        Part((0.65, 0.65, 0.6), [box(-62, -4, -62, 62, 0, 62)], WHITE),
        Part(DARK, [cyl(-30, 30, 14, 1, 18, 10, 3), cyl(25, -25, 12, 1, 14, 10, 2)], WHITE),
    ]
    if name == "bekohl":
        return parts
    # The coal heap second, as the other coaling stations list their rows.
    return [parts[6], parts[7], parts[2], parts[0], parts[1], parts[5], parts[3], parts[4]]


def pier(name):
    # One unit high, from -1 to 0: the reader stretches it from the track down into the ground.
    return [Part((0.45, 0.45, 0.45), [cbox(0, 0, 14, 40, -1, 0)], WHITE)]


def buffer_stop(name):
    return [
        Part(DARK, [box(-12, -3, -10, 0, 10, -7), box(-12, -3, 7, 0, 10, 10), box(-12, -3, -9, -9, 8, 9)]),
        Part((0.8, 0.7, 0.6), [box(0, 6, -16, 3, 12, 16)], WHITE),
    ]


def roof(name):
    # Over 0..10 in x and z and 0..10 high: the reader scales it onto its building.
    if name == "dach3":
        return [Part(ROOF, [hip(0, 10, 0, 10, 0, 10, 3)])]
    return [Part(ROOF, [gable(0, 10, 0, 10, 0, 10)])]


def frame_pier(name):
    digits = name[2:]
    if digits in ("40075", "40082"):
        h = 750 if digits == "40075" else 812
        parts = [Part((0.9, 0.78, 0.4), [cbox(0, 0, 30, 60, 0, h)], WHITE)]
        if digits == "40082":
            parts.append(Part((0.35, 0.35, 0.38), [cbox(0, 0, 38, 70, h, h + 8)]))
        return parts
    if digits.startswith("300"):
        h = 40 + 10 * int(digits[3:])
        return [Part((0.9, 0.78, 0.4), [cbox(0, 0, 20, 40, 0, h)], WHITE)]
    h = 10 * int(digits[1:3])
    w = 10 * int(digits[3:5])
    return [Part((0.9, 0.78, 0.4), [cbox(0, 0, w, 50, 0, h)], WHITE)]


def tunnel(name):
    return [Part(GREY, [box(-60, 0, -10, -40, 90, 10), box(40, 0, -10, 60, 90, 10), box(-60, 90, -10, 60, 110, 10)])]


def tree(name):
    return [Part((0.2, 0.5, 0.15), [cyl(0, 0, 25, 20, 110, 8, 0.5), cyl(0, 0, 3, 0, 20, 6)])]


def generic(name):
    return [Part(GREY, [cbox(0, 0, 30, 20, 0, 10)]), Part(DARK, [cbox(0, 0, 20, 14, 10, 18)]),
            Part((0.6, 0.2, 0.1), [cbox(0, 0, 10, 8, 18, 24)])]


FAMILIES = [
    (("prell",), buffer_stop), (("pfeiler",), pier), (("dach",), roof), (("bp",), frame_pier),
    (("tunnel",), tunnel), (("baum",), tree), (("wassertu",), water_tower), (("wasser",), water),
    (("bekohl", "kohle", "ma1bekohl"), coaling), (("lamp",), lamp), (("kran", "rocokran"), crane),
    (("bahnue", "schranke"), crossing), (("dreh", "schiebe"), turntable),
    (("lok", "ma1lok", "ma1diesel"), loco), (("bsteig", "bsaufbau", "bahnsteig", "bahnn"), platform),
    (("vorsig", "hauptsig", "sig", "sperr", "besig"), signal),
    (("haltep", "hbf", "bhf", "ma1bhf", "haus", "wohn", "kirche", "burg", "schupp", "stell", "ma1stell",
      "z8971", "besand"), house),
]


def shape_for(name, count):
    """Exactly `count` parts for the model file `name` (without ".wrl")."""
    family = generic
    for prefixes, f in FAMILIES:
        if name.startswith(prefixes):
            family = f
            break
    parts = list(family(name))
    while len(parts) < count:
        k = len(parts)
        parts.append(Part(GREY, [cbox(-6 + 3 * k, 0, 2, 2, 0, 2 + k)]))
    if len(parts) > count:
        last = Part(parts[count - 1].colour, [s for p in parts[count - 1:] for s in p.solids],
                    parts[count - 1].textured_colour)
        parts = parts[:count - 1] + [last]
    return parts
