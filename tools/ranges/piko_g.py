# G gauge (45 mm) sectional track.  Curves R1 600, R3 921.54 and R5 1243.08 mm, each radius
# 160.77 mm (the track spacing) beyond the one before; the R1 turnouts end where an R1 curve of
# 30 degrees ends, so that a turnout and an R1 curve lead to the next track.  The R5 turnouts
# have a straight lead and tail around their 30 degree arc.  Keys are the article numbers.
# Figures converted from inches, rounded to 0.1 micrometre.

FILE = "piko_g.trl"
TITLE = "Piko G"
GAUGE_CLASS = 17
SCALE_BIT = 32
WIDTH = 75
MODULE_LENGTH = 55.0
HEADER = [("r", 600), ("f", 0)]
TEXT = [("P", "160.77"), ("F", "0")]
SOURCES = ["Figures: the published parameter file Piko-g.xtp, by article number."]
LEFT_OUT = [
    "Left out, their geometry not being published in the figures at hand:",
    "buffer stops, flexible track, radii other than R1, R3 and R5.",
]

PARAMS = "params Piko-g.xtp: "
R5_BRANCH = 30.0, 1026.4665, 67.8359, 44.9555

ROWS = [
    # Straights.
    ("S", 35208, "35208", 1200.0, PARAMS + "35208"),
    ("S", 35209, "35209", 600.0, PARAMS + "35209"),
    ("S", 35200, "35200", 320.0, PARAMS + "35200"),
    ("S", 35201, "35201", 280.0, PARAMS + "35201"),
    ("S", 35202, "35202", 160.0, PARAMS + "35202"),
    ("S", 35203, "35203", 140.0, PARAMS + "35203"),
    ("S", 35204, "35204", 95.0, PARAMS + "35204"),
    # Curves R1, R3 and R5.
    ("C", 35211, "35211", 600.0, 30.0, PARAMS + "35211"),
    ("C", 35213, "35213", 921.54, 30.0, PARAMS + "35213"),
    ("C", 35215, "35215", 1243.08, 15.0, PARAMS + "35215"),
    ("C", 35216, "35216", 1243.08, 7.5, PARAMS + "35216"),
    # R1 turnouts, three-way and Y turnout: 320 mm, branches ending as the R1 curve.
    ("T", 35220, "35220", 320.0, (30.0, 600.0), PARAMS + "35220"),
    ("T", 35221, "35221", 320.0, (-30.0, 600.0), PARAMS + "35221"),
    ("3", 35227, "35227", 320.0, (30.0, 600.0), (-30.0, 600.0), PARAMS + "35227"),
    ("Y", 35228, "35228", (30.0, 600.0), (-30.0, 600.0), "Y turnout R600 30\xb0 300 mm", PARAMS + "35228"),
    # R5 turnouts: 680 mm.
    ("T", 35222, "35222", 680.0, R5_BRANCH, "Turnout left R1026 30\xb0 680 mm", PARAMS + "35222"),
    ("T", 35223, "35223", 680.0, (-30.0,) + R5_BRANCH[1:], "Turnout right R1026 30\xb0 680 mm", PARAMS + "35223"),
    # Crossings and the double slip (slip routes of 261.5537 mm radius).
    ("X", 35240, "35240", 320.0, 30.0, PARAMS + "35240"),
    ("X", 35241, "35241", 156.54, 60.0, PARAMS + "35241"),
    ("DKW", 35226, "35226", 320.0, 30.0, 261.5537, PARAMS + "35226"),
]
