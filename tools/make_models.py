#!/usr/bin/env python3
"""Writes the built-in models of the 3D view: data/models/<name>.wrl for every model name, each a
simple shape of our own with one face set per colour row of its model, and
raumblick/scene/face_set_styles.cpp with the model names and those colour rows.

The files use the one-item-per-line text form the 3D view reads: per face set a Material block
whose first field line is diffuseColor, a point list with one vertex per line and a coordIndex
list with one triangle and its -1 per line.

Run from the repository root:  python3 tools/make_models.py
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in tools/
from model_shapes import shape_for  # noqa: E402  (beside this script)

# Model number -> (file name, number of colour rows). Rows 0: listed, never built.
NAMES = [
    "tunnel1", "tunnel2", "tunnel1", "tunnel2", "baum1", "baum2", "haltep", "hbf1", "hbf2", "hbf3",
    "prell", "pfeiler", "bsteig1", "bsteig1e", "bsteig2", "bsteig2e", "bsaufbau1", "bsaufbau2",
    "bsaufbau3", "bsaufbau4", "", "dreh1", "dreh2", "drehroco", "kran", "schiebe2", "bahnue1",
    "bahnue1a", "bahnue2", "bahnue2a", "bahnue3", "lok3", "lok2e", "lok2d", "lok1", "kran", "schuppk",
    "schuppg", "vorsig1", "hauptsig1", "hauptsig2", "hauptsigm", "sperr1", "sigform1", "sigform2",
    "sperrform", "sigformv", "sigformv2", "lamp7046", "lamp7047", "lamp7048", "lamp7280", "lamp7281",
    "lamp7282", "lamp7283", "lamp7284", "stellk", "stellg", "wasserkr", "wassertu", "bekohl", "besand",
    "bahnue", "schranke", "haus1", "haus2", "haus3", "wohn1", "wohn2", "kirche", "burg", "schiebez",
    "drehz", "bahnuez", "hauptsigz", "sigformz", "lok3z", "lok1z", "lok2z", "hbfz", "bahnsteig",
    "z8971", "kohlez", "wasserz", "lamp8957", "lamp8959", "drehfl1", "drehfl2", "drehfl3", "dreh1",
    "lok3fl", "fl6415", "bahnue4", "bahnue5", "bahnue6", "fl6242", "drehfln1", "drehfln2", "bahnn1",
    "bahnn2", "sigformv1n", "sigformv2n", "sigform1n", "sigform2n", "vorsig1n", "hauptsig1n",
    "hauptsig2n", "hauptsign", "sigformbayn", "drehtrix1", "drehtrix2", "dreharn", "sperr1n",
    "sperr2n", "lok2arn", "lok1arn", "lok3arn", "lok5arn", "drehpeco", "drehpecon", "hauptroco",
    "rocokran", "drehtt", "drehttj", "lok3au", "lok4ttj", "drehlgb", "sigformv1g", "sigform1g",
    "sigform2g", "sigformbayg", "sigusa1", "sigrhb1g", "kuppg", "bahnueg", "sigrhb1", "sigrhb2",
    "sigrhb3", "sigrhbv", "sigrhb4", "drehbemo", "bhfdavos", "bhfsurawa", "bhfsusch", "besig",
    "bahnue10", "sigform11", "sigformv11", "hauptsig11", "sigformbay1", "lamp1", "ma1bhf", "ma1lok2",
    "ma1stell", "ma1bekohl", "ma1diesel", "dach2", "dach3", "bp10402", "bp10404", "bp10602",
    "bp10604", "bp10606", "bp10802", "bp10804", "bp10806", "bp10808", "bp11002", "bp11004",
    "bp11006", "bp11008", "bp11010", "bp11202", "bp11204", "bp11206", "bp11208", "bp11210",
    "bp40075", "bp40082", "", "bp30001", "bp30002", "bp30003", "bp30004", "bp30005", "bp30006",
    "bp30007", "bp30008", "bp30009", "bp30010", "prellbemo", "bahnue7", "ma1lok2", "ma1stell",
    "ma1bekohl", "ma1diesel", "schiebe1", "",
]
ROWS = [
    0, 0, 0, 0, 0, 0, 4, 5, 5, 6, 2, 1, 1, 1, 1, 1, 3, 4, 3, 4, 0, 5, 3, 5, 5, 4, 0, 0, 5, 5,
    6, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 5, 3, 5, 5, 2, 5, 5, 3, 3, 2, 2, 2, 2, 3, 2, 5, 5, 2, 1,
    8, 1, 5, 3, 5, 4, 4, 5, 5, 5, 2, 5, 5, 5, 5, 5, 4, 4, 4, 6, 3, 6, 5, 4, 2, 2, 2, 2, 4, 5,
    6, 3, 4, 5, 1, 3, 2, 5, 5, 4, 5, 5, 5, 5, 5, 5, 6, 5, 5, 4, 4, 4, 3, 3, 0, 6, 5, 5, 4, 3,
    4, 4, 4, 4, 7, 5, 2, 5, 5, 5, 5, 5, 5, 3, 5, 5, 6, 6, 5, 3, 2, 6, 5, 5, 2, 5, 5, 5, 5, 4,
    2, 6, 7, 6, 7, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 7, 6, 7, 5, 0, 0,
]

# Textures by the stem of their file in models/ and the scene texture role that serves it.
ROLES = {
    "putz": "Plaster", "ziegel": "Brick", "holzlatt": "WoodSlats", "holzlat0": "WoodSlats0",
    "mauer": "Wall", "wood": "Wood", "vorsigna": "DistantSignal", "schranke": "Barrier",
    "klinker0": "Clinker", "text": "Text", "wood90": "Wood90", "coal": "Coal", "tunnel": "Tunnel",
    "sandstei": "Sandstone",
}

# Rows fixed by what the models must look like: model -> rows (r, g, b[, texture, scale, projection]).
FIXED = {
    6: [(-0.3, 0, 0), (1, 1, 1, "klinker0", 0.04, 0), (-0.5, 0.5, 0.5), (0.2, 0.2, 0.2)],
    10: [(0.2, 0.2, 0.2), (0.8, 0.7, 0.6)],
    11: [(0.45, 0.45, 0.45, "putz", 0.5, 0)],
    38: [(1, 0.75, 0), (0, 0.8, 0.2), (0.2, 0.2, 0.2), (0.5, 0.5, 0.5), (0.2, 0.2, 0.2)],
    60: [(0.7, 0.7, 0.7), (0.7, 0.7, 0.7), (0.5, 0.4, 0.17, "wood90", 0.07, 0), (0.4, 0.4, 0.4),
         (0.8, 0.8, 0.8), (1, 1, 1, "holzlatt", 0.07, 0), (0.65, 0.65, 0.6, "mauer", 0.04, 0),
         (1, 1, 1, "coal", 0.05, 1)],
    62: [(1, 1, 1, "schranke", 0.02, 0), (1, 1, 1), (0.8, 0.8, 0.8), (0.1, 0.1, 0.1), (1, 0, 0)],
    156: [(-0.6, 0.1, 0.1)],
    157: [(-0.6, 0.1, 0.1)],
    178: [(0.9, 0.78, 0.4, "putz", 1, 0), (0.35, 0.35, 0.38)],
    190: [(0.6, 0.15, 0.15), (0.4, 0.3, 0.13, "wood", 0.005, 0)],
}
for m in list(range(158, 178)) + list(range(180, 190)):
    FIXED[m] = [(0.9, 0.78, 0.4, "putz", 1, 0)]

# Textured rows of the other models: model -> {row: (texture, scale, projection)}.
TEXTURED = {
    7: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 3: ("text", 0.0031, 0)},
    8: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 3: ("text", 0.004, 0)},
    9: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 3: ("text", 0.004, 0), 5: ("putz", 0.04, 0)},
    79: {0: ("putz", 0.08, 0), 1: ("ziegel", 0.06, 1), 3: ("text", 0.008, 0)},
    36: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 2: ("wood90", 0.07, 0)},
    37: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 2: ("wood90", 0.07, 0)},
    56: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1)},
    57: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 2: ("wood90", 0.07, 0)},
    64: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1)},
    65: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1)},
    66: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1)},
    67: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1)},
    68: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1)},
    69: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 2: ("putz", 0.04, 0)},
    70: {0: ("mauer", 0.04, 0), 1: ("tunnel", 0.03, 0)},
    81: {0: ("putz", 0.08, 0)},
    141: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 2: ("sandstei", 0.05, 0)},
    142: {0: ("putz", 0.04, 0), 2: ("klinker0", 0.04, 0)},
    143: {0: ("putz", 0.04, 0), 2: ("klinker0", 0.04, 0)},
    151: {0: ("putz", 0.04, 0), 1: ("ziegel", 0.03, 1), 2: ("klinker0", 0.04, 0), 3: ("putz", 0.04, 0)},
    153: {0: ("putz", 0.04, 0)},
    193: {0: ("putz", 0.04, 0)},
    12: {0: ("putz", 0.05, 1)},
    13: {0: ("putz", 0.05, 1)},
    14: {0: ("putz", 0.05, 1)},
    15: {0: ("putz", 0.05, 1)},
    16: {0: ("putz", 0.05, 1)},
    17: {0: ("putz", 0.05, 1)},
    18: {0: ("putz", 0.05, 1)},
    19: {0: ("putz", 0.05, 1)},
    80: {0: ("putz", 0.1, 1)},
    98: {0: ("putz", 0.1, 1)},
    99: {0: ("putz", 0.1, 1)},
    82: {0: ("putz", 0.08, 0), 1: ("coal", 0.1, 1)},
    83: {0: ("putz", 0.08, 0)},
    154: {0: ("putz", 0.04, 0), 1: ("coal", 0.05, 1)},
    194: {0: ("putz", 0.04, 0), 1: ("coal", 0.05, 1)},
    59: {0: ("putz", 0.04, 0)},
    61: {0: ("putz", 0.04, 0)},
    24: {0: ("putz", 0.04, 0)},
    35: {0: ("putz", 0.04, 0)},
    21: {0: ("mauer", 0.04, 0), 1: ("holzlatt", 0.07, 1)},
    89: {0: ("mauer", 0.04, 0), 1: ("holzlatt", 0.07, 1)},
    23: {0: ("mauer", 0.04, 0), 1: ("holzlatt", 0.07, 1)},
    122: {0: ("mauer", 0.08, 0), 1: ("holzlatt", 0.14, 1)},
    22: {1: ("holzlatt", 0.07, 1)},
    118: {1: ("holzlatt", 0.07, 1)},
    119: {1: ("holzlatt", 0.12, 1)},
    123: {1: ("holzlatt", 0.14, 1)},
    109: {1: ("holzlatt", 0.07, 1)},
    110: {1: ("holzlatt", 0.07, 1)},
    25: {0: ("mauer", 0.04, 0)},
    71: {0: ("mauer", 0.25, 0)},
    86: {1: ("holzlat0", 0.12, 1)},
    87: {1: ("holzlat0", 0.12, 1)},
    88: {1: ("holzlat0", 0.12, 1)},
    96: {1: ("holzlat0", 0.12, 1)},
    97: {1: ("holzlat0", 0.12, 1)},
    111: {1: ("holzlat0", 0.07, 1)},
    126: {1: ("holzlat0", 0.04, 1)},
    140: {1: ("holzlat0", 0.05, 1)},
    72: {1: ("holzlat0", 0.25, 1)},
    28: {0: ("schranke", 0.02, 0), 2: ("wood", 0.05, 1)},
    29: {0: ("schranke", 0.02, 0), 2: ("wood", 0.05, 1)},
    30: {2: ("wood", 0.05, 1)},
    92: {2: ("wood", 0.05, 1)},
    93: {2: ("wood", 0.05, 1)},
    145: {2: ("wood", 0.05, 1)},
    134: {2: ("wood", 0.03, 1)},
    63: {0: ("schranke", 0.02, 0)},
    73: {0: ("schranke", 0.05, 0)},
    104: {0: ("vorsigna", 0.1, 0)},
    46: {0: ("vorsigna", 0.06, 0)},
    47: {0: ("vorsigna", 0.06, 0)},
    100: {0: ("vorsigna", 0.1, 0)},
    101: {0: ("vorsigna", 0.1, 0)},
    127: {0: ("vorsigna", 0.03, 0)},
    133: {0: ("tunnel", 0.03, 0)},
    144: {0: ("tunnel", 0.05, 0)},
}

# Rows whose red is stored negative: white in the third texture set (snow on roofs).
SNOWY = {7: {1, 2}, 8: {1, 2}, 9: {1}, 33: {1}, 34: {1}, 36: {1}, 37: {1}, 56: {1}, 57: {1},
         64: {1}, 65: {1}, 66: {1}, 67: {1}, 68: {1}, 69: {1, 3}, 142: {1}}

EXPECTED_TEXTURES = {
    "putz": 75, "ziegel": 16, "holzlatt": 11, "holzlat0": 9, "mauer": 8, "wood": 8, "vorsigna": 6,
    "schranke": 5, "klinker0": 4, "text": 4, "wood90": 4, "coal": 4, "tunnel": 3, "sandstei": 1,
}


def rows_of(model):
    """The colour rows of a model: fixed ones as given, the others from its shape's parts."""
    if model in FIXED:
        return [tuple(r) if len(r) == 6 else tuple(r) + ("", 0, 0) for r in FIXED[model]]
    parts = shape_for(NAMES[model], ROWS[model])
    rows = []
    for i, part in enumerate(parts):
        r, g, b = part.colour
        if i in SNOWY.get(model, ()):
            r = -r
        tex = TEXTURED.get(model, {}).get(i)
        if tex:
            if part.textured_colour:
                r2, g2, b2 = part.textured_colour
                r = -r2 if r < 0 else r2
                g, b = g2, b2
            rows.append((r, g, b) + tex)
        else:
            rows.append((r, g, b, "", 0, 0))
    return rows


