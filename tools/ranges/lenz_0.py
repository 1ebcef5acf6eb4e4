# Gauge 0 (32 mm) sectional track.  Curves R1 914.4 and R2 1028.7 mm, 114.3 mm apart (the track
# spacing), and the R10/R11 curves of the turnout's angle.  The turnouts are 455.39 mm long with
# an 11.25 degree branch: a straight lead, the arc and a straight tail ending half the track
# spacing beside the through route, so that two turnouts make a crossover.  The three-way
# turnout's branches part at different points; the curved turnouts lead to the 30 and the
# 18.75 degree track.  Keys are the article numbers; the R11 curve, published without one,
# carries the own number 48011.  Figures converted from inches, rounded to 0.1 micrometre.

FILE = "lenz_0.trl"
TITLE = "Lenz 0 scale"
GAUGE_CLASS = 19
SCALE_BIT = 64
WIDTH = 56
MODULE_LENGTH = 40.0
HEADER = [("r", 914.4), ("f", 1000)]
TEXT = [("P", "114.3"), ("F", "45013,,")]
SOURCES = ["Figures: the published parameter file O-Lenz.xtp, by article number."]
LEFT_OUT = [
    "Left out, the figures at hand publishing none: buffer stops.",
]

PARAMS = "params O-Lenz.xtp: "
TURNOUT_BRANCH = 11.25, 1326.9735, 31.75, 162.2396

ROWS = [
    # Straights and the flexible track.
    ("S", 45010, "45010", 444.12, PARAMS + "45010"),
    ("S", 45011, "45011", 130.49, PARAMS + "45011"),
    ("S", 45012, "45012", 11.27, PARAMS + "45012"),
    ("SP", 45050, "45050", 130.49, "Feeder track 130.49 mm", PARAMS + "45050"),
    ("F", 45013, "45013", 1000.0, PARAMS + "45013"),
    # Curves R1, R2, R10 and R11.
    ("C", 45021, "45021", 914.4, 22.5, PARAMS + "45021"),
    ("C", 45022, "45022", 1028.7, 22.5, PARAMS + "45022"),
    ("C", 45023, "45023", 1028.7, 7.5, PARAMS + "45023"),
    ("C", 45025, "45025", 1649.36, 11.25, PARAMS + "45025"),
    ("C", 48011, "R11", 1763.66, 11.25, PARAMS + "R11 curve, no article number"),
    # Turnouts, manual and with decoder: the same geometry.
    ("T", 45031, "45031", 455.39, TURNOUT_BRANCH, "Turnout left R1327 11.25\xb0 455.39 mm", PARAMS + "45031"),
    ("T", 45032, "45032", 455.39, (-11.25,) + TURNOUT_BRANCH[1:], "Turnout right R1327 11.25\xb0 455.39 mm",
     PARAMS + "45032"),
    ("T", 45041, "45041", 455.39, TURNOUT_BRANCH, "Turnout left R1327 11.25\xb0 455.39 mm", PARAMS + "45041"),
    ("T", 45042, "45042", 455.39, (-11.25,) + TURNOUT_BRANCH[1:], "Turnout right R1327 11.25\xb0 455.39 mm",
     PARAMS + "45042"),
    # Three-way turnout 585.88 mm: the left branch parts later, on a wider arc.
    ("3", 45036, "45036", 585.88, (11.25, 2651.8834, 37.3838, 31.743), (-11.25, 1384.1871, 31.75, 156.6043),
     "Three-way turnout R2652/1384 11.25\xb0 585.88 mm", PARAMS + "45036"),
    # Curved turnouts: the outer route 18.75 degrees (end 2), the inner one 30 degrees (end 3).
    ("CT", 45034, "45034", (18.75, 1417.7407, 52.4182, 31.7464), (30.0, 909.0718, 32.3691, 31.7478),
     "Curved turnout left R1418/909 18.75/30\xb0", PARAMS + "45034"),
    ("CT", 45035, "45035", (-18.75, 1417.7407, 52.4182, 31.7464), (-30.0, 909.0718, 32.3691, 31.7478),
     "Curved turnout right R1418/909 18.75/30\xb0", PARAMS + "45035"),
    # Crossing and double slip (slip routes of 2329.4898 mm radius).
    ("X", 45030, "45030", 277.2, 22.5, PARAMS + "45030"),
    ("DKW", 45033, "45033", 585.88, 11.25, 2329.4898, PARAMS + "45033"),
]
