# 0e (16.5 mm gauge in 0 scale) 2-rail track, code 100, laid with flexible track: 12 degree
# points whose diverging end lies 25.4 mm beside the through route, so that two of them make a
# crossover at 50.8 mm, the track spacing, and the Y point.  The track is that of H0 width.
# Keys are the article number plus 10000 (SL-E595 -> 10595).  Ends as End(x, y, angle[, radius
# of the diverging arc]), in mm.
FILE = "peco_0e.trl"
TITLE = "Peco 0e Code 100"
GAUGE_CLASS = 19
SCALE_BIT = 64
WIDTH = 28
MODULE_LENGTH = 40.0
HEADER = [("r", 466.48), ("f", 914)]
TEXT = [("P", "50.8"), ("F", "SL-500,,")]
SOURCES = [
    'Points as published: lengths, ends, angles and diverging radii; the flexible',
    "track as the maker's catalogue lists it (914 mm).",
]
LEFT_OUT = [
    'Left out: crossings and buffer stops, their geometry not being known here.',
]
PO = "params Peco-On30.xtp"
ROWS = [
    # Flexible track.
    ("F", 10500, "SL-500", 914.0, "catalogue: SL-500 flexible track 914 mm"),
    # Points: 185 mm, 12 degrees.
    ("T", 10595, "SL-E595", 185.0, End(185.0, -25.4, -12.0, 466.48), PO + ": SL-E595"),
    ("T", 10596, "SL-E596", 185.0, End(185.0, 25.4, 12.0, 466.48), PO + ": SL-E596"),
    # Y point: 2 x 6 degrees.
    ("Y", 10597, "SL-E597", End(220.0, 17.7, 6.0, 670.21), End(220.0, -17.7, -6.0, 670.21), PO + ": SL-E597"),
]
