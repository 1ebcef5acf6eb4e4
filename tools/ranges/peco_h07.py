# H0 2-rail track, code 75, laid with flexible track: points with a 12 degree angle whose diverging
# end lies 25.4 mm beside the through route, so that two of them make a crossover at 50.8 mm, the
# track spacing.  The range has no sectional straights or curves.  Keys are the article number
# plus 10000 (SL-E191 -> 10191).  Figures from the published geometry in millimetres: ends as
# End(x, y, angle[, radius of the diverging arc]).
FILE = "peco_h07.trl"
TITLE = "Peco H0 Code 75"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 466.48), ("f", 914)]
TEXT = [("P", "50.8"), ("F", "SL-100F,,")]
SOURCES = [
    'Points, crossings and slips as published: lengths, ends, angles and diverging',
    "radii; the flexible track as the maker's catalogue lists it (914 mm).",
]
LEFT_OUT = [
    'Left out: buffer stops and the inspection pit (their geometry not being known',
    'here), catch points (no route of their own), the Insulfrog points (the same',
    'geometry as these).',
]
P75 = "params HO-Peco-Code75Finescale.xtp"
ROWS = [
    # Flexible track.
    ("F", 10100, "SL-100F", 914.0, "catalogue: SL-100F flexible track 914 mm"),
    # Small, medium and long points: 185, 219 and 258 mm, 12 degrees.
    ("T", 10191, "SL-E191", 185.0, End(185.0, -25.4, -12.0, 466.48), P75 + ": SL-E191"),
    ("T", 10192, "SL-E192", 185.0, End(185.0, 25.4, 12.0, 466.48), P75 + ": SL-E192"),
    ("T", 10195, "SL-E195", 219.0, End(219.0, -25.4, -12.0, 789.97), P75 + ": SL-E195"),
    ("T", 10196, "SL-E196", 219.0, End(219.0, 25.4, 12.0, 789.97), P75 + ": SL-E196"),
    ("T", 10188, "SL-E188", 258.0, End(258.0, -25.4, -12.0, 1005.59), P75 + ": SL-E188"),
    ("T", 10189, "SL-E189", 258.0, End(258.0, 25.4, 12.0, 1005.59), P75 + ": SL-E189"),
    # Curved points: outer route to 9.527 degrees, inner to 20.334 degrees (compound arcs in the
    # source: each route here one arc through its published end).
    ("CT", 10186, "SL-E186", End(252.222, -21.082, -9.527), End(245.872, -50.038, -20.334), P75 + ": SL-E186"),
    ("CT", 10187, "SL-E187", End(252.222, 21.082, 9.527), End(245.872, 50.038, 20.334), P75 + ": SL-E187"),
    # Y points: short 2 x 12 degrees, medium 2 x 6 degrees.
    ("Y", 10197, "SL-E197", End(145.64, 13.15, 12.0), End(145.64, -13.15, -12.0), P75 + ": SL-E197"),
    ("Y", 10198, "SL-E198", End(219.41, 12.17, 6.0), End(219.41, -12.17, -6.0), P75 + ": SL-E198"),
    # Asymmetric three-way point: 275 mm, 12.5 degrees to both sides.
    ("3", 10199, "SL-E199", 275.0, End(273.0, 27.5, 12.5, 1009.48), End(214.0, -27.5, -12.5, 670.72),
     P75 + ": SL-E199"),
    # Slips on the long crossing: 249 mm, 12 degrees, slip radius 871.03 mm.
    ("EKW", 10180, "SL-180", 249.0, 12.0, 871.03, "Single slip 12\xb0 249 mm", P75 + ": SL-180"),
    ("DKW", 10190, "SL-E190", 249.0, 12.0, 871.03, P75 + ": SL-E190"),
    # Crossings: short 127 mm 24 degrees, long 249 mm 12 degrees.
    ("X", 10193, "SL-193", 127.0, 24.0, P75 + ": SL-193"),
    ("X", 10194, "SL-194", 249.0, 12.0, P75 + ": SL-194"),
]
