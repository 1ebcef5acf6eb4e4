# H0 2-rail track, code 83, laid with flexible track: no. 5, 6 and 8 points whose diverging end
# lies 25.4 mm beside the through route, so that two of them make a crossover at 50.8 mm, the
# track spacing.  The range has no sectional straights or curves.  Keys are the article number
# plus 10000 (SL-8351 -> 18351).  Ends as End(x, y, angle[, radius of the diverging arc]), in mm.
FILE = "peco_h083.trl"
TITLE = "Peco H0 Code 83"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 666.78), ("f", 914)]
TEXT = [("P", "50.8"), ("F", "SL-8300,,")]
SOURCES = [
    'Points, crossings and the slip as published: lengths, ends, angles and',
    "diverging radii; the flexible track as the maker's catalogue lists it (914",
    'mm).',
]
LEFT_OUT = [
    'Left out: buffer stops and the inspection pit, their geometry not being known',
    'here.',
]
P83 = "params HO-Peco-Code83.xtp"
ROWS = [
    # Flexible track.
    ("F", 18300, "SL-8300", 914.0, "catalogue: SL-8300 flexible track 914 mm"),
    # No. 5 points: 209.8 mm, 11.4 degrees.
    ("T", 18351, "SL-8351", 209.8, End(209.8, -25.4, -11.4, 674.58), P83 + ": SL-8351"),
    ("T", 18352, "SL-8352", 209.8, End(209.8, 25.4, 11.4, 674.58), P83 + ": SL-8352"),
    # No. 6 points: 233.5 mm, 9.5 degrees.
    ("T", 18361, "SL-8361", 233.5, End(233.5, -25.4, -9.5, 784.87), P83 + ": SL-8361"),
    ("T", 18362, "SL-8362", 233.5, End(233.5, 25.4, 9.5, 784.87), P83 + ": SL-8362"),
    # No. 8 points: 321.3 mm, 7.15 degrees.
    ("T", 18381, "SL-8381", 321.3, End(321.3, -25.4, -7.15, 1637.75), P83 + ": SL-8381"),
    ("T", 18382, "SL-8382", 321.3, End(321.3, 25.4, 7.15, 1637.75), P83 + ": SL-8382"),
    # No. 4 Y point: 2 x 7.15 degrees.
    ("Y", 18348, "SL-8348", End(181.84, 12.7, 7.15, 1026.0), End(181.84, -12.7, -7.15, 1026.0), P83 + ": SL-8348"),
    # No. 7 curved points: outer route 9 degrees, inner 18 degrees.
    ("CT", 18376, "SL-8376", End(282.11, -25.0, -9.0, 1369.33), End(275.99, -50.0, -18.0, 666.78), P83 + ": SL-8376"),
    ("CT", 18377, "SL-8377", End(282.11, 25.0, 9.0, 1369.33), End(275.99, 50.0, 18.0, 666.78), P83 + ": SL-8377"),
    # No. 6 double slip on the no. 6 diamond: 305.7 mm, 9.5 degrees, slip radius 1442.31 mm.
    ("DKW", 18363, "SL-U8363", 305.7, 9.5, 1442.31, P83 + ": SL-U8363"),
    # Crossings: no. 6 diamond 305.7 mm 9.5 degrees, 90 degree crossing 50.8 mm.
    ("X", 18364, "SL-8364", 305.7, 9.5, P83 + ": SL-8364"),
    ("X", 18390, "SL-8390", 50.8, 90.0, P83 + ": SL-8390"),
]
