# TT track with bedding (grey): straights of 166 mm and its parts, curves R310 and R353 mm (the
# track spacing 43 mm) at 30 and 15 degrees, turnouts 129.5 mm long whose 15 degree R353 branch
# runs out into a 36.5 mm straight, curved turnouts R539.93/R265.25 mm and a 15 degree crossing.
# Keys are the article numbers (837xx, 838xx) minus 70000; the curved turnouts, listed in the
# source under the numbers of the track without bedding, carry own numbers 139xx.
# Figures in millimetres, from the source's inches; the brown bedding shares these rows.

FILE = "till_ttb.trl"
TITLE = "Tillig TT track with bedding"
GAUGE_CLASS = 12
SCALE_BIT = 2
WIDTH = 20
MODULE_LENGTH = 14.0
HEADER = [("r", 310), ("f", 0)]
TEXT = [("P", "43"), ("F", "0")]
SOURCES = [
    "Figures: the published track figures of the range (lengths, radii, angles,",
    "turnout end points), converted from inches to millimetres.",
]
LEFT_OUT = [
    "Left out, their geometry not being known here with confidence: three-way",
    "turnouts, crossings of other angles, slips. Left out as well: the bedding",
    "end piece (no track) and the turnout extension pieces, a 36.5 mm straight",
    "and R353 15 degree curves of the geometry of BG5 and BR22 under numbers of",
    "their own. No flexible track has this bedding.",
]

SRC = "params TT-TilligAdvBeddingTrack.xtp: "

ROWS = [
    # Straights
    ("S", 13701, "BG1", 166.0, SRC + "83701"),
    ("S", 13702, "BG2", 83.0, SRC + "83702"),
    ("S", 13705, "BG3", 43.0, SRC + "83705"),
    ("S", 13703, "BG4", 41.5, SRC + "83703"),
    ("S", 13704, "BG5", 36.5, SRC + "83704"),
    # Curves, R310 and R353 mm
    ("C", 13709, "BR11", 310.0, 30.0, SRC + "83709"),
    ("C", 13710, "BR12", 310.0, 15.0, SRC + "83710"),
    ("C", 13706, "BR21", 353.0, 30.0, SRC + "83706"),
    ("C", 13707, "BR22", 353.0, 15.0, SRC + "83707"),
    # Tracks with a function
    ("SP", 13740, "83740", 166.0, "Feeder track 166 mm", SRC + "83740"),
    ("SP", 13801, "83801", 83.0, "Uncoupler track 83 mm", SRC + "83801"),
    ("SP", 13758, "83758", 83.0, "Circuit track 83 mm", SRC + "83758"),
    # Turnouts 129.5 mm: arc R353 15 degrees from the start, then a 36.5 mm straight
    ("T", 13817, "BW-L", 129.5, (15.0, 353.0, 0.0, 36.5), SRC + "83817/819 BW-Left"),
    ("T", 13816, "BW-R", 129.5, (-15.0, 353.0, 0.0, 36.5), SRC + "83816/818 BW-Right"),
    # Curved turnouts: a 12 mm lead, then R539.93 15 degrees or R265.25 30 degrees, 12 mm tails;
    # the inner route ends where an R310 30 degree curve does
    ("CT", 13901, "IBW-L", (15.0, 539.93, 11.99, 11.99), (30.0, 265.25, 11.99, 11.99), SRC + "IBW-Left"),
    ("CT", 13902, "IBW-R", (-15.0, 539.93, 11.99, 11.99), (-30.0, 265.25, 11.99, 11.99), SRC + "IBW-Right"),
    # Crossing 15 degrees, 166 mm
    ("X", 13760, "83760", 166.0, 15.0, SRC + "83760"),
    # Buffer stop on a 43 mm track
    ("E", 13700, "83700", 43.0, SRC + "83700"),
]
