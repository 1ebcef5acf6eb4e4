# H0 3-rail sectional track with plastic sleepers.  Radii R1 360, R2 424.6, R3 553.9 and R4
# 618.5 mm (64.6 mm apart, the track spacing; R3 two spacings beyond R2) and the small R295.4.
# The standard turnouts are 168.9 mm long with an R2 22.5 degree branch, so that a turnout and
# the R2 22.5 degree curve lead to the next track; the large ones 225 mm with a 902.4 mm 14.4333
# degree branch.  Keys and names are the article numbers; figures from the parameter file
# (inches, converted to mm) unless a row cites the catalogue.
FILE = "mae_h0k.trl"
TITLE = "Marklin H0 K-track"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 295.4), ("f", 900)]
TEXT = [("P", "64.6"), ("F", "Flex900,,")]
LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence or being",
    "no track: the turntable and its tracks, the contact set.",
]
K = "params HO-Marklin K-track.xtp: "
ROWS = [
    # Straights.
    ("S", 2200, "2200", 180.0, K + "2200"),
    ("S", 2209, "2209", 217.9, K + "2209"),
    ("S", 2206, "2206", 168.9, K + "2206"),
    ("S", 2207, "2207", 156.0, K + "2207"),
    ("S", 2201, "2201", 90.0, K + "2201"),
    ("S", 2202, "2202", 45.0, K + "2202"),
    ("S", 2293, "2293", 41.3, K + "2293"),
    ("S", 2208, "2208", 35.1, K + "2208"),
    ("S", 2203, "2203", 30.0, K + "2203"),
    ("S", 2204, "2204", 22.5, K + "2204"),
    # Curves: the small radius, R1, R2, R3, R4 and the branch curve of the large turnouts.
    ("C", 2210, "2210", 295.4, 45.0, K + "2210"),
    ("C", 2221, "2221", 360.0, 30.0, K + "2221"),
    ("C", 2223, "2223", 360.0, 15.0, K + "2223"),
    ("C", 2224, "2224", 360.0, 7.5, K + "2224"),
    ("C", 2231, "2231", 424.6, 30.0, K + "2231"),
    ("C", 2232, "2232", 424.6, 22.5, K + "2232"),
    ("C", 2233, "2233", 424.6, 15.0, K + "2233"),
    ("C", 2234, "2234", 424.6, 7.5, K + "2234"),
    ("C", 2235, "2235", 424.6, 3.75, K + "2235"),
    ("C", 2241, "2241", 553.9, 30.0, K + "2241"),
    ("C", 2251, "2251", 618.5, 30.0, K + "2251"),
    ("C", 2274, "2274", 902.4, 14.4333, K + "2274"),
    # Turnouts: standard (electric and manual), large, curved, three-way.
    ("T", 2262, "2262", 168.9, (22.5, 424.6), K + "2262"),
    ("T", 2263, "2263", 168.9, (-22.5, 424.6), K + "2263"),
    ("T", 2265, "2265", 168.9, (22.5, 424.6), K + "2265"),
    ("T", 2266, "2266", 168.9, (-22.5, 424.6), K + "2266"),
    ("T", 2272, "2272", 225.0, (14.4333, 902.4), K + "2272"),
    ("T", 2273, "2273", 225.0, (-14.4333, 902.4), K + "2273"),
    ("CT", 2268, "2268", [("L", 64.6), ("K", 30.0, 360.0)], [("K", 30.0, 360.0)], K + "2268, its ends; routes as 2269"),
    ("CT", 2269, "2269", [("L", 64.6), ("K", -30.0, 360.0)], [("K", -30.0, 360.0)], K + "2269"),
    ("3", 2270, "2270", 168.9, (22.5, 424.6), (-22.5, 424.6), K + "2270"),
    # Crossings and double slips (slip routes of 258.9 and 628.2 mm radius).
    ("X", 2259, "2259", 168.9, 22.5, K + "2259"),
    ("X", 2257, "2257", 225.0, 14.4333, K + "2257"),
    ("X", 2258, "2258", 90.0, 45.0, K + "2258"),
    ("DKW", 2260, "2260", 168.9, 22.5, 258.9, K + "2260"),
    ("DKW", 2275, "2275", 225.0, 14.4333, 628.24, K + "2275"),
    # Buffer stops, plain and lighted.
    ("E", 7391, "7391", 38.0, K + "7391"),
    ("E", 7389, "7389", 38.0, K + "7389"),
    # Flexible track.
    ("F", 2205, "Flex900", 900.0, "catalogue: 2205 flexible track 900 mm"),
    # Tracks with a function.
    ("SP", 2290, "2290", 180.0, "Feeder track 180 mm", K + "2290"),
    ("SP", 2292, "2292", 180.0, "Feeder track with capacitor 180 mm", K + "2292"),
    ("SP", 2291, "2291", 180.0, "Transition track to M-track 180 mm", K + "2291"),
    ("SP", 2297, "2297", 90.0, "Uncoupler track 90 mm", K + "2297"),
    ("SP", 2299, "2299", 90.0, "Circuit track 90 mm", K + "2299"),
    ("CP", 2229, "2229", 360.0, 15.0, "Circuit track curved R360 mm 15\xb0", K + "2229"),
    ("CP", 2239, "2239", 424.6, 15.0, "Circuit track curved R424.6 mm 15\xb0", K + "2239"),
]
