# H0 track, code 83: straights of 228 mm and its parts, curves R366 to R543 mm at 30 degrees (the
# track spacing 59 mm), turnouts of 15, 12, 9.4 and 6.34 degrees whose diverging route, a
# straight lead, the arc and a straight tail, ends 29.5 mm beside the through route, so that two
# of them make a crossover at the track spacing; curved turnouts of two radii, Y turnouts,
# crossings, single and double slips and the flexible track.  Keys are the article numbers
# (85xxx) minus 70000.  Lengths and end points in millimetres from the source's inches; each
# arc's radius and tail are those that put the end where the source does.

FILE = "till_h0.trl"
TITLE = "Tillig H0 Elite"
GAUGE_CLASS = 0
SCALE_BIT = 1
WIDTH = 28
MODULE_LENGTH = 20.0
HEADER = [("r", 366), ("f", 890)]
TEXT = [("P", "59"), ("F", "Flex890,,")]
SOURCES = [
    "Figures: the published track figures of the range (lengths, radii, angles,",
    "turnout end points), converted from inches to millimetres.",
]
LEFT_OUT = [
    "Left out, their geometry not being known here with confidence: three-way",
    "turnouts, buffer stops, tracks with a function. Left out as well: the",
    "flexible tracks with concrete and steel ties (470 mm), whose tie kind the",
    "flex list does not carry here, the kits and the sleeper bands.",
]

SRC = "params TilligH0EliteCode83.xtp: "

ROWS = [
    # Straights
    ("S", 15118, "G1", 228.0, SRC + "85118"),
    ("S", 15124, "G2", 114.0, SRC + "85124"),
    ("S", 15130, "G3", 64.0, SRC + "85130"),
    ("S", 15131, "G4", 57.0, SRC + "85131"),
    ("S", 15128, "G5", 53.0, SRC + "85128"),
    ("S", 15129, "G6", 50.0, SRC + "85129"),
    # Curves 30 degrees, R366 to R543 mm
    ("C", 15140, "R11", 366.0, 30.0, SRC + "85140"),
    ("C", 15141, "R21", 425.0, 30.0, SRC + "85141"),
    ("C", 15143, "R31", 484.0, 30.0, SRC + "85143"),
    ("C", 15145, "R41", 543.0, 30.0, SRC + "85145"),
    # Turnouts: length, (angle, radius, lead, tail); the diverging end 29.5 mm beside the through route
    ("T", 15324, "EW2L", 178.0, (15.0, 356.79, 16.5, 67.01), SRC + "85324"),
    ("T", 15323, "EW2R", 178.0, (-15.0, 356.79, 16.5, 67.01), SRC + "85323"),
    ("T", 15344, "EW1L", 228.0, (15.0, 740.41, 16.57, 16.5), SRC + "85344"),
    ("T", 15343, "EW1R", 228.0, (-15.0, 740.41, 16.57, 16.5), SRC + "85343"),
    ("T", 15354, "EW3L", 284.0, (12.0, 1192.96, 16.51, 16.5), SRC + "85354"),
    ("T", 15353, "EW3R", 284.0, (-12.0, 1192.96, 16.51, 16.5), SRC + "85353"),
    ("T", 15327, "EW5L", 361.0, (9.4, 1996.14, 17.0, 16.51), SRC + "85327"),
    ("T", 15326, "EW5R", 361.0, (-9.4, 1996.14, 17.0, 16.51), SRC + "85326"),
    ("T", 15347, "EW6L", 389.0, (6.34, 1897.53, 16.5, 162.05), SRC + "85347"),
    ("T", 15346, "EW6R", 389.0, (-6.34, 1897.53, 16.5, 162.05), SRC + "85346"),
    # Curved turnouts: outer route, inner route, each (angle, radius, lead, tail)
    ("CT", 15374, "IBW17-29L", (17.0, 824.01, 16.5, 16.4), (29.0, 470.18, 16.5, 16.5), SRC + "85374"),
    ("CT", 15373, "IBW17-29R", (-17.0, 824.01, 16.5, 16.4), (-29.0, 470.18, 16.5, 16.5), SRC + "85373"),
    ("CT", 15364, "IBW15-30L", (15.0, 740.94, 16.5, 16.43), (30.0, 363.42, 16.5, 16.5), SRC + "85364"),
    ("CT", 15363, "IBW15-30R", (-15.0, 740.94, 16.5, 16.43), (-30.0, 363.42, 16.5, 16.5), SRC + "85363"),
    ("CT", 15314, "IBW20.7-32.7L", (20.7, 687.59, 16.52, 16.5), (32.7, 427.71, 16.52, 16.5), SRC + "85314"),
    ("CT", 15313, "IBW20.7-32.7R", (-20.7, 687.59, 16.52, 16.5), (-32.7, 427.71, 16.52, 16.5), SRC + "85313"),
    ("CT", 15334, "IBW29.3-41.3L", (29.3, 479.8, 16.51, 16.53), (41.3, 333.2, 16.51, 16.5), SRC + "85334"),
    ("CT", 15333, "IBW29.3-41.3R", (-29.3, 479.8, 16.51, 16.53), (-41.3, 333.2, 16.51, 16.5), SRC + "85333"),
    # Y turnouts: a route to each side, (angle, radius, lead, tail)
    ("Y", 15381, "ABW2x7.5", (7.5, 1486.38, 16.63, 16.5), (-7.5, 1486.38, 16.63, 16.5),
     "Y turnout R1486.38 2 x 7.5\xb0", SRC + "85381"),
    ("Y", 15383, "ABW2x6", (6.0, 2392.27, 16.53, 16.5), (-6.0, 2392.27, 16.53, 16.5), "Y turnout R2392.27 2 x 6\xb0",
     SRC + "85383"),
    # Crossings
    ("X", 15160, "K15", 228.0, 15.0, SRC + "85160"),
    ("X", 15170, "K30", 114.0, 30.0, SRC + "85170"),
    # Slips 15 degrees: single and double slip 228 mm with R615.25 slip routes, the longer double
    # slip 276 mm with R797.54
    ("EKW", 15395, "EKW1", 228.0, 15.0, 615.25, SRC + "85395"),
    ("DKW", 15390, "DKW1", 228.0, 15.0, 615.25, SRC + "85390"),
    ("DKW", 15391, "DKW2", 276.0, 15.0, 797.54, SRC + "85391"),
    # Flexible track, wooden ties
    ("F", 15125, "Flex890", 890.0, SRC + "85125"),
]
