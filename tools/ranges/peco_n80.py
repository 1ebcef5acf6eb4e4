# N 2-rail track, code 80: the sectional track (ST) and the points laid with flexible track (SL).
# Sectional track: straights of 87 mm and its parts, curves of the 1st to 4th radius (228, 263.5,
# 298.5 and 333.4 mm) at 22.5 and 45 degrees, about 35 mm apart (the track spacing); points
# 87 mm long whose 22.5 degree branch ends 17.46 mm beside the through route, so that a point and
# a 1st radius curve lead to the next track.  Points for flexible track: medium (14 degrees) and
# large (8 degrees) with the diverging end 13.26 mm beside the through route.  Keys are the
# sectional track's number plus 1000 (ST-1 -> 1001) and the other article numbers plus 10000
# (SL-395 -> 10395).  Ends as End(x, y, angle[, radius of the diverging arc]), in mm.
FILE = "peco_n80.trl"
TITLE = "Peco N Code 80"
GAUGE_CLASS = 4
SCALE_BIT = 4
WIDTH = 15
MODULE_LENGTH = 11.0
HEADER = [("r", 228), ("f", 914)]
TEXT = [("P", "35"), ("F", "SL-300,,")]
SOURCES = [
    'Straights, curves, points and crossings as published: lengths, radii, ends,',
    "angles and diverging radii; the flexible track as the maker's catalogue lists",
    'it (914 mm).',
]
LEFT_OUT = [
    'Left out: the sectional crossings ST-50 and ST-51 (their second route is not',
    'straight and not published here), the 25 degree crossing for flexible track',
    '(the geometry of ST-7), catch points, buffer stops, the inspection pit and the',
    'turntable.',
]
PS = "params N-PecoCode80Setrack.xtp"
PL = "params N-PecoCode80Streamline.xtp"
ROWS = [
    # Sectional straights: 87 mm and its parts.
    ("S", 1001, "ST-1", 87.0, PS + ": ST1"),
    ("S", 1002, "ST-2", 58.0, PS + ": ST2"),
    ("S", 1011, "ST-11", 174.0, PS + ": ST11"),
    ("S", 1043, "ST-43", 22.0, PS + ": ST43"),
    # 1st radius curves, 228 mm.
    ("C", 1003, "ST-3", 228.0, 22.5, PS + ": ST3"),
    ("C", 1004, "ST-4", 228.0, 11.25, PS + ": ST4"),
    ("C", 1012, "ST-12", 228.0, 45.0, PS + ": ST12"),
    # 2nd radius curves, 263.5 mm.
    ("C", 1014, "ST-14", 263.5, 22.5, PS + ": ST14"),
    ("C", 1015, "ST-15", 263.5, 45.0, PS + ": ST15"),
    ("C", 1047, "ST-47", 263.5, 11.25, PS + ": ST47"),
    # 3rd radius curves, 298.5 mm.
    ("C", 1016, "ST-16", 298.5, 22.5, PS + ": ST16"),
    ("C", 1017, "ST-17", 298.5, 45.0, PS + ": ST17"),
    # 4th radius curves, 333.4 mm.
    ("C", 1018, "ST-18", 333.4, 22.5, PS + ": ST18"),
    ("C", 1019, "ST-19", 333.4, 45.0, PS + ": ST19"),
    # Sectional points: 87 mm, 22.5 degrees, diverging arc 180.19 mm.
    ("T", 1005, "ST-5", 87.0, End(87.0, -17.463, -22.5, 180.194), PS + ": ST5"),
    ("T", 1006, "ST-6", 87.0, End(87.0, 17.463, 22.5, 180.194), PS + ": ST6"),
    # Sectional curved points: outer route 3rd radius 22.5 degrees after 22 mm straight, inner
    # 2nd radius 33.75 degrees.
    ("CT", 1044, "ST-44", End(136.231, -22.722, -22.5, 298.5), End(146.393, -44.408, -33.75, 263.5), PS + ": ST44"),
    ("CT", 1045, "ST-45", End(136.231, 22.722, 22.5, 298.5), End(146.393, 44.408, 33.75, 263.5), PS + ": ST45"),
    # Sectional crossing 91 mm, 25 degrees.
    ("X", 1007, "ST-7", 91.0, 25.0, PS + ": ST7"),
    # Flexible track.
    ("F", 10300, "SL-300", 914.0, "catalogue: SL-300 flexible track 914 mm"),
    # Medium points: 123.7 mm, 14 degrees.
    ("T", 10395, "SL-395", 123.7, End(123.7, -13.259, -14.0, 373.06), PL + ": SL-1738/395"),
    ("T", 10396, "SL-396", 123.7, End(123.7, 13.259, 14.0, 373.06), PL + ": SL-1739/396"),
    # Large points: 160 mm, 8 degrees.
    ("T", 10388, "SL-388", 160.0, End(160.0, -13.259, -8.0, 810.29), PL + ": SL-1736/388"),
    ("T", 10389, "SL-389", 160.0, End(160.0, 13.259, 8.0, 810.29), PL + ": SL-1737/389"),
    # Y point: 2 x 4 degrees.
    ("Y", 10397, "SL-397", End(127.0, 6.629, 4.0, 664.31), End(127.0, -6.629, -4.0, 664.31), PL + ": SL-1741/397"),
    # Curved points: outer route 9.815 degrees, inner 19.633 degrees (compound arcs in the source:
    # each route here one arc through its published end).
    ("CT", 10386, "SL-386", End(155.88, -13.38, -9.815), End(153.62, -26.58, -19.633), PL + ": SL-1734/386"),
    ("CT", 10387, "SL-387", End(155.88, 13.38, 9.815), End(153.62, 26.58, 19.633), PL + ": SL-1735/387"),
    # Crossing 187 mm, 8 degrees.
    ("X", 10394, "SL-394", 187.0, 8.0, PL + ": SL-1740/394"),
]
