# H0 3-rail metal track of 1953 to 1957 on a 224 mm straight: the normal circle R585 (22.5,
# 11.25 and 5.625 degrees) and the parallel circle R535 (22.5 and 11.25 degrees), 50 mm apart
# (the track spacing).  The turnouts are 224 mm long with a 16.875 degree branch: a straight
# lead, a 473.7648 mm arc and a straight tail; two of them make a crossover 50.38 mm wide, so
# no curve of the range continues a turnout at the spacing.  The crossing has 177 mm tracks at
# the turnout's angle.  The articles are named 3900D 1/1 and so on: keys are own numbers 39xxx,
# the names are their designations.  Figures converted from inches, rounded to 0.1 micrometre.

FILE = "mae_h039.trl"
TITLE = "Marklin H0 Metal track (1953 - 1957)"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 535), ("f", 0)]
TEXT = [("P", "50"), ("F", "0")]
SOURCES = ["Figures: the published parameter file mrkholde.xtp, by article name."]
LEFT_OUT = [
    "Left out, the figures at hand publishing none: three-way and curved turnouts,",
    "double slips.",
]

PARAMS = "params mrkholde.xtp: "
BRANCH = 16.875, 473.7648, 16.5041, 16.4986

ROWS = [
    # Straights.
    ("S", 39101, "3900D 1/1", 224.0, PARAMS + "3900D 1/1"),
    ("S", 39102, "3900DE", 115.0, PARAMS + "3900DE"),
    ("S", 39103, "3900D 1/2", 112.0, PARAMS + "3900D 1/2"),
    ("S", 39104, "3900ZD", 56.0, PARAMS + "3900ZD"),
    ("S", 39105, "3900D 1/4", 56.0, PARAMS + "3900D 1/4"),
    ("S", 39106, "3900D 1/7", 34.0, PARAMS + "3900D 1/7"),
    ("S", 39107, "3900D 1/8", 28.0, PARAMS + "3900D 1/8"),
    # Normal circle R585.
    ("C", 39201, "3900A 1/1", 585.0, 22.5, PARAMS + "3900A 1/1"),
    ("C", 39202, "3900A 1/2", 585.0, 11.25, PARAMS + "3900A 1/2"),
    ("C", 39203, "3900A 1/4", 585.0, 5.625, PARAMS + "3900A 1/4"),
    ("C", 39204, "3900ZL", 585.0, 5.625, PARAMS + "3900ZL"),
    ("C", 39205, "3900ZR", 585.0, 5.625, PARAMS + "3900ZR"),
    # Parallel circle R535 (the source's end direction of 3800A 1/2 is a slip: its arc turns
    # 11.25 degrees).
    ("C", 39211, "3800A 1/1", 535.0, 22.5, PARAMS + "3800A 1/1"),
    ("C", 39212, "3800A 1/2", 535.0, 11.25, PARAMS + "3800A 1/2"),
    # Turnouts, the crossing and the buffer stop.
    ("T", 39301, "3900MWL", 224.0, BRANCH, "Turnout left R474 16.875\xb0 224 mm", PARAMS + "3900MWL"),
    ("T", 39302, "3900MWR", 224.0, (-16.875,) + BRANCH[1:], "Turnout right R474 16.875\xb0 224 mm", PARAMS + "3900MWR"),
    ("X", 39401, "3900K", 177.0, 16.875, PARAMS + "3900K"),
    ("E", 39501, "3900 Prellb", 70.0, PARAMS + "3900 Prellb"),
    # Feeder and contact tracks.
    ("SP", 39601, "3900DA", 224.0, "Feeder track 224 mm", PARAMS + "3900DA"),
    ("SP", 39602, "3900BSD", 224.0, "Contact track 224 mm", PARAMS + "3900BSD"),
    ("CP", 39611, "3900AA", 585.0, 22.5, "Feeder track curved R585 mm 22.5\xb0", PARAMS + "3900AA"),
    ("CP", 39612, "3900BSA", 585.0, 22.5, "Contact track curved R585 mm 22.5\xb0", PARAMS + "3900BSA"),
    ("CP", 39613, "3800BSA", 535.0, 22.5, "Contact track curved R535 mm 22.5\xb0", PARAMS + "3800BSA"),
]
