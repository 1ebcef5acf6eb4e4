# H0 2-rail sectional track on the 168 mm unit: curves of the 1st, 2nd and 3rd radius (371, 438
# and 505 mm), 67 mm apart (the track spacing), and a 852 mm 11.25 degree curve.  The standard
# points end their 22.5 degree diverging route half the spacing beside the through route, so
# that two of them make a crossover at it.  Keys: the four-figure article numbers as they are,
# the three-figure ones plus 1000 (R.600 -> 1600), as lower keys are not library keys.
FILE = "lima_h0s.trl"
TITLE = "Lima H0 nickel silver"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 371), ("f", 0)]
TEXT = [("P", "67"), ("F", "0")]
SOURCES = ["Figures: the maker's geometry as published in LimaHO.xtp."]
LEFT_OUT = [
    "Left out: the 2nd radius double curve R.607, whose published arc (45 degrees)",
    "disagrees with its end (22.5 degrees); buffer stops, three-way turnouts, slips",
    "and flexible track, whose figures are not published there.",
]
T = "params LimaHO.xtp: "
ROWS = [
    # Straights.
    ("S", 1600, "R.600", 168.0, T + "R.600"),
    ("S", 1601, "R.601", 335.0, T + "R.601"),
    ("S", 1603, "R.603", 670.0, T + "R.603"),
    ("S", 1610, "R.610", 38.0, T + "R.610"),
    # Straights with a function.
    ("SP", 8206, "R.8206", 371.0, "Power track 371 mm", T + "R.8206"),
    ("SP", 1618, "R.618", 168.0, "Isolating track 168 mm", T + "R.618"),
    ("SP", 1620, "R.620", 168.0, "Rerailer and uncoupler track 168 mm", T + "R.620"),
    # Curves.
    ("C", 1604, "R.604", 371.0, 22.5, T + "R.604"),
    ("C", 1606, "R.606", 438.0, 22.5, T + "R.606"),
    ("C", 1643, "R.643", 438.0, 11.25, T + "R.643"),
    ("C", 1608, "R.608", 505.0, 22.5, T + "R.608"),
    ("C", 1609, "R.609", 505.0, 45.0, T + "R.609"),
    ("C", 1628, "R.628", 852.0, 11.25, T + "R.628"),
    # Standard points 168 mm, 22.5 degrees.
    ("T", 8073, "R.8073", 168.0, (22.5, 355.181, 16.474, 16.888), T + "R.8073"),
    ("T", 8072, "R.8072", 168.0, (-22.5, 355.181, 16.474, 16.888), T + "R.8072"),
    # Express points 245 mm, 11.25 degrees, diverging end (245, 33.5).  The arc drawn there
    # (701.7 mm after the lead, then a tail) misses that end by 1.7 mm; the arc and tail here
    # join the published lead, end and angle.
    ("T", 8077, "R.8077", 245.0, (11.25, 610.308, 16.474, 111.605), T + "R.8077, its end point"),
    ("T", 8078, "R.8078", 245.0, (-11.25, 610.308, 16.474, 111.605), T + "R.8078, its end point"),
    # Curved points: a 22.5 degree outer and a 33.75 degree inner route.
    ("CT", 8074, "R.8074", [("L", 83.06), ("K", 22.5, 357.266), ("L", 16.474)],
     [("L", 40.606), ("K", 33.75, 343.244), ("L", 16.474)],
     "Curved turnout left R357.266 22.5\xb0, R343.244 33.75\xb0", T + "R.8074"),
    ("CT", 8075, "R.8075", [("L", 83.06), ("K", -22.5, 357.266), ("L", 16.474)],
     [("L", 40.606), ("K", -33.75, 343.244), ("L", 16.474)],
     "Curved turnout right R357.266 22.5\xb0, R343.244 33.75\xb0", T + "R.8075"),
    # Y point, 11.25 degrees to each side.
    ("Y", 8076, "R.8076", (11.25, 657.977, 16.474, 23.613), (-11.25, 657.977, 16.474, 23.613),
     "Y turnout R657.977 11.25\xb0", T + "R.8076"),
    # Diamond crossings 22.5 degrees of a 181 and a 168 mm track.
    ("X", 1614, "R.614", 181.0, -22.5, 168.0, T + "R.614"),
    ("X", 1615, "R.615", 168.0, -22.5, 181.0, T + "R.615"),
]
