# H0e (9 mm gauge) 2-rail track laid with flexible track: small radius points (19.5 degrees),
# mainline points (14 degrees) and the Y point, whose diverging ends lie 16.67 mm beside the
# through route, so that two points make a crossover at 33.34 mm, the track spacing.  Keys are
# the article number plus 10000 (SL-E491 -> 10491).  Ends as End(x, y, angle[, radius of the
# diverging arc]), in mm.
FILE = "peco_h0e.trl"
TITLE = "Peco H0e for 2L"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 15
MODULE_LENGTH = 20.0
HEADER = [("r", 238.23), ("f", 914)]
TEXT = [("P", "33.34"), ("F", "SL-400,,")]
SOURCES = [
    'Points as published: lengths, ends, angles and diverging radii; the flexible',
    "track as the maker's catalogue lists it (914 mm).",
]
LEFT_OUT = [
    'Left out: the sectional track, crossings and buffer stops, their geometry not',
    'being known here.',
]
PE = "params pecohon30.xtp"
ROWS = [
    # Flexible track.
    ("F", 10400, "SL-400", 914.0, "catalogue: SL-400 flexible track 914 mm"),
    # Small radius points: 124.99 mm, 19.5 degrees.
    ("T", 10491, "SL-E491", 124.993, End(121.818, -16.669, -19.5, 238.23), PE + ": SL-E491"),
    ("T", 10492, "SL-E492", 124.993, End(121.818, 16.669, 19.5, 238.23), PE + ": SL-E492"),
    # Mainline points: 142.98 mm, 14 degrees.
    ("T", 10495, "SL-E495", 142.977, End(140.494, -16.669, -14.0, 487.86), PE + ": SL-E495"),
    ("T", 10496, "SL-E496", 142.977, End(140.494, 16.669, 14.0, 487.86), PE + ": SL-E496"),
    # Y point: 2 x 11.25 degrees.
    ("Y", 10497, "SL-E497", End(109.0, 8.334, 11.25, 342.37), End(109.0, -8.334, -11.25, 342.37), PE + ": SL-E497"),
]
