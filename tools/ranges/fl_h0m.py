# H0 2-rail sectional track without bedding on the 204 mm unit: curves of 250, 357, 415 and
# 738 mm, the last the one that bends the medium turnout's diverging route back.  The turnouts
# leave their through route with an arc after a short lead.  The curves lie 58 mm apart; the
# turnouts lead to other spacings (a medium turnout and the 738 mm curve 50.3 mm), so they make
# no parallel track at it.  Keys are the article numbers; the buffer stop, whose published
# number is that of the manual uncoupler, carries the own number 16901.
FILE = "fl_h0m.trl"
TITLE = "Fleischmann Modell-track H0"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 250), ("f", 0)]
TEXT = [("P", "58"), ("F", "0")]
SOURCES = ["Figures: the maker's geometry as published in fl-model.xtp."]
LEFT_OUT = [
    "Left out: the adjustable track 6010 (no fixed length); the manual uncoupler",
    "6014, whose number the figures give to the buffer stop as well; the electric",
    "turnouts and slip (6058, 6066, 6072, 6073, 6076, 6077, 6080, 6081), whose",
    "geometry is that of the manual ones; flexible track, whose figures are not",
    "published there.",
]
T = "params fl-model.xtp: "
ROWS = [
    # Straights.
    ("S", 6001, "6001", 204.0, T + "6001"),
    ("S", 6002, "6002", 102.0, T + "6002"),
    ("S", 6003, "6003", 55.0, T + "6003"),
    ("S", 6004, "6004", 40.0, T + "6004"),
    ("S", 6005, "6005", 165.0, T + "6005"),
    # Straights with a function.
    ("SP", 6008, "6008", 102.0, "Feeder track 102 mm", T + "6008"),
    ("SP", 6012, "6012", 102.0, "Uncoupler track 102 mm, electric", T + "6012"),
    ("SP", 6013, "6013", 102.0, "Uncoupler track 102 mm, electric, with signal", T + "6013"),
    # Curves.
    ("C", 6020, "6020", 250.0, 60.0, T + "6020"),
    ("C", 6024, "6024", 357.0, 45.0, T + "6024"),
    ("C", 6025, "6025", 357.0, 30.0, T + "6025"),
    ("C", 6026, "6026", 357.0, 15.0, T + "6026"),
    ("C", 6030, "6030", 415.0, 30.0, T + "6030"),
    ("C", 6032, "6032", 415.0, 15.0, T + "6032"),
    ("C", 6033, "6033", 415.0, 7.5, T + "6033"),
    ("C", 6036, "6036", 738.0, 15.0, T + "6036"),
    # Small turnouts 165 mm, 15 degrees.
    ("T", 6070, "6070", 165.0, (15.0, 512.364, 16.474, 16.474), T + "6070"),
    ("T", 6071, "6071", 165.0, (-15.0, 512.364, 16.474, 16.474), T + "6071"),
    # Medium turnouts 204 mm, 15 degrees.
    ("T", 6078, "6078", 204.0, (15.0, 612.864, 29.466, 16.474), T + "6078"),
    ("T", 6079, "6079", 204.0, (-15.0, 612.864, 29.466, 16.474), T + "6079"),
    # Curved turnouts: a 15 degree outer and a 30 degree inner route.
    ("CT", 6074, "6074", [("L", 42.72), ("K", 15.0, 508.269), ("L", 16.474)],
     [("L", 16.474), ("K", 30.0, 295.517), ("L", 16.474)], "Curved turnout left R508.269 15\xb0, R295.517 30\xb0",
     T + "6074"),
    ("CT", 6075, "6075", [("L", 42.72), ("K", -15.0, 508.269), ("L", 16.474)],
     [("L", 16.474), ("K", -30.0, 295.517), ("L", 16.474)], "Curved turnout right R508.269 15\xb0, R295.517 30\xb0",
     T + "6075"),
    # Three-way turnout 204 mm, 15 degrees: the right branch starts 40 mm after the left one.
    ("3", 6057, "6057", 204.0, (15.0, 512.364, 16.477, 16.474), (-15.0, 512.364, 56.477, 16.474), T + "6057"),
    # Crossings.
    ("X", 6060, "6060", 170.0, -30.0, T + "6060"),
    ("X", 6062, "6062", 219.5, -15.0, T + "6062"),
    # Double slip on the 15 degree crossing, slip arcs R583.36.
    ("DKW", 6065, "6065", 219.5, -15.0, 583.362, T + "6065"),
    # Buffer stop.
    ("E", 16901, "6014", 55.0, T + "Bumper (published as 6014)"),
]
