# 0 gauge 2-rail track with bullhead rail, code 124, laid with flexible track: 8 degree points
# whose diverging end lies 34.93 mm beside the through route, so that two of them make a
# crossover at 69.85 mm, the track spacing; the Y point, the long crossing and the double slip.
# Keys are the article number plus 10000 (SLE-791BH -> 10791).  Ends as End(x, y, angle[, radius
# of the diverging arc]), in mm.
FILE = "peco_124.trl"
TITLE = "Peco 0 Code 124"
GAUGE_CLASS = 19
SCALE_BIT = 64
WIDTH = 56
MODULE_LENGTH = 40.0
HEADER = [("r", 1941.31), ("f", 914)]
TEXT = [("P", "69.85"), ("F", "SL-700BH,,")]
SOURCES = [
    'Points, the crossing and the slip as published: lengths, ends, angles and',
    "diverging radii; the flexible track as the maker's catalogue lists it (914",
    'mm).',
]
LEFT_OUT = [
    'Left out: buffer stops, their geometry not being known here.',
]
PB = "params peco-O-Bullhead.xtp"
ROWS = [
    # Flexible track.
    ("F", 10700, "SL-700BH", 914.0, "catalogue: SL-700BH flexible track 914 mm"),
    # Points: 416 mm, 8 degrees.
    ("T", 10791, "SLE-791BH", 416.0, End(416.0, -34.925, -8.0, 1941.31), PB + ": SLE-791BH"),
    ("T", 10792, "SLE-792BH", 416.0, End(416.0, 34.925, 8.0, 1941.31), PB + ": SLE-792BH"),
    # Y point: 2 x 4 degrees.
    ("Y", 10797, "SLE-797BH", End(381.0, 17.462, 4.0, 2850.22), End(381.0, -17.462, -4.0, 2850.22), PB + ": SLE-797BH"),
    # Double slip on the long crossing: 584 mm, 8 degrees, slip radius 3267.59 mm.
    ("DKW", 10790, "SL-790BH", 584.0, 8.0, 3267.59, PB + ": SL-790BH"),
    # Long crossing 584 mm, 8 degrees.
    ("X", 10794, "SLE-794BH", 584.0, 8.0, PB + ": SLE-794BH"),
]
