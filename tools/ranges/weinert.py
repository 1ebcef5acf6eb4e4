# H0 code 75 track laid from flexible track: no sectional straights or curves, turnouts of 6.3
# and 8.6 degrees in four lengths, Y turnouts, a double slip.  Every turnout has a straight lead,
# its arc and a straight tail, its branch ending 26 mm beside the through route: two turnouts make
# a crossover at the 52 mm track spacing.  The article numbers (74xxx) lie above the key range:
# keys are the article number minus 40000.  Figures converted from inches, rounded to 0.1
# micrometre.  The source gives each end point in round figures (375 mm, 13 mm) and the lead
# and tail to within 0.02 mm of them: lead and tail here are solved from the end point and the
# arc, so that every branch ends where the source's end record puts it.

FILE = "weinert.trl"
TITLE = "Weinert Mein Gleis H0"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 975), ("f", 920)]
TEXT = [("P", "52"), ("F", "74000,,")]
SOURCES = ["Figures: the parameter file HO-Weinert-Code75.xtp, by article number."]
LEFT_OUT = [
    "The range has no sectional straights or curves. Left out, their geometry",
    "not being published in the figures at hand: crossings, three-way turnouts,",
    "buffer stops.",
]

PARAMS = "params HO-Weinert-Code75.xtp: "


def both(branch):
    """The left branch as given and the right one, its mirror image."""
    return branch, (-branch[0],) + tuple(branch[1:])


T63 = both((6.3, 2202.6814, 16.4955, 115.715))
T86 = both((8.6, 2092.9438, 24.1955, 16.5027))
T86_SHORT = both((8.6, 1895.9934, 16.497, 31.3115))
T86_SMALL = both((8.6, 975.0333, 16.4976, 100.5588))
Y86 = both((4.3, 4178.6751, 25.2289, 16.5058))
Y86_SHORT = both((4.3, 3825.3369, 16.494, 29.7709))
Y86_SMALL = both((4.3, 1987.3715, 16.4952, 98.7722))

ROWS = [
    # Flexible track.
    ("F", 34000, "74000", 920.0, PARAMS + "74000"),
    # Turnouts 6.3 degrees, 375 mm.
    ("T", 34901, "74901", 375.0, T63[0], "Turnout left R2203 6.3\xb0 375 mm", PARAMS + "74901"),
    ("T", 34902, "74902", 375.0, T63[1], "Turnout right R2203 6.3\xb0 375 mm", PARAMS + "74902"),
    # Turnouts 8.6 degrees: 355 mm, shortened 333 mm, 264 mm.
    ("T", 34661, "74661", 355.0, T86[0], "Turnout left R2093 8.6\xb0 355 mm", PARAMS + "74661"),
    ("T", 34662, "74662", 355.0, T86[1], "Turnout right R2093 8.6\xb0 355 mm", PARAMS + "74662"),
    ("T", 34501, "74501", 333.0, T86_SHORT[0], "Turnout left R1896 8.6\xb0 333 mm", PARAMS + "74501"),
    ("T", 34502, "74502", 333.0, T86_SHORT[1], "Turnout right R1896 8.6\xb0 333 mm", PARAMS + "74502"),
    ("T", 34401, "74401", 264.0, T86_SMALL[0], "Turnout left R975 8.6\xb0 264 mm", PARAMS + "74401"),
    ("T", 34402, "74402", 264.0, T86_SMALL[1], "Turnout right R975 8.6\xb0 264 mm", PARAMS + "74402"),
    # Y turnouts: the 6.3 degree one parts unevenly, the 8.6 degree ones evenly.
    ("Y", 34903, "74903", (3.15, 4447.5295, 16.4909, 114.2893), (-3.15, 3339.6687, 16.4909, 175.2585),
     "Y turnout R4448/3340 3.15\xb0 375 mm", PARAMS + "74903"),
    ("Y", 34663, "74663", Y86[0], Y86[1], "Y turnout R4179 4.3\xb0 355 mm", PARAMS + "74663"),
    ("Y", 34503, "74503", Y86_SHORT[0], Y86_SHORT[1], "Y turnout R3825 4.3\xb0 333 mm", PARAMS + "74503"),
    ("Y", 34403, "74403", Y86_SMALL[0], Y86_SMALL[1], "Y turnout R1987 4.3\xb0 264 mm", PARAMS + "74403"),
    # Double slip 8.6 degrees (slip routes of 1828.6412 mm radius).
    ("DKW", 34641, "74641", 341.0, 8.6, 1828.6412, PARAMS + "74641"),
]
