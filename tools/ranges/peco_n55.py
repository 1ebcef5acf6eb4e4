# N 2-rail track, code 55, laid with flexible track: small, medium and large points of 10 degrees
# whose diverging end lies 13.26 mm beside the through route, so that two of them make a
# crossover at 26.52 mm, the track spacing; Y, three-way and curved points, slips, crossings.
# Keys are the article number plus 10000 (SL-E391F -> 10391).  Ends as End(x, y, angle[, radius of
# the diverging arc]), in mm.
FILE = "peco_n55.trl"
TITLE = "Peco N Code 55"
GAUGE_CLASS = 4
SCALE_BIT = 4
WIDTH = 15
MODULE_LENGTH = 11.0
HEADER = [("r", 453), ("f", 914)]
TEXT = [("P", "26.52"), ("F", "SL-300F,,")]
SOURCES = [
    'Points, crossings and slips as published: lengths, ends, angles and diverging',
    "radii; the flexible track as the maker's catalogue lists it (914 mm).",
]
LEFT_OUT = [
    'Left out: the scissors crossover (its inner crossing not being published',
    'here), buffer stops, the inspection pit and the turntable.',
]
P55 = "params N-PecoCode55Finescale.xtp"
ROWS = [
    # Flexible track.
    ("F", 10300, "SL-300F", 914.0, "catalogue: SL-300F flexible track 914 mm"),
    # Small, medium and large points: 124.4, 137 and 164 mm, 10 degrees.
    ("T", 10391, "SL-E391F", 124.4, End(124.4, -13.259, -10.0, 459.57), P55 + ": SL-E391F"),
    ("T", 10392, "SL-E392F", 124.4, End(124.4, 13.259, 10.0, 459.57), P55 + ": SL-E392F"),
    ("T", 10395, "SL-E395F", 137.0, End(137.0, -13.259, -10.0, 603.59), P55 + ": SL-E395F"),
    ("T", 10396, "SL-E396F", 137.0, End(137.0, 13.259, 10.0, 603.59), P55 + ": SL-E396F"),
    ("T", 10388, "SL-E388F", 164.0, End(164.0, -13.259, -10.0, 769.86), P55 + ": SL-E388F"),
    ("T", 10389, "SL-E389F", 164.0, End(164.0, 13.259, 10.0, 769.86), P55 + ": SL-E389F"),
    # Y point: 2 x 5 degrees.
    ("Y", 10397, "SL-E397F", End(123.825, 6.629, 5.0, 895.12), End(123.825, -6.629, -5.0, 895.12), P55 + ": SL-E397F"),
    # Asymmetric three-way point: 153.25 mm, 10 degrees to both sides.
    ("3", 10399, "SL-E399F", 153.25, End(153.25, 13.259, 10.0, 769.86), End(123.825, -13.259, -10.0, 453.0),
     P55 + ": SL-E399F"),
    # Curved points: outer route 9.815 degrees, inner 19.633 degrees (compound arcs in the source:
    # each route here one arc through its published end).
    ("CT", 10386, "SL-E386F", End(155.88, -13.38, -9.815), End(153.62, -26.58, -19.633), P55 + ": SL-E386F"),
    ("CT", 10387, "SL-E387F", End(155.88, 13.38, 9.815), End(153.62, 26.58, 19.633), P55 + ": SL-E387F"),
    # Slips on the long crossing: 154 mm, 10 degrees, slip radius 675.07 mm.
    ("EKW", 10380, "SL-380F", 154.0, 10.0, 675.07, "Single slip 10\xb0 154 mm", P55 + ": SL-380F"),
    ("DKW", 10390, "SL-390F", 154.0, 10.0, 675.07, P55 + ": SL-390F"),
    # Crossings: long 154 mm 10 degrees, short 103.7 mm 20 degrees.
    ("X", 10394, "SL-394F", 154.0, 10.0, P55 + ": SL-394F"),
    ("X", 10393, "SL-E393F", 103.7, 20.0, P55 + ": SL-E393F"),
]
