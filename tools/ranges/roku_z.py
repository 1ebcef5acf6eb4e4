# Z gauge (6.5 mm) sectional track with roadbed.  Curves from R45 to R270 mm, the 195, 220, 245
# and 270 mm radii 25 mm apart (the track spacing); turnouts 110 mm with a 490 mm 13 degree
# branch, which with the R490 13 degree curve leads to the next track, and short ones 55 mm with
# a 127 mm 26 degree branch; curved turnouts whose outer route is the inner one's arc after a 25
# mm straight.  The articles are numbered R001 and so on: keys are 31000 plus that number, plus
# 100 for the straights sold with a crossing (R020B).

FILE = "roku_z.trl"
TITLE = "Rokuhan Spur Z"
GAUGE_CLASS = 2
SCALE_BIT = 8
WIDTH = 11
MODULE_LENGTH = 8.0
HEADER = [("r", 45), ("f", 330)]
TEXT = [("P", "25"), ("F", "R016,,,R017,,")]
SOURCES = ["Figures: the published parameter file Z-Rokuhan.xtp, by article number."]
LEFT_OUT = [
    "Left out: the double crossover R078, which no piece form here draws;",
    "the adjustable track R031; the track without ballast and the concrete-tie,",
    "viaduct and bridge pieces of the same geometry.",
]

PARAMS = "params Z-Rokuhan.xtp: "

ROWS = [
    # Straights.
    ("S", 31030, "R030", 25.0, PARAMS + "R030"),
    ("S", 31008, "R008", 55.0, PARAMS + "R008"),
    ("S", 31001, "R001", 110.0, PARAMS + "R001"),
    ("S", 31036, "R036", 112.8, PARAMS + "R036"),
    ("S", 31009, "R009", 220.0, PARAMS + "R009"),
    ("S", 31083, "R083", 440.0, PARAMS + "R083"),
    ("S", 31120, "R020B", 53.6, PARAMS + "R020B"),
    # Flexible track.
    ("F", 31016, "R016", 330.0, PARAMS + "R016"),
    ("F", 31017, "R017", 135.0, PARAMS + "R017"),
    # Straights with a function.
    ("SP", 31021, "R021", 55.0, "Isolating track 55 mm", PARAMS + "R021"),
    ("SP", 31024, "R024", 55.0, "Feeder track 55 mm", PARAMS + "R024"),
    ("SP", 31037, "R037", 55.0, "Uncoupler track 55 mm", PARAMS + "R037"),
    ("SP", 31077, "R077", 55.0, "Uncoupler track 55 mm (European couplers)", PARAMS + "R077"),
    # Buffer stops.
    ("E", 31013, "R013", 19.343, PARAMS + "R013"),
    ("E", 31029, "R029", 19.343, PARAMS + "R029"),
    # Curves.
    ("C", 31046, "R046", 45.0, 45.0, PARAMS + "R046"),
    ("C", 31018, "R018", 70.0, 45.0, PARAMS + "R018"),
    ("C", 31010, "R010", 95.0, 45.0, PARAMS + "R010"),
    ("C", 31011, "R011", 120.0, 45.0, PARAMS + "R011"),
    ("C", 31019, "R019", 127.0, 26.0, PARAMS + "R019"),
    ("C", 31005, "R005", 145.0, 45.0, PARAMS + "R005"),
    ("C", 31003, "R003", 170.0, 45.0, PARAMS + "R003"),
    ("C", 31032, "R032", 195.0, 30.0, PARAMS + "R032"),
    ("C", 31002, "R002", 195.0, 45.0, PARAMS + "R002"),
    ("C", 31033, "R033", 220.0, 30.0, PARAMS + "R033"),
    ("C", 31004, "R004", 220.0, 45.0, PARAMS + "R004"),
    ("C", 31014, "R014", 245.0, 30.0, PARAMS + "R014"),
    ("C", 31015, "R015", 270.0, 30.0, PARAMS + "R015"),
    ("C", 31012, "R012", 490.0, 13.0, PARAMS + "R012"),
    # Superelevated curves.
    ("CP", 31064, "R064", 195.0, 30.0, "Superelevated curve R195 mm 30\xb0", PARAMS + "R064"),
    ("CP", 31065, "R065", 220.0, 30.0, "Superelevated curve R220 mm 30\xb0", PARAMS + "R065"),
    ("CP", 31073, "R073", 245.0, 30.0, "Superelevated curve R245 mm 30\xb0", PARAMS + "R073"),
    ("CP", 31074, "R074", 270.0, 30.0, "Superelevated curve R270 mm 30\xb0", PARAMS + "R074"),
    # Turnouts.
    ("T", 31039, "R039", 110.0, (13.0, 490.0), PARAMS + "R039"),
    ("T", 31040, "R040", 110.0, (-13.0, 490.0), PARAMS + "R040"),
    ("T", 31022, "R022", 55.0, (26.0, 127.0), PARAMS + "R022"),
    ("T", 31023, "R023", 55.0, (-26.0, 127.0), PARAMS + "R023"),
    # Curved turnouts R195 30 degrees, the outer route after a 25 mm straight.
    ("CT", 31026, "R026", (30.0, 195.0, 25.0), (30.0, 195.0), "Curved turnout left R195 30\xb0", PARAMS + "R026"),
    ("CT", 31027, "R027", (-30.0, 195.0, 25.0), (-30.0, 195.0), "Curved turnout right R195 30\xb0", PARAMS + "R027"),
    # Crossings and the double slip (slip routes of 380.867 mm radius).
    ("X", 31020, "R020A", 112.8, 13.0, PARAMS + "R020A"),
    ("X", 31025, "R025A", 25.0, 90.0, PARAMS + "R025A"),
    ("DKW", 31034, "R034/35", 112.8, 13.0, 380.867, PARAMS + "R034/35"),
]
