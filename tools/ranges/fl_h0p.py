# H0 2-rail sectional track with bedding on the 200 mm unit.  Curves of 358.5, 420, 483.5, 547
# and 647 mm; the 18 degree turnouts leave their through route with a 542.98 mm arc after a short
# lead, their diverging end lying where a 647 mm 18 degree curve ends, so that a turnout and that
# curve bent back lead to the parallel track.  Keys are the article numbers.
FILE = "fl_h0p.trl"
TITLE = "Fleischmann Profi-track H0"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 358.5), ("f", 0)]
TEXT = [("P", "63.5"), ("F", "0")]
SOURCES = ["Figures: the maker's geometry as published in fl-profi.xtp."]
LEFT_OUT = [
    "Left out: the adjustable track 6110 (no fixed length); the electric turnouts,",
    "three-way turnout and slips (6158, 6166, 6167, 6172, 6173, 6176, 6177, 6180,",
    "6181), whose geometry is that of the manual ones; flexible track, whose",
    "figures are not published there.",
]
T = "params fl-profi.xtp: "
ROWS = [
    # Straights.
    ("S", 6101, "6101", 200.0, T + "6101"),
    ("S", 6102, "6102", 105.0, T + "6102"),
    ("S", 6103, "6103", 100.0, T + "6103"),
    ("S", 6107, "6107", 10.0, T + "6107"),
    # Straights with a function.
    ("SP", 6112, "6112", 100.0, "Uncoupler track 100 mm, electric", T + "6112"),
    ("SP", 6113, "6113", 100.0, "Uncoupler track 100 mm, electric, with signal", T + "6113"),
    ("SP", 6114, "6114", 100.0, "Uncoupler track 100 mm, manual", T + "6114"),
    # Curves.
    ("C", 6120, "6120", 358.5, 36.0, T + "6120"),
    ("C", 6122, "6122", 358.5, 18.0, T + "6122"),
    ("C", 6125, "6125", 420.0, 36.0, T + "6125"),
    ("C", 6127, "6127", 420.0, 18.0, T + "6127"),
    ("C", 6131, "6131", 483.5, 18.0, T + "6131"),
    ("C", 6133, "6133", 547.0, 18.0, T + "6133"),
    ("C", 6138, "6138", 647.0, 18.0, T + "6138"),
    ("C", 6139, "6139", 788.0, 7.5, T + "6139"),
    # Turnouts 200 mm, 18 degrees: lead 16.47, arc R542.98, tail 16.47.
    ("T", 6170, "6170", 200.0, (18.0, 542.984, 16.474, 16.474), T + "6170"),
    ("T", 6171, "6171", 200.0, (-18.0, 542.984, 16.474, 16.474), T + "6171"),
    # Slender turnouts 300 mm, 9.5 degrees.
    ("T", 6178, "6178", 300.0, (9.5, 1134.798, 16.474, 97.568), T + "6178"),
    ("T", 6179, "6179", 300.0, (-9.5, 1134.798, 16.474, 97.568), T + "6179"),
    # Curved turnouts 36 degrees: the outer route's arc starts 63.5 mm further on.
    ("CT", 6174, "6174", [("L", 79.974), ("K", 36.0, 305.797), ("L", 16.474)],
     [("L", 16.474), ("K", 36.0, 305.797), ("L", 16.474)],
     "Curved turnout left R305.797 36\xb0, outer arc 63.5 mm further on", T + "6174"),
    ("CT", 6175, "6175", [("L", 79.974), ("K", -36.0, 305.797), ("L", 16.474)],
     [("L", 16.474), ("K", -36.0, 305.797), ("L", 16.474)],
     "Curved turnout right R305.797 36\xb0, outer arc 63.5 mm further on", T + "6175"),
    # Three-way turnout 200 mm, 18 degrees.
    ("3", 6157, "6157", 200.0, (18.0, 542.98, 16.54, 16.474), (-18.0, 542.98, 16.54, 16.474), T + "6157"),
    # Crossings: 36 degrees of 105 mm tracks; 18 degrees of a 200 and a 210 mm track.
    ("X", 6160, "6160", 105.0, -36.0, T + "6160"),
    ("X", 6162, "6162", 200.0, 18.0, 210.0, T + "6162"),
    ("X", 6163, "6163", 200.0, -18.0, 210.0, T + "6163"),
    # Double slips on the 18 degree crossings, slip arcs R454.91.
    ("DKW", 6164, "6164", 200.0, 18.0, 454.913, 210.0, T + "6164"),
    ("DKW", 6165, "6165", 200.0, -18.0, 454.913, 210.0, T + "6165"),
    # Buffer stop.
    ("E", 6116, "6116", 100.0, T + "6116"),
]
