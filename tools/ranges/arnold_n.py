# N gauge sectional track.  Radii R1 192, R2 222, R3 400 and R4 430 mm, each pair 30 mm apart
# (the track spacing).  The turnouts are 111 mm long; their branch (a straight lead, a 349.8 mm
# arc of 15 degrees, a straight tail) ends 15 mm beside the through route, so that two of them
# make a crossover at the track spacing.  The 15 degree crossings join a 111 mm and a 115 mm
# track (left and right by which is the longer); their double slips likewise.  Keys and names
# are the article numbers; figures from the parameter file (inches, converted to mm).
FILE = "arnold_n.trl"
TITLE = "Arnold Rapido N scale"
GAUGE_CLASS = 4
SCALE_BIT = 4
WIDTH = 15
MODULE_LENGTH = 11.0
HEADER = [("r", 192), ("f", 0)]
TEXT = [("P", "30"), ("F", "0")]
LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "buffer stops, flexible track, feeder and contact tracks.",
]
A = "params arnold.xtp: "
LEAD = 8.969  # the straight before the arcs of every turnout and after those of the curved ones
TAIL = 11.903  # the straight after the arc of the turnouts
ROWS = [
    # Straights.
    ("S", 1010, "1010", 222.0, A + "1010"),
    ("S", 1020, "1020", 111.0, A + "1020"),
    ("S", 1030, "1030", 57.5, A + "1030"),
    # Curves R1 to R4.
    ("C", 1310, "1310", 192.0, 90.0, A + "1310"),
    ("C", 1320, "1320", 192.0, 45.0, A + "1320"),
    ("C", 1340, "1340", 192.0, 15.0, A + "1340"),
    ("C", 1420, "1420", 222.0, 45.0, A + "1420"),
    ("C", 1440, "1440", 222.0, 15.0, A + "1440"),
    ("C", 1530, "1530", 400.0, 30.0, A + "1530"),
    ("C", 1540, "1540", 400.0, 15.0, A + "1540"),
    ("C", 1630, "1630", 430.0, 30.0, A + "1630"),
    ("C", 1640, "1640", 430.0, 15.0, A + "1640"),
    # Turnouts and the three-way turnout.
    ("T", 1741, "1741", 111.0, (15.0, 349.793, LEAD, TAIL), A + "1741"),
    ("T", 1742, "1742", 111.0, (-15.0, 349.793, LEAD, TAIL), A + "1742"),
    ("3", 1749, "1749", 111.0, (15.0, 349.793, LEAD, TAIL), (-15.0, 349.793, LEAD, TAIL), A + "1749"),
    # Curved turnouts 45 degrees.
    ("CT", 1761, "1761", [("L", LEAD), ("K", 45.0, 200.348), ("L", LEAD)],
     [("L", LEAD), ("K", 45.0, 170.348), ("L", LEAD)], "Curved turnout left R170.348/R200.348 45\xb0", A + "1761"),
    ("CT", 1762, "1762", [("L", LEAD), ("K", -45.0, 200.348), ("L", LEAD)],
     [("L", LEAD), ("K", -45.0, 170.348), ("L", LEAD)], "Curved turnout right R170.348/R200.348 45\xb0", A + "1762"),
    # Crossings: 30 and 90 degrees of 115 mm tracks, 15 degrees of a 111 and a 115 mm track.
    ("X", 1855, "1855", 115.0, 30.0, A + "1855"),
    ("X", 1856, "1856", 115.0, 90.0, A + "1856"),
    ("X", 1853, "1853", 111.0, 15.0, 115.0, "Crossing 15\xb0 111/115 mm", A + "1853"),
    ("X", 1854, "1854", 115.0, 15.0, 111.0, "Crossing 15\xb0 115/111 mm", A + "1854"),
    # Double slips of the 15 degree crossings (slip routes of 300.5 and 285.3 mm radius).
    ("DKW", 1720, "1720", 115.0, 15.0, 300.502, 111.0, "Double slip switch 15\xb0 115/111 mm", A + "1720"),
    ("DKW", 1721, "1721", 111.0, 15.0, 285.31, 115.0, "Double slip switch 15\xb0 111/115 mm", A + "1721"),
    # Tracks with a function.
    ("SP", 1260, "1260", 111.0, "Uncoupler track 111 mm", A + "1260"),
]
