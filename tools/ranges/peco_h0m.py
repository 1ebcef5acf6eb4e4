# H0m (12 mm gauge) 2-rail track laid with flexible track: 10 degree points whose diverging end
# lies 18 mm beside the through route, so that two of them make a crossover at 36 mm, the track
# spacing; curved points, a 20 degree crossing.  Keys are the article number plus 10000
# (SL-E1486 -> 11486); the curved points, listed in the source under the numbers of the straight
# ones, carry own numbers 28xxx.  Ends as End(x, y, angle[, radius of the diverging arc]), in mm.
FILE = "peco_h0m.trl"
TITLE = "Peco H0m for 2L"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 20
MODULE_LENGTH = 20.0
HEADER = [("r", 424.21), ("f", 914)]
TEXT = [("P", "36"), ("F", "SL-1400,,")]
SOURCES = [
    'Points and the crossing as published: lengths, ends, angles and diverging',
    "radii; the flexible track as the maker's catalogue lists it (914 mm).",
]
LEFT_OUT = [
    'Left out: buffer stops, their geometry not being known here. The curved points',
    'carry own numbers: their article numbers are not known here.',
]
PM = "params pecohom.xtp"
ROWS = [
    # Flexible track.
    ("F", 11400, "SL-1400", 914.0, "catalogue: SL-1400 flexible track 914 mm"),
    # Points: 160 mm, 10 degrees.
    ("T", 11486, "SL-E1486", 160.0, End(158.0, -18.0, -10.0, 502.11), PM + ": SL-E1486 10 Deg. RH"),
    ("T", 11487, "SL-E1487", 160.0, End(158.0, 18.0, 10.0, 502.11), PM + ": SL-E1487 10 Deg. LH"),
    # Curved points: outer route 22.5 degrees, inner 29 degrees.
    ("CT", 28001, "Curved RH", End(237.0, -45.0, -22.5, 530.89), End(229.0, -59.0, -29.0, 424.21), PM + ": Curved RH"),
    ("CT", 28002, "Curved LH", End(237.0, 45.0, 22.5, 530.89), End(229.0, 59.0, 29.0, 424.21), PM + ": Curved LH"),
    # Crossing 117 mm, 20 degrees.
    ("X", 11493, "SL-E1493", 117.0, 20.0, PM + ": SL-E1493"),
]
