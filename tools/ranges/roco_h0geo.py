# H0 2-rail sectional track with bedding: curves R2 358, R3 434.5 and R4 511 mm, each 76.5 mm
# (the track spacing) beyond the last.  The 22.5 degree turnouts leave their through route with
# a 419.54 mm arc after a short lead; their counter curve (503 mm, 22.5 degrees) bends the
# diverging route back to the parallel track.  The article numbers (611xx) lie above the key
# range: keys are the article number minus 40000, as for the line without bedding.
FILE = "roco_h0geo.trl"
TITLE = "Roco geoLINE H0"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 358), ("f", 0)]
TEXT = [("P", "76.5"), ("F", "0")]
SOURCES = ["Figures: the maker's geometry as published in RocoGeoLineHO.xtp."]
LEFT_OUT = [
    "Left out, their figures not being published there: crossings, buffer stops.",
    "The range has no flexible track.",
]
T = "params RocoGeoLineHO.xtp: "
ROWS = [
    # Straights.
    ("S", 21106, "61106", 785.0, T + "61106"),
    ("S", 21110, "61110", 200.0, T + "61110"),
    ("S", 21111, "61111", 185.0, T + "61111"),
    ("S", 21112, "61112", 76.5, T + "61112"),
    ("S", 21113, "61113", 100.0, T + "61113"),
    # Straights with a function.
    ("SP", 21118, "61118", 100.0, "Uncoupler track 100 mm, electric", T + "61118"),
    ("SP", 21119, "61119", 100.0, "Uncoupler track 100 mm, manual", T + "61119"),
    ("SP", 21120, "61120", 100.0, "Transition track 100 mm to the line without bedding", T + "61120"),
    # Curves.
    ("C", 21122, "61122", 358.0, 30.0, T + "61122"),
    ("C", 21129, "61129", 358.0, 7.5, T + "61129"),
    ("C", 21123, "61123", 434.5, 30.0, T + "61123"),
    ("C", 21130, "61130", 434.5, 7.5, T + "61130"),
    ("C", 21124, "61124", 511.0, 30.0, T + "61124"),
    # The turnouts' counter curve, R503.03 22.5 degrees.
    ("C", 21128, "61128", 503.027, 22.5, T + "61128"),
    # Turnouts 200 mm, 22.5 degrees.
    ("T", 21140, "61140", 200.0, (22.5, 419.54, 16.705, 16.499), T + "61140"),
    ("T", 21141, "61141", 200.0, (-22.5, 419.54, 16.705, 16.499), T + "61141"),
    # Curved turnouts R3 30 degrees, the outer route after a 76.5 mm straight.
    ("CT", 21154, "61154", [("L", 76.5), ("K", 30.0, 434.5)], [("K", 30.0, 434.5)],
     "Curved turnout left R434.5 30\xb0, outer arc 76.5 mm further on", T + "61154"),
    ("CT", 21155, "61155", [("L", 76.5), ("K", -30.0, 434.5)], [("K", -30.0, 434.5)],
     "Curved turnout right R434.5 30\xb0, outer arc 76.5 mm further on", T + "61155"),
    # Three-way turnout 200 mm, 22.5 degrees.
    ("3", 21160, "61160", 200.0, (22.5, 419.54, 16.705, 16.499), (-22.5, 419.54, 16.705, 16.499), T + "61160"),
    # Double slip 22.5 degrees of 200 mm tracks, slip arcs R336.83.
    ("DKW", 21164, "61164", 200.0, -22.5, 336.829, T + "61164"),
]