def check(table):
    counts = {}
    negative = 0
    for model, rows in table:
        for r in rows:
            if r[3]:
                counts[r[3]] = counts.get(r[3], 0) + 1
            if r[0] < 0:
                negative += 1
    total = sum(len(rows) for _, rows in table)
    problems = []
    if total != 672:
        problems.append(f"{total} rows, not 672")
    if counts != EXPECTED_TEXTURES:
        problems.append(f"textures {counts}")
    if negative != 23:
        problems.append(f"{negative} negative rows, not 23")
    return problems


def fmt(v):
    if v == int(v):
        return f"{int(v)}"
    return f"{v:.4g}f"


def write_table(path, table):
    out = []
    out.append("// Written by tools/make_models.py: the file names of the built-in models and one colour row per")
    out.append("// face set of each model's file. Change the script, not this file.")
    out.append("")
    out.append('#include "raumblick/scene/built_in_models.h"')
    out.append("")
    out.append("namespace raumblick {")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("using R = TextureRole;")
    out.append("constexpr TextureRole N = kNoTexture;")
    out.append("")
    out.append("constexpr std::array<const char*, kModelCount> kModelFiles{{")
    for i, n in enumerate(NAMES):
        out.append(f'    "{n + ".wrl" if n else ""}", // {i}')
    out.append("}};")
    out.append("")
    out.append("constexpr FaceSetStyle kStyles[kFaceSetStyleRows + 1] = {")
    for model, rows in table:
        for r in rows:
            tex = f"R::{ROLES[r[3]]}" if r[3] else "N"
            out.append(f"    {{{model}, {fmt(r[0])}, {fmt(r[1])}, {fmt(r[2])}, {tex}, {fmt(r[4])}, {r[5]}}},")
    out.append("    {kClosingModel, 0, 0, 0, N, 0, 0},")
    out.append("};")
    out.append("")
    out.append("} // namespace")
    out.append("")
    out.append("const std::array<const char*, kModelCount>& ModelFiles() {")
    out.append("    return kModelFiles;")
    out.append("}")
    out.append("")
    out.append("std::span<const FaceSetStyle> FaceSetStyles() {")
    out.append("    return kStyles;")
    out.append("}")
    out.append("")
    out.append("} // namespace raumblick")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")
    # In the layout the repository keeps its sources in.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", path], check=True)


