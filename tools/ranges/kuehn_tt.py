# TT track: straights of 44 to 128.7 mm, curves R321 and R365 mm (the track spacing 44 mm) at 10,
# 20 and 30 degrees; turnouts 128.7 mm with the R365 20 degree curve as their branch and slender
# turnouts 193.08 mm of 10 degrees, both ending 22 mm beside the through route, so that two make
# a crossover at the track spacing; curved turnouts R321 30 degrees, the outer route behind a
# 44 mm straight; a double slip of the 128.7 mm turnouts' angle and the flexible track.  Keys are
# the article numbers (71xxx, 72xxx) minus 60000.  Figures in millimetres from the source's inches.

FILE = "kuehn_tt.trl"
TITLE = "Kuehn-modell TT"
GAUGE_CLASS = 12
SCALE_BIT = 2
WIDTH = 20
MODULE_LENGTH = 14.0
HEADER = [("r", 321), ("f", 640)]
TEXT = [("P", "44"), ("F", "Flex640,,")]
SOURCES = [
    "Figures: the published track figures of the range (lengths, radii, angles,",
    "turnout end points), converted from inches to millimetres.",
]
LEFT_OUT = [
    "Left out, their geometry not being known here with confidence: three-way",
    "turnouts, crossings, single slips, buffer stops, tracks with a function.",
]

SRC = "params TT-Kuehn.xtp: "

ROWS = [
    # Straights
    ("S", 11128, "G128", 128.7, SRC + "71128"),
    ("S", 11121, "G121", 120.96, SRC + "71121"),
    ("S", 11064, "G64", 64.3, SRC + "71064"),
    ("S", 11060, "G60", 60.5, SRC + "71060"),
    ("S", 11044, "G44", 44.0, SRC + "71044"),
    # Curves R321 and R365 mm
    ("C", 12130, "R1-30", 321.0, 30.0, SRC + "72130"),
    ("C", 12110, "R1-10", 321.0, 10.0, SRC + "72110"),
    ("C", 12230, "R2-30", 365.0, 30.0, SRC + "72230"),
    ("C", 12220, "R2-20", 365.0, 20.0, SRC + "72220"),
    ("C", 12210, "R2-10", 365.0, 10.0, SRC + "72210"),
    # Turnouts 128.7 mm, the R365 20 degree arc from the start
    ("T", 12620, "WL20", 128.7, (20.0, 365.0), SRC + "72620"),
    ("T", 12621, "WR20", 128.7, (-20.0, 365.0), SRC + "72621"),
    # Slender turnouts 193.08 mm: a 12 mm lead, R621 10 degrees, a 72.42 mm tail
    ("T", 12640, "WL10", 193.08, (10.0, 620.99, 11.99, 72.42), SRC + "72640"),
    ("T", 12641, "WR10", 193.08, (-10.0, 620.99, 11.99, 72.42), SRC + "72641"),
    # Curved turnouts R321 30 degrees: the outer route after a 44 mm straight
    ("CT", 12630, "BWL", (30.0, 321.0, 44.0), (30.0, 321.0), "Curved turnout left R321/R321 30/30\xb0", SRC + "72630"),
    ("CT", 12631, "BWR", (-30.0, 321.0, 44.0), (-30.0, 321.0), "Curved turnout right R321/R321 30/30\xb0",
     SRC + "72631"),
    # Double slip 128.7 mm, 20 degrees, R228.96 slip routes
    ("DKW", 12600, "DKW20", 128.7, 20.0, 228.96, SRC + "72600"),
    # Flexible track; the source's designation gives 640 mm, its drawn track 643.5 mm
    ("F", 11640, "Flex640", 640.0, SRC + "71640 (G640, 640mm)"),
]
