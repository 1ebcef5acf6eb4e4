# H0 2-rail sectional track with bedding: curves of 430 to 790 mm at 22.5 degrees, 60 mm apart
# (the track spacing), and 867 mm at 10 degrees.  The no. 6 turnouts end their 10 degree
# diverging route half the spacing beside the through route, so that two of them make a
# crossover at it.  Keys are the article numbers without their hyphen (2-150 -> 2150).
FILE = "kato_h0.trl"
TITLE = "KATO Unitrack H0 scale"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 430), ("f", 0)]
TEXT = [("P", "60"), ("F", "0")]
SOURCES = ["Figures: the maker's geometry as published in kato-ho.xtp."]
LEFT_OUT = [
    "Left out: the straight 2-193, whose published length (148 mm) disagrees with",
    "its title (149 mm); the concrete-tie straights and curves and the superelevated",
    "curves, whose geometry is that of the plain ones; the manual no. 6 turnouts",
    "2-862 and 2-863, of the powered ones' geometry; the double-track crossovers",
    "3-113 and 3-114; the track parts sold with the turnouts under no number of",
    "their own. The range has no curved or three-way turnouts, slips or flexible",
    "track.",
]
T = "params kato-ho.xtp: "
ROWS = [
    # Straights.
    ("S", 2105, "2-105", 60.0, T + "2-105"),
    ("S", 2111, "2-111", 94.0, T + "2-111"),
    ("S", 2120, "2-120", 114.0, T + "2-120"),
    ("S", 2140, "2-140", 123.0, T + "2-140"),
    ("S", 2130, "2-130", 174.0, T + "2-130"),
    ("S", 2160, "2-160", 227.0, T + "2-160"),
    ("S", 2150, "2-150", 246.0, T + "2-150"),
    ("S", 2180, "2-180", 369.0, T + "2-180"),
    # Straights with a function.
    ("SP", 2151, "2-151", 246.0, "Feeder track 246 mm", T + "2-151"),
    ("SP", 2142, "2-142", 123.0, "Road crossing with rerailer 123 mm", T + "2-142"),
    ("SP", 2143, "2-143", 123.0, "Uncoupler track 123 mm", T + "2-143"),
    # Curves.
    ("C", 2260, "2-260", 430.0, 22.5, T + "2-260"),
    ("C", 2270, "2-270", 490.0, 22.5, T + "2-270"),
    ("C", 2210, "2-210", 550.0, 22.5, T + "2-210"),
    ("C", 2220, "2-220", 610.0, 22.5, T + "2-220"),
    ("C", 2230, "2-230", 670.0, 22.5, T + "2-230"),
    ("C", 2240, "2-240", 730.0, 22.5, T + "2-240"),
    ("C", 2250, "2-250", 790.0, 22.5, T + "2-250"),
    ("C", 2290, "2-290", 867.0, 10.0, T + "2-290"),
    # No. 4 turnouts, manual: 246 mm with a 490 mm 22.5 degree branch.
    ("T", 2840, "2-840", 246.0, (22.5, 490.0), T + "2-840"),
    ("T", 2841, "2-841", 246.0, (-22.5, 490.0), T + "2-841"),
    # No. 4 turnouts, powered: 185 mm with a 550 mm 19 degree branch.
    ("T", 2850, "2-850", 185.0, (19.0, 550.0), T + "2-850"),
    ("T", 2851, "2-851", 185.0, (-19.0, 550.0), T + "2-851"),
    # No. 6 turnouts: 249 mm with a 867 mm 10 degree branch and a straight tail to the published
    # diverging end (246, 30); the tail drawn there (99.875 mm) would overshoot it by 2.9 mm.
    ("T", 2860, "2-860", 249.0, (10.0, 867.0, 0.0, 96.919), T + "2-860, its end point"),
    ("T", 2861, "2-861", 249.0, (-10.0, 867.0, 0.0, 96.919), T + "2-861, its end point"),
    # Crossing 90 degrees of 60 mm tracks.
    ("X", 2401, "2-401", 60.0, -90.0, T + "2-401"),
    # Buffer stop, 109 mm long.
    ("E", 2170, "2-170", 109.0, T + "2-170"),
]
