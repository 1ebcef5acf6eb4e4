# H0 2-rail track, code 83, on the 230 mm grid: curves R2 358 to R6 604.4 mm at 30 degrees, each
# 61.6 mm (the track spacing) beyond the last, R9 and R10 at 15 degrees, R20 at 5 degrees.  The
# 15 and 10 degree turnouts end their diverging route half the spacing beside the through
# route, so that two of them make a crossover at it.  Keys are the article number minus 40000
# (42410 -> 2410), as for the shipped line of the same rail.
FILE = "roco_h0a.trl"
TITLE = "Roco 2,5 mm H0"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 358), ("f", 0)]
TEXT = [("P", "61.6"), ("F", "0")]
SOURCES = [
    "Figures: the maker's geometry as published in HO-Roco HO Code 83.xtp. The",
    "turnouts' nominal radii (873.5 and 1946 mm) are those of their end points;",
    "their arcs after the lead are 748.8 and 1758.5 mm.",
]
LEFT_OUT = [
    "Left out: the fitting tracks of 2 to 12 mm, published under no article number",
    "of the maker; buffer stops and flexible track, whose figures are not published",
    "there.",
]
T = "params HO-Roco HO Code 83.xtp: "
ROWS = [
    # Straights.
    ("S", 2410, "42410", 230.0, T + "42410"),
    ("S", 2412, "42412", 115.0, T + "42412"),
    ("S", 2413, "42413", 57.5, T + "42413"),
    ("S", 2406, "42406", 920.0, T + "42406"),
    ("S", 2411, "42411", 119.0, T + "42411"),
    # Straights with a function.
    ("SP", 2419, "42419", 115.0, "Uncoupler track 115 mm", T + "42419"),
    ("SP", 2421, "42421", 115.0, "Feeder track 115 mm", T + "42421"),
    # Curves.
    ("C", 2422, "42422", 358.0, 30.0, T + "42422"),
    ("C", 2408, "42408", 358.0, 7.5, T + "42408"),
    ("C", 2423, "42423", 419.6, 30.0, T + "42423"),
    ("C", 2409, "42409", 419.6, 7.5, T + "42409"),
    ("C", 2424, "42424", 481.2, 30.0, T + "42424"),
    ("C", 2425, "42425", 542.8, 30.0, T + "42425"),
    ("C", 2426, "42426", 604.4, 30.0, T + "42426"),
    ("C", 2427, "42427", 826.4, 15.0, T + "42427"),
    ("C", 2428, "42428", 888.0, 15.0, T + "42428"),
    ("C", 2430, "42430", 1962.0, 5.0, T + "42430"),
    # Turnouts WL15/WR15, 230 mm.
    ("T", 2440, "42440", 230.0, (15.0, 748.786, 16.474, 20.42), T + "42440"),
    ("T", 2441, "42441", 230.0, (-15.0, 748.786, 16.474, 20.42), T + "42441"),
    # Slender turnouts WL10/WR10, 345 mm.
    ("T", 2488, "42488", 345.0, (10.0, 1758.544, 16.474, 23.51), T + "42488"),
    ("T", 2489, "42489", 345.0, (-10.0, 1758.544, 16.474, 23.51), T + "42489"),
    # Curved turnouts 30 degrees: R2/R3, R5/R6, R9/R10; the outer route's arc starts 61.6 mm
    # further on.
    ("CT", 2464, "42464", [("L", 78.101), ("K", 30.0, 296.42), ("L", 16.499)],
     [("L", 16.501), ("K", 30.0, 296.42), ("L", 16.499)],
     "Curved turnout left R296.42 30\xb0, outer arc 61.6 mm further on", T + "42464"),
    ("CT", 2465, "42465", [("L", 78.101), ("K", -30.0, 296.42), ("L", 16.499)],
     [("L", 16.501), ("K", -30.0, 296.42), ("L", 16.499)],
     "Curved turnout right R296.42 30\xb0, outer arc 61.6 mm further on", T + "42465"),
    ("CT", 2470, "42470", [("L", 78.101), ("K", 30.0, 481.219), ("L", 16.499)],
     [("L", 16.501), ("K", 30.0, 481.22), ("L", 16.499)],
     "Curved turnout left R481.219 30\xb0, outer arc 61.6 mm further on", T + "42470"),
    ("CT", 2471, "42471", [("L", 78.101), ("K", -30.0, 481.219), ("L", 16.499)],
     [("L", 16.501), ("K", -30.0, 481.22), ("L", 16.499)],
     "Curved turnout right R481.219 30\xb0, outer arc 61.6 mm further on", T + "42471"),
    ("CT", 2476, "42476", [("L", 78.102), ("K", 30.0, 764.818), ("L", 16.498)],
     [("L", 16.502), ("K", 30.0, 764.819), ("L", 16.498)],
     "Curved turnout left R764.818 30\xb0, outer arc 61.6 mm further on", T + "42476"),
    ("CT", 2477, "42477", [("L", 78.102), ("K", -30.0, 764.818), ("L", 16.498)],
     [("L", 16.502), ("K", -30.0, 764.819), ("L", 16.498)],
     "Curved turnout right R764.818 30\xb0, outer arc 61.6 mm further on", T + "42477"),
    # Three-way turnout DWW15, 287.5 mm: the right branch starts 53.6 mm after the left one.
    ("3", 2454, "42454", 287.5, (15.0, 748.786, 16.474, 20.42), (-15.0, 778.765, 70.028, 16.472), T + "42454"),
    # Crossings K15 230 mm and K30 119 mm.
    ("X", 2497, "42497", 230.0, -15.0, T + "42497"),
    ("X", 2498, "42498", 119.0, -30.0, T + "42498"),
    # Single slips EKW15 and EKW10, double slips DKW15 and DKW10.
    ("EKW", 2448, "42448", 230.0, -15.0, 623.229, T + "42448"),
    ("EKW", 2493, "42493", 345.0, -10.0, 1595.036, T + "42493"),
    ("DKW", 2451, "42451", 230.0, -15.0, 623.229, T + "42451"),
    ("DKW", 2496, "42496", 345.0, -10.0, 1595.036, T + "42496"),
]
