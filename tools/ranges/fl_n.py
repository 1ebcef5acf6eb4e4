# N 2-rail sectional track on the 111 mm unit: curves of 192 and 225.6 mm (33.6 mm apart, the
# track spacing), 396.4 and 430 mm.  The 15 degree turnouts end their diverging route half the
# spacing beside the through route, so that two of them make a crossover at it; the curved
# turnouts run on the two smallest radii.  Keys are the article numbers.
FILE = "fl_n.trl"
TITLE = "Fleischmann piccolo-track N"
GAUGE_CLASS = 4
SCALE_BIT = 4
WIDTH = 15
MODULE_LENGTH = 11.0
HEADER = [("r", 192), ("f", 0)]
TEXT = [("P", "33.6"), ("F", "0")]
SOURCES = ["Figures: the maker's geometry as published in flnpicco.xtp."]
LEFT_OUT = [
    "Left out: the adjustable track 9110 (no fixed length); the contact track 9115,",
    "whose published length (55.5 mm) disagrees with its title (111 mm); the",
    "turnouts, curved turnouts and slips with motor or conducting frog (9168, 9169,",
    "9172, 9173, 9176 to 9183, 9186, 9187), whose geometry is that of the plain ones;",
    "flexible track, whose figures are not published there.",
]
T = "params flnpicco.xtp: "
ROWS = [
    # Straights.
    ("S", 9100, "9100", 222.0, T + "9100"),
    ("S", 9101, "9101", 111.0, T + "9101"),
    ("S", 9102, "9102", 57.5, T + "9102"),
    ("S", 9103, "9103", 55.5, T + "9103"),
    ("S", 9104, "9104", 27.75, T + "9104"),
    # Straights with a function.
    ("SP", 9108, "9108", 111.0, "Feeder track 111 mm", T + "9108"),
    ("SP", 9112, "9112", 111.0, "Uncoupler track 111 mm, electric", T + "9112"),
    ("SP", 9114, "9114", 111.0, "Uncoupler track 111 mm, manual", T + "9114"),
    # Curves.
    ("C", 9120, "9120", 192.0, 45.0, T + "9120"),
    ("C", 9122, "9122", 192.0, 15.0, T + "9122"),
    ("C", 9123, "9123", 192.0, 7.5, T + "9123"),
    ("C", 9125, "9125", 225.6, 45.0, T + "9125"),
    ("C", 9127, "9127", 225.6, 15.0, T + "9127"),
    ("C", 9128, "9128", 225.6, 7.5, T + "9128"),
    ("C", 9130, "9130", 396.4, 30.0, T + "9130"),
    ("C", 9131, "9131", 396.4, 15.0, T + "9131"),
    ("C", 9135, "9135", 430.0, 30.0, T + "9135"),
    ("C", 9136, "9136", 430.0, 15.0, T + "9136"),
    # Turnouts 111 mm, 15 degrees.
    ("T", 9170, "9170", 111.0, (15.0, 298.531, 8.999, 25.608), T + "9170"),
    ("T", 9171, "9171", 111.0, (-15.0, 298.531, 8.999, 25.608), T + "9171"),
    # Curved turnouts 45 degrees on the 225.6 (outer) and 192 mm (inner) curves.
    ("CT", 9174, "9174", [("L", 8.969), ("K", 45.0, 203.948), ("L", 8.969)],
     [("L", 8.969), ("K", 45.0, 170.348), ("L", 8.969)], "Curved turnout left R203.948 45\xb0, R170.348 45\xb0",
     T + "9174"),
    ("CT", 9175, "9175", [("L", 8.969), ("K", -45.0, 203.948), ("L", 8.969)],
     [("L", 8.969), ("K", -45.0, 170.348), ("L", 8.969)], "Curved turnout right R203.948 45\xb0, R170.348 45\xb0",
     T + "9175"),
    # Three-way turnout 111 mm, 15 degrees.
    ("3", 9157, "9157", 111.0, (15.0, 359.71, 8.969, 9.247), (-15.0, 359.71, 8.969, 9.247), T + "9157"),
    # Crossings: 30 degrees of 115 mm tracks; 15 degrees of a 111 and a 115 mm track.
    ("X", 9161, "9161", 115.0, -30.0, T + "9161"),
    ("X", 9162, "9162", 115.0, -15.0, 111.0, T + "9162"),
    ("X", 9163, "9163", 111.0, -15.0, 115.0, T + "9163"),
    # Double slips on the 15 degree crossings.
    ("DKW", 9184, "9184", 115.0, -15.0, 285.316, 111.0, T + "9184"),
    ("DKW", 9185, "9185", 111.0, -15.0, 300.507, 115.0, T + "9185"),
    # Buffer stop.
    ("E", 9116, "9116", 27.75, T + "9116"),
]