def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write_wrl(path, name, parts):
    lines = ["#VRML V2.0 utf8", f"# {name}: a stand-in shape drawn for this program", "Transform {",
             "  children ["]
    for part in parts:
        pts, tris = part.mesh()
        r, g, b = part.colour
        lines += ["    Shape {", "      appearance Appearance {", "        material Material {",
                  f"          diffuseColor {num(abs(r))} {num(g)} {num(b)}", "        }", "      }",
                  "      geometry IndexedFaceSet {", "        coord Coordinate {", "          point ["]
        lines += [f"            {num(x)} {num(y)} {num(z)}," for x, y, z in pts]
        lines += ["          ]", "        }", "        coordIndex ["]
        lines += [f"          {a}, {b_}, {c}, -1," for a, b_, c in tris]
        lines += ["        ]", "      }", "    }"]
    lines += ["  ]", "}"]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    assert len(NAMES) == 198 and len(ROWS) == 198
    table = [(m, rows_of(m)) for m in range(198) if ROWS[m]]
    for m, rows in table:
        assert len(rows) == ROWS[m], (m, len(rows))
    problems = check(table)
    if problems:
        print("make_models: " + "; ".join(problems), file=sys.stderr)
        return 1
    write_table(os.path.join(root, "raumblick", "scene", "face_set_styles.cpp"), table)
    folder = os.path.join(root, "data", "models")
    written = set()
    for m, name in enumerate(NAMES):
        if not name or name in written:
            continue
        written.add(name)
        # A file shared by two numbers has the same rows under both; rows 0: one face set.
        count = ROWS[m] or max([ROWS[k] for k, n in enumerate(NAMES) if n == name] + [1])
        write_wrl(os.path.join(folder, name + ".wrl"), name, shape_for(name, count))
    print(f"make_models: {len(written)} model files, {sum(len(r) for _, r in table)} colour rows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
