# N gauge sectional track.  Radii R1 194.6, R2 228.2, R3 329, R4 362.6, R5 492.6 and R6 526.2 mm,
# each pair 33.6 mm apart (the track spacing).  The short turnouts are 104.2 mm long; their
# branch (a straight lead, a 152.4 mm arc of 24 degrees, a straight tail) ends where an R1 24
# degree curve does, so that a turnout and that curve lead to the next track.  The long turnouts
# are 112.6 mm long with a 294.5 mm 15 degree arc; with an R5 15 degree curve they lead to the
# next track.  Curved turnouts have two arcs after a common lead.  Keys and names are the
# article numbers; figures from the parameter file (inches, converted to mm).
FILE = "trix_n.trl"
TITLE = "MiniTrix N scale"
GAUGE_CLASS = 4
SCALE_BIT = 4
WIDTH = 15
MODULE_LENGTH = 11.0
HEADER = [("r", 194.6), ("f", 0)]
TEXT = [("P", "33.6"), ("F", "0")]
LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "buffer stops, flexible track, tracks with a function.",
]
M = "params minitrix.xtp: "
LEAD = 8.969  # the straight before the arcs of every turnout, and after most of them
ROWS = [
    # Straights.
    ("S", 14902, "14902", 312.6, M + "14902"),
    ("S", 14904, "14904", 104.2, M + "14904"),
    ("S", 14905, "14905", 76.3, M + "14905"),
    ("S", 14906, "14906", 54.2, M + "14906"),
    ("S", 14907, "14907", 50.0, M + "14907"),
    ("S", 14909, "14909", 33.6, M + "14909"),
    ("S", 14908, "14908", 27.9, M + "14908"),
    ("S", 14903, "14903", 17.2, M + "14903"),
    # Curves R1 to R6.
    ("C", 14912, "14912", 194.6, 30.0, M + "14912"),
    ("C", 14914, "14914", 194.6, 24.0, M + "14914"),
    ("C", 14916, "14916", 194.6, 6.0, M + "14916"),
    ("C", 14922, "14922", 228.2, 30.0, M + "14922"),
    ("C", 14924, "14924", 228.2, 24.0, M + "14924"),
    ("C", 14926, "14926", 228.2, 6.0, M + "14926"),
    ("C", 14917, "14917", 329.0, 15.0, M + "14917"),
    ("C", 14927, "14927", 362.6, 15.0, M + "14927"),
    ("C", 14918, "14918", 492.6, 15.0, M + "14918"),
    ("C", 14928, "14928", 526.2, 15.0, M + "14928"),
    # Turnouts, short and long, and the three-way turnout.
    ("T", 14961, "14961", 104.2, (24.0, 152.405, LEAD, LEAD), M + "14961"),
    ("T", 14963, "14963", 104.2, (-24.0, 152.405, LEAD, LEAD), M + "14963"),
    ("T", 14936, "14936", 112.6, (15.0, 294.476, LEAD, 26.169), M + "14936"),
    ("T", 14937, "14937", 112.6, (-15.0, 294.476, LEAD, 26.169), M + "14937"),
    ("3", 14940, "14940", 112.6, (15.0, 294.476, LEAD, 26.169), (-15.0, 294.476, LEAD, 26.169), M + "14940"),
    # Curved turnouts R1/R2 42 degrees and R3/R4 30 degrees.
    ("CT", 14966, "14966", [("L", LEAD), ("K", 42.0, 204.836), ("L", LEAD)],
     [("L", LEAD), ("K", 42.0, 171.236), ("L", LEAD)], "Curved turnout left R171.236/R204.836 42\xb0", M + "14966"),
    ("CT", 14967, "14967", [("L", LEAD), ("K", -42.0, 204.836), ("L", LEAD)],
     [("L", LEAD), ("K", -42.0, 171.236), ("L", LEAD)], "Curved turnout right R171.236/R204.836 42\xb0", M + "14967"),
    ("CT", 14970, "14970", [("L", 27.169), ("K", 30.0, 292.728), ("L", LEAD)],
     [("L", LEAD), ("K", 30.0, 295.528), ("L", LEAD)], M + "14970"),
    ("CT", 14971, "14971", [("L", 27.169), ("K", -30.0, 292.728), ("L", LEAD)],
     [("L", LEAD), ("K", -30.0, 295.528), ("L", LEAD)], M + "14971"),
    # Crossings and double slips (slip routes of 127.5 and 356.7 mm radius).
    ("X", 14958, "14958", 104.2, 30.0, M + "14958"),
    ("X", 14973, "14973", 129.8, 15.0, M + "14973"),
    ("DKW", 14968, "14968", 104.2, 30.0, 127.496, M + "14968"),
    ("DKW", 14960, "14960", 129.8, 15.0, 356.716, M + "14960"),
]
