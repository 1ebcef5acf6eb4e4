#!/usr/bin/env python3
"""Writes the shipped track libraries in data/ from the piece tables below.

Every piece is given by its published geometry (lengths, radii, angles); the shape
descriptions, the automatic-connection records and the file layout are generated here, so a
change of a table and a rerun keeps all files consistent.  Files are cp1252 text with CR LF
line ends.  Run from anywhere:  python3 tools/make_libraries.py [output folder]
"""

import math
import os
import sys

CRLF = "\r\n"


def num(v):
    """A number as the libraries write it: up to four decimals, no trailing zeros."""
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


# ---------------------------------------------------------------------------
# Routes: a route is a list of segments ("L", length) or ("K", sweep degrees, radius).


# Panel symbols also turn on the spot: ("A", degrees).


def seg_text(seg):
    if seg[0] == "L":
        return "L%s," % num(seg[1])
    if seg[0] == "A":
        return "T%s,0," % num(seg[1])
    return "K%s,%s," % (num(seg[1]), num(seg[2]))


def edge_text(seg, side, half):
    """The segment offset by half the track width to the left (side +1) or right (-1)."""
    if seg[0] == "L":
        return "L%s," % num(seg[1])
    sweep, radius = seg[1], seg[2]
    # The centre lies on the left for a left turn: the left edge then runs inside.
    r = radius - half if (sweep >= 0) == (side > 0) else radius + half
    return "K%s,%s," % (num(sweep), num(r))


def reverse_route(segs):
    out = []
    for seg in reversed(segs):
        if seg[0] == "L":
            out.append(seg)
        elif seg[0] == "A":
            out.append(("A", -seg[1]))
        else:
            out.append(("K", -seg[1], seg[2]))
    return out


def walk(segs, x=0.0, y=0.0, d=0.0):
    """End point and direction (degrees) of a route started at (x, y) facing d."""
    for seg in segs:
        if seg[0] == "L":
            x += math.cos(math.radians(d)) * seg[1]
            y += math.sin(math.radians(d)) * seg[1]
        elif seg[0] == "A":
            d += seg[1]
        else:
            sweep, r = seg[1], seg[2]
            side = 1.0 if sweep >= 0 else -1.0
            cx = x - math.sin(math.radians(d)) * r * side
            cy = y + math.cos(math.radians(d)) * r * side
            d2 = d + sweep
            x = cx + math.sin(math.radians(d2)) * r * side
            y = cy - math.cos(math.radians(d2)) * r * side
            d = d2
    return x, y, d


def jump(x0, y0, d0, x1, y1, d1):
    """Invisible straight moves from one pose to another (used inside N ... N or variant parts)."""
    dist = math.hypot(x1 - x0, y1 - y0)
    out = ""
    if dist > 1e-6:
        a = math.degrees(math.atan2(y1 - y0, x1 - x0))
        out += "T%s,0,L%s," % (num(norm_deg(a - d0)), num(dist))
        d0 = a
    turn = norm_deg(d1 - d0)
    if abs(turn) > 1e-9:
        out += "T%s,0," % num(turn)
    return out


def norm_deg(a):
    while a > 180.0:
        a -= 360.0
    while a <= -180.0:
        a += 360.0
    return a


def split_first(segs):
    """Splits a route's first segment in two halves, so the reference point can sit between."""
    first = segs[0]
    if first[0] == "L":
        half = [("L", first[1] / 2.0)]
    else:
        half = [("K", first[1] / 2.0, first[2])]
    return half, half + segs[1:]


class Piece:
    """One library piece: its routes, from which ends, drawing and variants follow.

    routes[0] starts at the origin (end 1) and carries the reference point; every route that
    starts at the origin or at an end of its own ends in an end.  slips are further routes
    between existing ends (double slips): drawn, but they record no ends.
    """

    def __init__(self, key, designation, kind, title, width, routes, starts=None,
                 slips=(), length=0.0, third=0.0, marker="", buffer=False, auto=True, flex=False,
                 frame=None):
        self.key = key
        self.designation = designation
        self.kind = kind
        self.title = title
        self.width = width
        self.routes = routes
        self.starts = starts or [None] * len(routes)
        self.slips = list(slips)
        self.length = length
        self.third = third
        self.marker = marker
        self.buffer = buffer
        self.auto = auto
        self.flex = flex
        # Panel symbols: the drawing after the body is this text (the tile and its marks) in
        # place of the rails' outline.
        self.frame = frame

    # Ends in part-0 coordinates: (x, y, direction degrees) in end order 1, 2, ...
    def ends(self):
        out = [(0.0, 0.0, 180.0)]
        if self.buffer:
            return out
        for segs, start in zip(self.routes, self.starts):
            if start is not None:
                out.append((start[0], start[1], norm_deg(start[2] + 180.0)))
            x0, y0, d0 = start if start is not None else (0.0, 0.0, 0.0)
            x, y, d = walk(segs, x0, y0, d0)
            out.append((x, y, norm_deg(d)))
        return out

    def is_plain(self, kind):
        segs = self.routes[0]
        return (len(self.routes) == 1 and not self.slips and not self.buffer and not self.marker
                and self.frame is None and len(segs) == 1 and segs[0][0] == kind)

    def description(self):
        w = self.width
        if self.flex:
            # Flexible track as sold, in the form the flex builders write a straight flex piece
            # and read it back: the leading code is kind code x 1000 + width code (kind 0, plain
            # track), then the body in two halves, the outline and the line of the kind's axis
            # offset (0 for plain track).  Its variant part lays it from the far end.
            length = self.routes[0][0][1]
            t = "B%d,Dp+,b,BL%s,AL%s,BDp-,b,E*" % (w, num(length / 2), num(length / 2))
            t += "Tp+,b,Tp+,%s,Tp+,c,Tp+,%s,Tp+,0,Tp+,0,#" % (num(length), num(length))
            return t + "L%s,>#" % num(length)
        if self.is_plain("L"):
            # The program's own form of a straight: body in two halves around the reference
            # point, the outline drawn from the far end without returning to the start.
            length = self.routes[0][0][1]
            t = "B%d,Dp+,b,BL%s,AL%s,BDp-,b,E*" % (w, num(length / 2), num(length / 2))
            t += "Tp+,b,Tp+,%s,Tp+,c,Tp+,%s,Tp+,b,#" % (num(length), num(length))
            return t + "L%s,>#" % num(length)
        if self.is_plain("K"):
            # The program's own form of a curve: the reference point found on an invisible half
            # arc, the body drawn as one arc.
            sweep, radius = self.routes[0][0][1], self.routes[0][0][2]
            t = "B%d,Dp+,b,PNK%s,%s,AZNBK%s,%s,BDp-,b,E*" % (w, num(sweep / 2), num(radius), num(sweep), num(radius))
            t += self.decoration() + "#"
            return t + "K%s,%s,>#" % (num(-sweep), num(radius))
        t = "B%d," % w
        if self.marker:
            t += "N" + self.marker + "N"
        t += "Dp+,b,P"
        for i, (segs, start) in enumerate(zip(self.routes, self.starts)):
            if i > 0:
                t += "Z"
            if start is not None:
                t += "N" + jump(0.0, 0.0, 0.0, start[0], start[1], norm_deg(start[2] + 180.0)) + "N"
                t += "ETp,0,"
            if i == 0:
                half, rest = split_first(segs)
                t += "B" + "".join(seg_text(s) for s in half) + "A"
                t += "".join(seg_text(s) for s in rest) + "B"
            else:
                t += "B" + "".join(seg_text(s) for s in segs) + "B"
            if self.buffer:
                t += "Dp-,b,Dp+,b,"
            else:
                t += "Dp-,b,E"
        for segs, start in self.slips:
            t += "ZN" + jump(0.0, 0.0, 0.0, *start) + "NJB" + "".join(seg_text(s) for s in segs) + "B"
        t += "*"
        t += self.decoration()
        t += "#"
        # Variant parts: entered at end k + 1, move to the start of part 0 and re-enter it.
        ends = self.ends()
        route_of_end = {}
        n = 1
        for i, start in enumerate(self.starts):
            if self.buffer:
                break
            if start is not None:
                n += 1
                route_of_end[n] = None
            n += 1
            route_of_end[n] = i
        for k in range(2, len(ends) + 1):
            i = route_of_end[k]
            if i is not None and self.starts[i] is None:
                t += "".join(seg_text(s) for s in reverse_route(self.routes[i]))
            else:
                ex, ey, ed = ends[k - 1]
                t += jump(ex, ey, norm_deg(ed + 180.0), 0.0, 0.0, 180.0)
            t += ">#"
        return t

    def decoration(self):
        if self.frame is not None:
            return self.frame
        half = self.width / 2.0
        t = ""
        for segs, start in list(zip(self.routes, self.starts)) + [(s, p) for s, p in self.slips]:
            for side in (1, -1):
                t += "Z"
                if start is not None:
                    t += "N" + jump(0.0, 0.0, 0.0, *start) + "N"
                t += "NTp%s,b,Tp%s,0,N" % ("+" if side > 0 else "-", "-" if side > 0 else "+")
                t += "".join(edge_text(s, side, half) for s in segs)
        if self.buffer:
            # The stop: a bar across the far end, drawn inwards.
            bar = num(self.width * 0.12)
            t += "ZNL%s,N" % num(self.routes[0][0][1])
            t += "Tp+,b,Tp,c,Tp-,%s,Tp-,c,Tp-,%s," % (bar, bar)
        return t

    def end_count(self):
        return len(self.ends())


# ---------------------------------------------------------------------------
# Piece builders.  Angles in degrees, positive to the left.


def straight(key, desig, title, w, length, kind="G", auto=True):
    return Piece(key, desig, kind, title, w, [[("L", length)]], length=length, auto=auto)


def flex(key, desig, title, w, length):
    # The flexible track as sold: a straight of its full length with the flex parameters (its
    # names, which the header's flex list repeats, and its width code), never offered to the
    # automatic connection: bent, it becomes a flex piece of its own.
    return Piece(key, desig, "G", title, w, [[("L", length)]], length=length, auto=False, flex=True)


def curve(key, desig, title, w, radius, angle, auto=True):
    # As the program's own curves: part 0 turns right, variant 1 (entered at the far end)
    # turns left.  Automatic connection relies on it: variant 0 is its right-hand curve.
    return Piece(key, desig, "B", title, w, [[("K", -angle, radius)]], length=radius, third=angle,
                 auto=auto)


def branch(angle, radius, lead=0.0, tail=0.0):
    segs = []
    if lead > 0:
        segs.append(("L", lead))
    segs.append(("K", angle, radius))
    if tail > 0:
        segs.append(("L", tail))
    return segs


def route_turn(segs):
    return sum(s[1] for s in segs if s[0] == "K")


def turnout(key, desig, title, w, length, *routes):
    """A straight through route of length and diverging routes (segment lists) from the start:
    one makes a turnout, two a three-way turnout (ends 3 and 4 in their order)."""
    if not routes:
        raise ValueError("a turnout needs a diverging route")
    return Piece(key, desig, "W", title, w, [[("L", length)]] + [list(r) for r in routes],
                 length=length, third=max(abs(route_turn(r)) for r in routes))


def two_way_turnout(key, desig, title, w, routes, length=None):
    """Two diverging routes and no straight: a Y turnout (one to each side) or a curved turnout
    (outer route first).  Its length is where the first route ends along the start direction."""
    return Piece(key, desig, "W", title, w, [list(r) for r in routes],
                 length=walk(routes[0])[0] if length is None else length,
                 third=max(abs(route_turn(r)) for r in routes))


def crossing(key, desig, title, w, length, angle, length2=None):
    """A crossing of two straight tracks through their middles at the given angle."""
    l2 = length if length2 is None else length2
    a = math.radians(angle)
    start = (length / 2.0 - math.cos(a) * l2 / 2.0, -math.sin(a) * l2 / 2.0, angle)
    return Piece(key, desig, "W", title, w, [[("L", length)], [("L", l2)]], starts=[None, start],
                 length=length, third=angle, marker="Skreuz,")


def slip(key, desig, title, w, length, angle, radius, length2=None, double=True):
    """A crossing with the slip route of the radius from end 1 to end 4 and, on a double slip, the
    one from end 3 to end 2.  Both run through the middle point, where the tracks' lines meet."""
    l2 = length if length2 is None else length2
    p = crossing(key, desig, title, w, length, angle, length2)
    tangent = radius * math.tan(math.radians(abs(angle)) / 2.0)
    lead1, lead2 = length / 2.0 - tangent, l2 / 2.0 - tangent
    p.slips = [(branch(angle, radius, lead1, lead2), (0.0, 0.0, 0.0)),
               (branch(-angle, radius, lead2, lead1), p.starts[1])][:2 if double else 1]
    return p


def buffer_stop(key, desig, title, w, length):
    return Piece(key, desig, "G", title, w, [[("L", length)]], length=length, buffer=True)


# The module transition piece of each gauge class: a short straight marking a module end.
MODULE_KEYS = {0: 9950, 1: 9952, 2: 9951, 4: 9953, 12: 9954, 17: 9955, 19: 9956}


def module_piece(gauge_class, w, length):
    return straight(MODULE_KEYS[gauge_class], "Modul", "Module transition track", w, length, kind="S",
                    auto=False)


# ---------------------------------------------------------------------------
# Track systems.  Each: file, title, gauge class, scale bit, width code, header values, pieces.


def c_track_pieces(w, key_of, name_of):
    """The C-track geometry (H0, 3-rail and 2-rail versions share it).

    Radii: R1 360, R2 437.5, R3 515, R4 579.3, R5 643.6, R9 1114.6 mm; track spacing 77.5 mm.
    key_of maps the base article (the 24xxx number) to this system's key.
    """
    P = []

    def k(a):
        return key_of(a), name_of(a)

    for art, length in [(24188, 188.3), (24172, 171.7), (24094, 94.2), (24077, 77.5),
                        (24071, 70.8), (24064, 64.3), (24236, 236.1), (24229, 229.3),
                        (24360, 360.0)]:
        key, name = k(art)
        P.append(straight(key, name, "Straight track %s mm" % num(length), w, length))
    for art, radius, angle, rn in [(24130, 360.0, 30.0, "R1"), (24115, 360.0, 15.0, "R1"),
                                   (24107, 360.0, 7.5, "R1"), (24230, 437.5, 30.0, "R2"),
                                   (24224, 437.5, 24.3, "R2"), (24215, 437.5, 15.0, "R2"),
                                   (24207, 437.5, 7.5, "R2"), (24206, 437.5, 5.7, "R2"),
                                   (24330, 515.0, 30.0, "R3"), (24315, 515.0, 15.0, "R3"),
                                   (24430, 579.3, 30.0, "R4"),
                                   (24530, 643.6, 30.0, "R5"), (24912, 1114.6, 12.1, "R9")]:
        key, name = k(art)
        P.append(curve(key, name, "Curved track %s %s mm %s\xb0" % (rn, num(radius), num(angle)),
                       w, radius, angle))
    key, name = k(24997)
    P.append(straight(key, name, "Uncoupler track 94.2 mm", w, 94.2, auto=False))
    key, name = k(24611)
    P.append(turnout(key, name, "Turnout left R2 24.3\xb0", w, 188.3, branch(24.3, 437.5)))
    key, name = k(24612)
    P.append(turnout(key, name, "Turnout right R2 24.3\xb0", w, 188.3, branch(-24.3, 437.5)))
    key, name = k(24711)
    P.append(turnout(key, name, "Slender turnout left R9 12.1\xb0", w, 236.1, branch(12.1, 1114.6)))
    key, name = k(24712)
    P.append(turnout(key, name, "Slender turnout right R9 12.1\xb0", w, 236.1, branch(-12.1, 1114.6)))
    key, name = k(24671)
    P.append(two_way_turnout(key, name, "Curved turnout left R1/R2 30\xb0", w,
                             [[("L", 77.5), ("K", 30.0, 437.5)], [("K", 30.0, 360.0)]]))
    key, name = k(24672)
    P.append(two_way_turnout(key, name, "Curved turnout right R1/R2 30\xb0", w,
                             [[("L", 77.5), ("K", -30.0, 437.5)], [("K", -30.0, 360.0)]]))
    key, name = k(24630)
    P.append(turnout(key, name, "Three-way turnout R2 24.3\xb0", w, 188.3, branch(24.3, 437.5), branch(-24.3, 437.5)))
    key, name = k(24640)
    P.append(crossing(key, name, "Crossing 24.3\xb0", w, 188.3, 24.3))
    key, name = k(24624)
    P.append(slip(key, name, "Double slip switch 24.3\xb0", w, 188.3, 24.3, 437.5))
    key, name = k(24977)
    P.append(buffer_stop(key, name, "Buffer stop 77.5 mm", w, 77.5))
    return P


def connections(pieces):
    """Automatic-connection records: every straight once, every curve in both directions."""
    out = []
    for p in pieces:
        if not p.auto or p.buffer:
            continue
        if p.kind == "G":
            out.append("%d,0,%s,0" % (p.key, num(p.length)))
        elif p.kind == "B":
            out.append("%d,0,%s,%s" % (p.key, num(p.length), num(-p.third)))
            out.append("%d,1,%s,%s" % (p.key, num(p.length), num(p.third)))
    return out


C_TRACK_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "circuit, contact and feeder tracks, the curved turnouts of the larger radii,",
    "further crossings and slips, the lighted buffer stop.",
]


def system_h0_3rail():
    w = 28
    pieces = c_track_pieces(w, lambda a: a, lambda a: str(a))
    pieces.append(module_piece(0, w, 20.0))
    return dict(file="mae_h024.trl", title="Marklin H0 C-track", gauge=0,
                scale=1, width=w, header=[("b", 14), ("c", w), ("r", 360), ("f", 0), ("z", 8.4)],
                text=[("P", "77.5"), ("F", "0")], pieces=pieces, left_out=C_TRACK_LEFT_OUT)


def system_h0_2rail():
    # The 2-rail version of the same geometry carries article numbers 62xxx, above the 16-bit
    # key range that library pieces may use (own numbers start at 55000): its keys are those
    # the conversion between the two versions pairs with the 3-rail pieces (24188 with 23188),
    # and the article number stays its designation.
    w = 28
    pieces = c_track_pieces(w, lambda a: a - 1000, lambda a: str(a - 24000 + 62000))
    pieces.append(module_piece(0, w, 20.0))
    return dict(file="trix_h0c.trl", title="Trix C-track H0", gauge=0,
                scale=1, width=w, header=[("b", 14), ("c", w), ("r", 360), ("f", 0)],
                text=[("P", "77.5"), ("F", "0")], pieces=pieces, left_out=C_TRACK_LEFT_OUT)


def system_n():
    # N gauge sectional track with integrated roadbed.  Curves R249/R282/R315/R348 at 45
    # degrees (track spacing 33 mm), R718 15 degrees; no 6 turnouts 186 mm with R718 15
    # degrees, no 4 turnouts 126 mm with R481 15 degrees.  Keys are the article numbers
    # without their hyphen (20-000 -> 20000); the buffer stop has the own number 29001.
    w = 15
    P = []
    for key, length in [(20000, 248.0), (20010, 186.0), (20020, 124.0), (20030, 64.0), (20040, 62.0)]:
        P.append(straight(key, "S%s" % num(length), "Straight track %s mm" % num(length), w, length))
    for key, radius, angle in [(20100, 249.0, 45.0), (20110, 282.0, 45.0), (20120, 315.0, 45.0),
                               (20130, 348.0, 45.0), (20150, 718.0, 15.0)]:
        P.append(curve(key, "R%s-%s" % (num(radius), num(angle)),
                       "Curved track R%s mm %s\xb0" % (num(radius), num(angle)), w, radius, angle))
    P.append(turnout(20202, "#6L", "No. 6 turnout left R718 15\xb0", w, 186.0, branch(15.0, 718.0)))
    P.append(turnout(20203, "#6R", "No. 6 turnout right R718 15\xb0", w, 186.0, branch(-15.0, 718.0)))
    P.append(turnout(20220, "#4L", "No. 4 turnout left R481 15\xb0", w, 126.0, branch(15.0, 481.0)))
    P.append(turnout(20221, "#4R", "No. 4 turnout right R481 15\xb0", w, 126.0, branch(-15.0, 481.0)))
    P.append(crossing(20320, "X15", "Crossing 15\xb0 124 mm", w, 124.0, 15.0))
    P.append(buffer_stop(29001, "E62", "Buffer stop 62 mm", w, 62.0))
    P.append(module_piece(4, w, 11.0))
    return dict(file="kato_uni.trl", title="KATO Unitrack N Scale",
                gauge=4, scale=4, width=w, header=[("b", 7.5), ("c", w), ("r", 249), ("f", 0)],
                text=[("P", "33"), ("F", "0")], pieces=P, left_out=[
                    "Left out, their catalogue geometry not being known here with confidence:",
                    "the shorter straights, the R216 and R381 curves, curved and three-way turnouts,",
                    "double slips, the 90 degree crossing.",
                ])


# TT model track: straights of 166, 83 and 43 mm, curves R267, R310 and R353 (track spacing 43
# mm), standard turnouts 166 mm with R631 15 degrees, crossing, double slip and three-way turnout
# of the same geometry.  The article numbers (83xxx) lie above the key range; keys are own
# numbers 13xxx.  The same track is laid as metre gauge in H0 scale.
TILLIG_TT_MODEL = [
    ("S", 13101, "G1", 166.0),
    ("S", 13102, "G2", 83.0),
    ("S", 13103, "G3", 43.0),
    ("C", 13111, "R267-30", 267.0, 30.0),
    ("C", 13112, "R267-15", 267.0, 15.0),
    ("C", 13121, "R310-30", 310.0, 30.0),
    ("C", 13122, "R310-15", 310.0, 15.0),
    ("C", 13131, "R353-30", 353.0, 30.0),
    ("C", 13132, "R353-15", 353.0, 15.0),
    ("C", 13141, "R631-15", 631.0, 15.0),
    ("T", 13201, "EW1L", 166.0, (15.0, 631.0)),
    ("T", 13202, "EW1R", 166.0, (-15.0, 631.0)),
    ("3", 13211, "DWW", 166.0, (15.0, 631.0), (-15.0, 631.0)),
    ("X", 13221, "K1", 166.0, 15.0),
    ("DKW", 13231, "DKW", 166.0, 15.0, 631.0),
    ("E", 13301, "P43", 43.0),
    ("F", 13401, "Flex666", 666.0),
]
TILLIG_TT_MODEL_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "curved turnouts, single slips, turnouts of other angles.",
]


def tt_model_system(file, title, gauge_class, scale_bit, module_length):
    return table_system(file, title, gauge_class, scale_bit, 20, TILLIG_TT_MODEL, module_length,
                        [("r", 267), ("f", 666)], [("P", "43"), ("F", "Flex666,,")], TILLIG_TT_MODEL_LEFT_OUT)


def system_tt():
    return tt_model_system("till_ttm.trl", "Tillig/PILZ TT Modell track", 12, 2, 14.0)


def system_h0m_tt():
    return tt_model_system("till_h0mtt.trl", "Tillig H0m TT-Model track", 0, 1, 20.0)


def z_track_pieces(w):
    """The Z gauge track range (also laid as narrow gauge track in N and H0 scale).

    Straights 110, 55 and 220 mm; curves R145 and R195 at 45 degrees, R220 30 degrees, R490 13
    degrees; turnouts 110 mm with R490 13 degrees (track spacing 25 mm), crossing and double slip
    of 13 degrees, flexible track 660 mm.  Keys 8500, 8510, 8520, 8530 and 8590 (the feeder
    track) are the article numbers; the others are own numbers 19xxx.
    """
    P = []
    for key, name, length in [(8500, "8500", 110.0), (19101, "G55", 55.0), (19102, "G220", 220.0)]:
        P.append(straight(key, name, "Straight track %s mm" % num(length), w, length))
    P.append(straight(8590, "8590", "Feeder track 110 mm", w, 110.0, auto=False))
    for key, name, radius, angle in [(8510, "8510", 145.0, 45.0), (8520, "8520", 195.0, 45.0),
                                     (8530, "8530", 220.0, 30.0), (19111, "R195-13", 195.0, 13.0),
                                     (19112, "R490-13", 490.0, 13.0)]:
        P.append(curve(key, name, "Curved track R%s mm %s\xb0" % (num(radius), num(angle)), w, radius, angle))
    P.append(turnout(19201, "WL13", "Turnout left R490 13\xb0", w, 110.0, branch(13.0, 490.0)))
    P.append(turnout(19202, "WR13", "Turnout right R490 13\xb0", w, 110.0, branch(-13.0, 490.0)))
    P.append(crossing(19221, "K13", "Crossing 13\xb0 110 mm", w, 110.0, 13.0))
    P.append(slip(19231, "DKW13", "Double slip switch 13\xb0", w, 110.0, 13.0, 490.0))
    P.append(buffer_stop(19301, "P55", "Buffer stop 55 mm", w, 55.0))
    P.append(flex(19401, "Flex660", "Flexible track 660 mm", w, 660.0))
    return P


def z_system(file, title, gauge_class, scale_bit, module_length):
    w = 11
    P = z_track_pieces(w)
    P.append(module_piece(gauge_class, w, module_length))
    return dict(file=file, title=title, gauge=gauge_class, scale=scale_bit, width=w,
                header=[("b", 5.5), ("c", w), ("r", 145), ("f", 660)],
                text=[("P", "25"), ("F", "Flex660,,")], pieces=P, left_out=[
                    "Left out, their catalogue geometry not being known here with confidence:",
                    "curved turnouts, three-way turnouts, the shorter straights.",
                ])


def system_z():
    return z_system("mae_z.trl", "Marklin mini-club Z", 2, 8, 8.0)


def system_nm():
    # Metre gauge in N scale runs on the Z gauge track.
    return z_system("mae_nm.trl", "M\xe4rklin gauge Nm (with Z-track)", 4, 4, 8.0)


def system_h0f():
    # Field railway in H0 scale on the Z gauge track.
    return z_system("mae_h0f.trl", "Busch/M\xe4rklin H0f (Z)", 0, 1, 8.0)


def system_g():
    return g_system("lgb.trl", "LGB (Lehmann-Gro\xdf-Bahn)", [])


def system_g_nickel():
    # The nickel-plated rail of the same range: the same pieces, listed under the numbers of the
    # brass range.
    return g_system("lgb_ni.trl", "LGB (Lehmann-Gro\xdf-Bahn) nickel-plated",
                    ["The pieces carry the numbers of the brass range, whose geometry they share."])


def g_system(file, title, note):
    # G gauge (45 mm): straights 300, 150 and 600 mm; curves R1 600 mm 30 degrees, R2 780 mm
    # 30 degrees, R3 1195 mm 22.5 degrees, R5 2320 mm 15 degrees; R1 turnouts 300 mm with 30
    # degrees, R1 three-way turnout, 30 degree crossing, buffer stop and flexible track.  The
    # straights and curves carry their article numbers, the rest own numbers 17xxx.
    w = 75
    P = []
    for key, length in [(10000, 300.0), (10150, 150.0), (10600, 600.0)]:
        P.append(straight(key, str(key), "Straight track %s mm" % num(length), w, length))
    for key, name, radius, angle in [(11000, "11000", 600.0, 30.0), (15000, "15000", 780.0, 30.0),
                                     (16000, "16000", 1195.0, 22.5), (17111, "R5-15", 2320.0, 15.0)]:
        P.append(curve(key, name, "Curved track R%s mm %s\xb0" % (num(radius), num(angle)), w, radius, angle))
    P.append(turnout(17201, "WL1", "Turnout left R1 30\xb0", w, 300.0, branch(30.0, 600.0)))
    P.append(turnout(17202, "WR1", "Turnout right R1 30\xb0", w, 300.0, branch(-30.0, 600.0)))
    P.append(turnout(17211, "W3R1", "Three-way turnout R1 30\xb0", w, 300.0, branch(30.0, 600.0), branch(-30.0, 600.0)))
    P.append(crossing(17221, "K30", "Crossing 30\xb0 300 mm", w, 300.0, 30.0))
    P.append(buffer_stop(17301, "P150", "Buffer stop 150 mm", w, 150.0))
    P.append(flex(17401, "Flex1500", "Flexible track 1500 mm", w, 1500.0))
    P.append(module_piece(17, w, 55.0))
    return dict(file=file, title=title, gauge=17, scale=32,
                width=w, header=[("b", 37.5), ("c", w), ("r", 600), ("f", 1500)],
                text=[("P", "150"), ("F", "Flex1500,,")], pieces=P, left_out=note + [
                    "Left out, their catalogue geometry not being known here with confidence:",
                    "R3 and R5 turnouts, curved turnouts, double slips, the shorter straights.",
                ])


# ---------------------------------------------------------------------------
# Ranges given as tables.  One row per piece; a row's figures may end in a text, the piece's
# title, where the title made from the figures would not do:
#   ("S", key, name, length)                        straight
#   ("C", key, name, radius, angle)                 curve
#   ("T", key, name, length, route)                 turnout: a straight through route and the
#                                                   diverging route
#   ("3", key, name, length, route, route)          three-way turnout: the through route and two
#                                                   diverging ones (ends 3 and 4)
#   ("Y", key, name, route, route)                  Y turnout: two diverging routes, one to each
#                                                   side
#   ("CT", key, name, route, route)                 curved turnout: the outer (end 2) and the
#                                                   inner route (end 3) to one side
#   ("X", key, name, length, angle[, length2])      crossing of two straight tracks through their
#                                                   middles, the second one length2 long
#   ("DKW", key, name, length, angle, radius[, length2])
#                                                   double slip switch on such a crossing, slip
#                                                   routes of the radius
#   ("EKW", key, name, length, angle, radius[, length2])
#                                                   single slip switch: the slip route from end 1
#                                                   to end 4 only
#   ("E", key, name, length)                        buffer stop
#   ("F", key, name, length)                        flexible track, as sold
#   ("SP", key, name, length, title)                straight with a function (feeder, contact,
#                                                   uncoupler), not offered to the automatic
#                                                   connection
#   ("CP", key, name, radius, angle, title)         curve with a function, likewise
# Angles in degrees, positive to the left.  A route is written in one of three ways:
#   (angle, radius[, lead[, tail]])  a straight lead, the arc and a straight tail, as the makers'
#                                    turnout drawings give them
#   End(x, y, angle[, radius])       the route to an end as the makers publish it: its position
#                                    from the start, its direction and the arc's radius if known
#   [("L", length), ("K", angle, radius), ...]   the route's segments themselves
# Titles made from the figures, each figure once: "Turnout left R438 22.5\xb0 168 mm",
# "Three-way turnout R512.364 15\xb0 204 mm", "Y turnout R600 60\xb0" (the angle between the
# branches), "Curved turnout left R824.01/R470.18 17/29\xb0" (outer route first), "Crossing 15\xb0
# 111/115 mm, to the left" (the second length only where it differs), "Double slip switch ..." and
# "Single slip switch ..." alike.  A radius is named only where every diverging route gives it in
# the (angle, radius, ...) form; a route given by its end names its angle only.


class End:
    """A route given by where it ends (see end_route)."""

    def __init__(self, x, y, angle, radius=None):
        self.x, self.y, self.angle, self.radius = x, y, angle, radius

    def __repr__(self):
        return "End(%s)" % ", ".join(num(v) for v in (self.x, self.y, self.angle, self.radius) if v is not None)


class Route:
    """A diverging route of a row: its segments and the figures its title names (the radius only
    where the row gives it as a branch)."""

    def __init__(self, given):
        if isinstance(given, End):
            self.segs = end_route(given.x, given.y, given.angle, given.radius)
            self.turn, self.radius, self.x = given.angle, None, given.x
        elif isinstance(given, list):
            self.segs = list(given)
            arcs = [s[2] for s in given if s[0] == "K"]
            self.turn, self.radius = route_turn(given), arcs[0] if len(arcs) == 1 else None
            self.x = walk(self.segs)[0]
        else:
            angle, radius, lead, tail = (tuple(given) + (0.0, 0.0))[:4]
            self.segs = branch(angle, radius, lead, tail)
            self.turn, self.radius, self.x = angle, radius, walk(self.segs)[0]


def end_route(x, y, angle, radius=None, slack=0.01):
    """The route from the start to the end (x, y) facing angle: a straight lead, one arc, a straight
    tail.  With the radius given, lead and tail follow from it; without, the route has a tail only
    where it fits, else a lead only.  Lengths short of zero by up to slack mm count as zero (the
    published figures are rounded); a route the figures do not allow is an error."""
    a = math.radians(abs(angle))
    side = 1.0 if angle > 0 else -1.0
    if a < 1e-9 or side * y <= 0:
        raise ValueError("end (%s, %s, %s) does not diverge" % (x, y, angle))
    y = side * y
    if radius is None:
        radius = (x * math.sin(a) - y * math.cos(a)) / (1 - math.cos(a))
        tail = x * math.cos(a) + y * math.sin(a) - radius * math.sin(a)
        if tail < 0:
            radius, tail = y / (1 - math.cos(a)), 0.0
    else:
        tail = (y - radius * (1 - math.cos(a))) / math.sin(a)
    lead = x - radius * math.sin(a) - tail * math.cos(a)
    if radius <= 0 or lead < -slack or tail < -slack:
        raise ValueError("end (%s, %s, %s) cannot be reached with radius %s" % (x, side * y, angle, radius))
    # Leads and tails shorter than the figures' rounding are none.
    return branch(side * abs(angle), radius, lead if lead > 1e-3 else 0.0, tail if tail > 1e-3 else 0.0)


def side_word(angle):
    return "left" if angle > 0 else "right"


def figures(routes):
    """The radii and angles of diverging routes for a title: 'R<r>[/R<r>] ' (only when every route
    names its radius) and '<a>[/<a>]', each figure once."""
    radii = ""
    if all(r.radius is not None for r in routes):
        radii = "R" + "/R".join(dict.fromkeys(num(r.radius) for r in routes)) + " "
    return radii, "/".join(dict.fromkeys(num(abs(r.turn)) for r in routes))


def crossing_title(what, length, angle, length2):
    if length2 is None or length == length2:
        return "%s %s\xb0 %s mm" % (what, num(abs(angle)), num(length))
    return "%s %s\xb0 %s/%s mm, to the %s" % (what, num(abs(angle)), num(length), num(length2), side_word(angle))


def turnout_row(key, name, w, title, length, *given_routes):
    routes = [Route(s) for s in given_routes]
    radii, angles = figures(routes)
    if title is None:
        what = "Turnout %s" % side_word(routes[0].turn) if len(routes) == 1 else "Three-way turnout"
        title = "%s %s%s\xb0 %s mm" % (what, radii, angles, num(length))
    return turnout(key, name, title, w, length, *[r.segs for r in routes])


def y_turnout_row(key, name, w, title, *given_routes):
    routes = [Route(s) for s in given_routes]
    if title is None:
        # A Y turnout's angle is the one between its two branches.
        title = "Y turnout %s%s\xb0" % (figures(routes)[0], num(sum(abs(r.turn) for r in routes)))
    return two_way_turnout(key, name, title, w, [r.segs for r in routes], routes[0].x)


def curved_turnout_row(key, name, w, title, *given_routes):
    routes = [Route(s) for s in given_routes]
    if title is None:
        radii = ""
        if all(r.radius is not None for r in routes):
            radii = "R%s/R%s " % (num(routes[0].radius), num(routes[1].radius))
        title = "Curved turnout %s %s%s\xb0" % (side_word(routes[0].turn), radii, figures(routes)[1])
    return two_way_turnout(key, name, title, w, [r.segs for r in routes], routes[0].x)


def crossing_row(key, name, w, title, length, angle, length2=None):
    return crossing(key, name, title or crossing_title("Crossing", length, angle, length2), w, length, angle,
                    length2)


def slip_row(what, double):
    def make(key, name, w, title, length, angle, radius, length2=None):
        return slip(key, name, title or crossing_title(what, length, angle, length2), w, length, angle, radius,
                    length2, double)
    return make


ROW_KINDS = {
    "S": lambda key, name, w, title, length: straight(key, name, title or "Straight track %s mm" % num(length), w,
                                                      length),
    "C": lambda key, name, w, title, radius, angle: curve(
        key, name, title or "Curved track R%s mm %s\xb0" % (num(radius), num(angle)), w, radius, angle),
    "T": turnout_row,
    "3": turnout_row,
    "Y": y_turnout_row,
    "CT": curved_turnout_row,
    "X": crossing_row,
    "DKW": slip_row("Double slip switch", True),
    "EKW": slip_row("Single slip switch", False),
    "E": lambda key, name, w, title, length: buffer_stop(key, name, title or "Buffer stop %s mm" % num(length), w,
                                                         length),
    "F": lambda key, name, w, title, length: flex(key, name, title or "Flexible track %s mm" % num(length), w,
                                                  length),
    "SP": lambda key, name, w, title, length: straight(key, name, title, w, length, auto=False),
    "CP": lambda key, name, w, title, radius, angle: curve(key, name, title, w, radius, angle, auto=False),
}


def range_pieces(w, rows, make=0):
    P = []
    for row in rows:
        kind, key, name = row[0], row[1], row[2]
        if isinstance(key, tuple):
            key = key[make]
            if key is None:
                continue  # not made in this version of the range
        v = list(row[3:])
        title = v.pop() if v and isinstance(v[-1], str) else None
        if kind not in ROW_KINDS:
            raise ValueError("row %r: unknown row kind %r" % (row, kind))
        try:
            P.append(ROW_KINDS[kind](key, name, w, title, *v))
        except (TypeError, ValueError) as e:
            raise ValueError("row %r: %s" % (row, e)) from None
    return P


def table_system(file, title, gauge_class, scale_bit, w, rows, module_length, header, text, left_out, make=0):
    """A system whose pieces are one range table, with the module transition piece of its gauge.

    A table whose keys are tuples serves several makes of one range (with and without bedding):
    make picks the key column."""
    P = range_pieces(w, rows, make)
    P.append(module_piece(gauge_class, w, module_length))
    return dict(file=file, title=title, gauge=gauge_class, scale=scale_bit, width=w,
                header=[("b", w / 2.0), ("c", w)] + header, text=text, pieces=P, left_out=left_out)


# N gauge sectional track with integrated roadbed, named by its geometry: S straights by length,
# C curves by radius and angle, turnouts 140 mm with a 541 mm 15 degree branch; track spacing
# 37 mm.  The pieces carry own numbers 14xxx.
TOMIX_N = [
    ("S", 14101, "S280", 280.0),
    ("S", 14102, "S140", 140.0),
    ("S", 14103, "S99", 99.0),
    ("S", 14104, "S72.5", 72.5),
    ("S", 14105, "S70", 70.0),
    ("S", 14106, "S33", 33.0),
    ("S", 14107, "S18.5", 18.5),
    ("C", 14201, "C243-45", 243.0, 45.0),
    ("C", 14202, "C280-45", 280.0, 45.0),
    ("C", 14203, "C317-45", 317.0, 45.0),
    ("C", 14204, "C354-45", 354.0, 45.0),
    ("C", 14205, "C391-45", 391.0, 45.0),
    ("C", 14206, "C280-15", 280.0, 15.0),
    ("C", 14207, "C541-15", 541.0, 15.0),
    ("T", 14301, "N-PL541-15", 140.0, (15.0, 541.0)),
    ("T", 14302, "N-PR541-15", 140.0, (-15.0, 541.0)),
]
TOMIX_N_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "turnouts with a 280 mm 30 degree branch, crossings, double track, end tracks,",
    "the smaller curves.",
]


def system_tomix_n():
    return table_system("tomix.trl", "Tomix N scale", 4, 4, 15, TOMIX_N, 11.0, [("r", 243), ("f", 0)],
                        [("P", "37"), ("F", "0")], TOMIX_N_LEFT_OUT)


# H0 2-rail sectional track: straights G231, G119, G115, G107, G62 and the turnout length
# G239; curves R1 360, R2 421.88, R3 483.75 and R4 545.63 mm at 30 degrees (track spacing 61.88
# mm) and R9 907.97 mm at 15 degrees, the branch of the 239.07 mm turnouts, so that a turnout and
# an R9 curve lead to the next track.  The article numbers (552xx: 55200 G239, 55201 G231) lie
# in the own-number range: keys are the article number minus 40000 (55211, the R1 curve, is
# 15211); pieces whose article number is not known here with confidence carry own numbers 17xxx,
# outside the range of the maker's keys, and the maker's names.
# The same track with bedding has the same geometry under the numbers 554xx (keys 154xx), as the
# conversion between the two versions pairs them; the table's second key column holds them, None
# where a piece is not made with bedding or its number is not known here.
PIKO_A = [
    ("S", (15200, 15400), "G239", 239.07),
    ("S", (15201, 15401), "G231", 230.93),
    ("S", (15202, 15402), "G119", 119.54),
    ("S", (15203, 15403), "G115", 115.46),
    ("S", (15204, 15404), "G107", 107.32),
    ("S", (17105, None), "G62", 61.88),
    ("C", (15211, 15411), "R1", 360.0, 30.0),
    ("C", (15212, 15412), "R2", 421.88, 30.0),
    ("C", (15213, 15413), "R3", 483.75, 30.0),
    ("C", (15214, 15414), "R4", 545.63, 30.0),
    ("C", (15219, 15419), "R9", 907.97, 15.0),
    ("T", (15220, 15420), "WL", 239.07, (15.0, 907.97)),
    ("T", (15221, 15421), "WR", 239.07, (-15.0, 907.97)),
    ("3", (17303, None), "W3", 239.07, (15.0, 907.97), (-15.0, 907.97)),
    ("X", (17401, None), "K15", 239.07, 15.0),
    ("DKW", (17402, None), "DKW", 239.07, 15.0, 907.97),
    ("F", (15209, None), "Flex940", 940.0),
]
PIKO_A_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "curved turnouts, the 30 degree crossing, the 7.5 degree curves, buffer stops.",
]
PIKO_AB_LEFT_OUT = [
    "Left out, their geometry or number not being known here with confidence:",
    "the short straights, the 7.5 degree curves, three-way turnouts, crossings,",
    "double slips, curved turnouts, buffer stops. No flexible track has this bedding.",
]


def system_piko_h0a():
    return table_system("piko_h0a.trl", "Piko H0 A-track", 0, 1, 28, PIKO_A, 20.0, [("r", 360), ("f", 940)],
                        [("P", "61.88"), ("F", "Flex940,,")], PIKO_A_LEFT_OUT)


def system_piko_h0ab():
    return table_system("piko_h0ab.trl", "Piko H0 A-track with bedding", 0, 1, 28, PIKO_A, 20.0,
                        [("r", 360), ("f", 0)], [("P", "61.88"), ("F", "0")], PIKO_AB_LEFT_OUT, make=1)


# H0 2-rail track, code 83, on a 230 mm grid: straights G1 230, G1/2 115 and G1/4 57.5 mm;
# curves R2 358 to R6 604.4 mm at 30 degrees, each radius 61.6 mm (the track spacing) beyond
# the last.  The standard turnouts are 230 mm long with a 15 degree branch of 873.5 mm radius
# and a short straight after it, so that two of them make a crossover at the track spacing: the
# branch ends half the spacing beside the through route.  Without bedding the article numbers
# are 424xx, with bedding 425xx; keys are the article number minus 40000 (42410 -> 2410), as the
# conversion between the two versions pairs them.
ROCO_TAIL = (61.6 / 2 - 873.5 * (1 - math.cos(math.radians(15.0)))) / math.sin(math.radians(15.0))
ROCO_LINE = [
    ("S", (2410, 2510), "G1", 230.0),
    ("S", (2411, 2511), "G\xbd", 115.0),
    ("S", (2412, 2512), "G\xbc", 57.5),
    ("C", (2422, 2522), "R2", 358.0, 30.0),
    ("C", (2423, 2523), "R3", 419.6, 30.0),
    ("C", (2424, 2524), "R4", 481.2, 30.0),
    ("C", (2425, 2525), "R5", 542.8, 30.0),
    ("C", (2426, 2526), "R6", 604.4, 30.0),
    ("T", (2440, 2532), "WL15", 230.0, (15.0, 873.5, 0.0, ROCO_TAIL)),
    ("T", (2441, 2533), "WR15", 230.0, (-15.0, 873.5, 0.0, ROCO_TAIL)),
]
ROCO_LINE_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "the other straights, the R10 and R20 curves and the curves of other angles,",
    "slender, curved and three-way turnouts, crossings, double slips, buffer stops,",
    "flexible track.",
]


def roco_line_system(file, title, make):
    return table_system(file, title, 0, 1, 28, ROCO_LINE, 20.0, [("r", 358), ("f", 0)],
                        [("P", "61.6"), ("F", "0")], ROCO_LINE_LEFT_OUT, make=make)


def system_roco_h0():
    return roco_line_system("roco_h0.trl", "RocoLine without bedding", 0)


def system_roco_h0b():
    return roco_line_system("roco_h0b.trl", "RocoLine with bedding", 1)


# H0 2-rail sectional track, code 100, on the 168 mm unit: the standard straight 168 mm; curves of
# the 1st, 2nd and 3rd radius (371, 438 and 505 mm) at 22.5 and 45 degrees, 67 mm apart (the track
# spacing); points 168 mm long whose 22.5 degree branch has the 2nd radius, so that a point and a
# 2nd radius curve lead to the next track; the flexible track of the same rail, 914 mm.  The
# pieces carry own numbers 26xxx and names by their geometry.
PECO_SETRACK = [
    ("S", 26101, "G168", 168.0),
    ("C", 26201, "R1-22.5", 371.0, 22.5),
    ("C", 26202, "R1-45", 371.0, 45.0),
    ("C", 26211, "R2-22.5", 438.0, 22.5),
    ("C", 26212, "R2-45", 438.0, 45.0),
    ("C", 26221, "R3-22.5", 505.0, 22.5),
    ("T", 26301, "PL", 168.0, (22.5, 438.0)),
    ("T", 26302, "PR", 168.0, (-22.5, 438.0)),
    ("F", 26401, "Flex914", 914.0),
]
PECO_SETRACK_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "the double and short straights, the 3rd radius double curve, the Y point,",
    "crossings, the points of the ranges laid with flexible track, buffer stops.",
]


def system_peco_h01():
    return table_system("peco_h01.trl", "Peco H0 Code 100", 0, 1, 28, PECO_SETRACK, 20.0,
                        [("r", 371), ("f", 914)], [("P", "67"), ("F", "Flex914,,")], PECO_SETRACK_LEFT_OUT)


# H0 3-rail track with metal roadbed: a 180 mm grid.  Straights 180 mm and its parts; the
# normal circle R360 (30, 15 and 7.5 degrees), the industrial circle R282.6 45 degrees and the
# parallel circle R437.4 (30, 24.3, 15 and 5.7 degrees).  The standard turnouts are a 180 mm
# straight with a 30 degree normal circle branch; the slender ones a 180 mm straight with a
# 24.3 degree parallel circle branch, which with the 24.3 degree curve leads to the parallel track
# 77.5 mm away.  The double slip has 193 mm straights crossing at 30 degrees with normal circle
# slip routes; the short crossing 98 mm tracks at 48.6 degrees.  Keys are the article numbers;
# the turnouts, sold as left and right under one number, carry own numbers 18xxx.
MAERKLIN_M = [
    ("S", 5106, "5106", 180.0),
    ("S", 5107, "5107", 90.0),
    ("S", 5108, "5108", 45.0),
    ("S", 5109, "5109", 33.5),
    ("S", 5110, "5110", 22.5),
    ("S", 5129, "5129", 70.0),
    ("S", 5210, "5210", 16.0),
    ("S", 5208, "5208", 8.0),
    ("C", 5100, "5100", 360.0, 30.0),
    ("C", 5101, "5101", 360.0, 15.0),
    ("C", 5102, "5102", 360.0, 7.5),
    ("C", 5120, "5120", 282.6, 45.0),
    ("C", 5200, "5200", 437.4, 30.0),
    ("C", 5206, "5206", 437.4, 24.3),
    ("C", 5201, "5201", 437.4, 15.0),
    ("C", 5205, "5205", 437.4, 5.7),
    ("T", 18117, "5117L", 180.0, (30.0, 360.0)),
    ("T", 18118, "5117R", 180.0, (-30.0, 360.0)),
    ("T", 18202, "5202L", 180.0, (24.3, 437.4)),
    ("T", 18203, "5202R", 180.0, (-24.3, 437.4)),
    ("X", 5211, "5211", 98.0, 48.6),
    ("DKW", 5128, "5128", 193.0, 30.0, 360.0),
    ("SP", 5111, "5111", 180.0, "Feeder track 180 mm"),
    ("SP", 5104, "5104", 180.0, "Contact track 180 mm"),
    ("SP", 5112, "5112", 90.0, "Uncoupler track 90 mm"),
    ("SP", 5146, "5146", 90.0, "Circuit track 90 mm"),
    ("CP", 5103, "5103", 360.0, 30.0, "Feeder track curved R360 mm 30\xb0"),
    ("CP", 5105, "5105", 360.0, 30.0, "Contact track curved R360 mm 30\xb0"),
    ("CP", 5147, "5147", 360.0, 15.0, "Circuit track curved R360 mm 15\xb0"),
    ("CP", 5213, "5213", 437.4, 15.0, "Circuit track curved R437.4 mm 15\xb0"),
]
MAERKLIN_M_LEFT_OUT = [
    "Left out, their catalogue geometry not being known here with confidence:",
    "the 30 and 24.3 degree crossings, the 24.3 degree double slip, the three-way",
    "turnout, the 22.5/30 degree turnouts, curved turnouts, buffer stops.",
]


def system_maerklin_m():
    return table_system("mae_h0m.trl", "Marklin H0 M-track", 0, 1, 28, MAERKLIN_M, 20.0,
                        [("r", 282.6), ("f", 0)], [("P", "77.5"), ("F", "0")], MAERKLIN_M_LEFT_OUT)


# ---------------------------------------------------------------------------
# Display interlocking machine: the track diagram of a control panel, laid from square tiles of
# PANEL_GRID mm.  A track line runs through a tile from edge middle to edge middle (straight), or
# from corner to corner (diagonal); a bend, a turnout's branch and a crossing's second track
# lead from the middle of the tile to its corner at 45 degrees.  Every end thus lies on the
# middle of a tile edge or on a tile corner, and the next tile fits there.

PANEL_GRID = 20.0
PANEL_LINE = 4


def panel_tile(diagonal=False):
    """The outline of the tile, drawn from the piece's start (left edge middle, or corner)."""
    s = PANEL_GRID
    if diagonal:
        return "ZNT-45,0,NL%s,T90,%s,T90,%s,T90,%s," % (num(s), num(s), num(s), num(s))
    return "ZN" + jump(0.0, 0.0, 0.0, 0.0, -s / 2, 0.0) + "NL%s,T90,%s,T90,%s,T90,%s," % (
        num(s), num(s), num(s), num(s))


def panel_lamp(along, side):
    """A signal lamp: a small circle beside the track line, side +1 left, -1 right."""
    s = PANEL_GRID
    return "ZN" + jump(0.0, 0.0, 0.0, along, side * s * 0.3, 0.0) + "NK360,%s," % num(s * 0.1)


def panel_pieces():
    s = PANEL_GRID
    w = PANEL_LINE
    h = s / 2.0
    dh = s * math.sqrt(2.0) / 2.0
    tile = panel_tile()
    P = []
    P.append(Piece(27101, "Gerade", "G", "Straight track tile", w, [[("L", s)]], length=s, frame=tile))
    P.append(Piece(27102, "Diagonale", "G", "Diagonal track tile", w, [[("L", 2 * dh)]], length=2 * dh,
                   frame=panel_tile(diagonal=True)))
    P.append(Piece(27103, "Knick", "S", "Bend tile 45\xb0", w, [[("L", h), ("A", 45.0), ("L", dh)]],
                   length=s, third=45.0, frame=tile))
    P.append(Piece(27104, "Bogen", "B", "Corner tile 90\xb0", w, [[("K", -90.0, h)]], length=h, third=90.0,
                   frame=tile))
    for key, name, side in ((27201, "WL", 1), (27202, "WR", -1)):
        P.append(Piece(key, name, "W", "Turnout tile %s" % ("left" if side > 0 else "right"), w,
                       [[("L", s)], [("L", h), ("A", side * 45.0), ("L", dh)]], length=s, third=45.0,
                       frame=tile))
    x = crossing(27301, "Kreuzung", "Crossing tile", w, s, 45.0, 2 * dh)
    x.frame = tile
    P.append(x)
    stop = "ZNL%s,NT90,%s,T180,%s," % (num(h), num(s * 0.3), num(s * 0.6))
    P.append(Piece(27401, "Prellbock", "G", "Buffer stop tile", w, [[("L", h)]], length=h, buffer=True,
                   frame=tile + stop))
    P.append(Piece(27501, "Signal", "S", "Main signal tile", w, [[("L", s)]], length=s, auto=False,
                   frame=tile + panel_lamp(h, -1)))
    P.append(Piece(27502, "Vorsignal", "S", "Distant signal tile", w, [[("L", s)]], length=s, auto=False,
                   frame=tile + panel_lamp(h - s * 0.15, -1) + panel_lamp(h + s * 0.15, -1)))
    return P


def system_panel():
    return dict(file="gleisbil.trl", title="Display interlocking machine", gauge=15, scale=0, width=PANEL_LINE,
                header=[("b", PANEL_LINE / 2.0), ("c", PANEL_LINE), ("r", PANEL_GRID / 2.0), ("f", 0)],
                text=[("P", num(PANEL_GRID)), ("F", "0")], pieces=panel_pieces(), left_out=[
                    "Track diagram tiles of a control panel on a %s mm grid (the track spacing P):" % num(PANEL_GRID),
                    "a track line runs from edge middle to edge middle or from corner to corner;",
                    "bends, branches and the crossing's second track lead from the middle to a",
                    "corner at 45 degrees.",
                ])


SYSTEMS = [system_h0_3rail, system_h0_2rail, system_n, system_tt, system_z, system_g, system_nm, system_h0f,
           system_tomix_n, system_piko_h0a, system_h0m_tt, system_maerklin_m, system_piko_h0ab, system_roco_h0,
           system_roco_h0b, system_peco_h01, system_g_nickel, system_panel]


# Ranges kept as one table per file in tools/ranges/: a Python file setting FILE, TITLE,
# GAUGE_CLASS, SCALE_BIT, WIDTH, MODULE_LENGTH, HEADER, TEXT, LEFT_OUT and ROWS, optionally
# SOURCES (comment lines naming where the figures come from, written into the file's comment
# block before LEFT_OUT).  ROWS are range_pieces rows with one more column at the end: the source
# of the row's figures (catalogue or parameter file and article), which the file does not carry.
# A table may write routes as End(...) (see range_pieces) and use math.
RANGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ranges")
RANGE_KEYS = ("FILE", "TITLE", "GAUGE_CLASS", "SCALE_BIT", "WIDTH", "MODULE_LENGTH", "HEADER", "TEXT",
              "LEFT_OUT", "ROWS")


def load_range(path):
    table = {"math": math, "End": End}
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), table)
    missing = [k for k in RANGE_KEYS if k not in table]
    if missing:
        raise ValueError("%s: missing %s" % (path, ", ".join(missing)))
    rows = []
    for row in table["ROWS"]:
        if len(row) < 4 or not isinstance(row[-1], str) or not row[-1].strip():
            raise ValueError("%s: row %r names no source" % (path, row))
        rows.append(tuple(row[:-1]))
    system = table_system(table["FILE"], table["TITLE"], table["GAUGE_CLASS"], table["SCALE_BIT"], table["WIDTH"],
                          rows, table["MODULE_LENGTH"], list(table["HEADER"]), list(table["TEXT"]),
                          list(table.get("SOURCES", [])) + list(table["LEFT_OUT"]))
    return system


def range_systems():
    if not os.path.isdir(RANGES):
        return []
    names = sorted(n for n in os.listdir(RANGES) if n.endswith(".py"))
    return [(lambda path=os.path.join(RANGES, n): load_range(path)) for n in names]


# ---------------------------------------------------------------------------
# File writing.


def wrapped(text):
    """Writes a description or text line the way every writer of the format does."""
    out = []
    n = len(text) + 1  # the text's own line end counts
    for i, ch in enumerate(text):
        out.append(ch)
        if i % 80 == 79 and n - i > 20:
            out.append("_" + CRLF)
    return "".join(out)


def record(key, names, numbers, text, description, end_count):
    return [str(key), names, numbers, text, wrapped(description), str(end_count)]


def piece_record(p, scale_bit):
    return record(p.key, "%s,,,%s" % (p.designation, p.kind),
                  "1.0,%s,%s,0,%d" % (num(p.length), num(p.third), scale_bit),
                  p.title, p.description(), p.end_count())


def write_file(path, title, header_lines, blocks, records, comments=()):
    # Comment lines open the header: the reader ignores header lines it does not know.
    lines = [title] + ["/ " + c for c in comments] + header_lines + [""]
    for block in blocks:
        lines += block + [""]
    body = []
    for i, rec in enumerate(records):
        if i:
            body.append("")
        body += rec
    lines += body
    data = CRLF.join(lines) + CRLF
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data.encode("cp1252"))
    os.replace(tmp, path)


def header_of(system):
    out = []
    for letter, value in system["header"]:
        out.append("%s: %s" % (letter, num(value)))
    for letter, value in system["text"]:
        out.append("%s: %s" % (letter, value))
    return out


def own_description_record():
    return record(999, "999,,,F", "0.0,0.0,0,0,999", "Element with its own description", "A#", 0)


def write_system(folder, system):
    pieces = system["pieces"]
    records = [piece_record(p, system["scale"]) for p in pieces]
    records.append(own_description_record())
    blocks = [["/ conversion records: none"],
              ["/ automatic connection: key, variant, radius or length, angle"] + connections(pieces)]
    write_file(os.path.join(folder, system["file"]), "Brambel track library: " + system["title"],
               header_of(system), blocks, records, comments=system.get("left_out", []))


# ---------------------------------------------------------------------------
# General symbols (read scaled to the gauge: sizes are H0 millimetres; texts in descriptions
# avoid the capitals C, D, K, L and T, whose following number the scaling would rewrite).


def polygon(points, fill):
    """A closed filled polygon through points (relative to the symbol's reference point)."""
    t = "AN" + jump(0.0, 0.0, 0.0, points[0][0], points[0][1], 0.0) + "N"
    x, y, d = points[0][0], points[0][1], 0.0
    for px, py in points[1:] + [points[0]]:
        a = math.degrees(math.atan2(py - y, px - x))
        t += "IT%s,%s," % (num(norm_deg(a - d)), num(math.hypot(px - x, py - y)))
        x, y, d = px, py, a
    return t + "I%d," % fill


def rectangle(length, width, fill):
    hl, hw = length / 2.0, width / 2.0
    return polygon([(-hl, -hw), (hl, -hw), (hl, hw), (-hl, hw)], fill)


def regular(n, radius, fill):
    pts = [(math.cos(math.radians(-90 + 360.0 * i / n)) * radius,
            math.sin(math.radians(-90 + 360.0 * i / n)) * radius) for i in range(n)]
    return polygon(pts, fill)


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


def general_records():
    R = []

    # Kind letter "Z": no track kind (G, B, W, S would file them under the track types of the
    # symbol bar) and no street kind, so the bar lists them under the general symbols.
    def add(key, desig, first, length, title, desc, kind="Z", third=0.0):
        R.append(record(key, "%s,,,%s" % (desig, kind),
                        "%s,%s,%s,0,0" % (num(first), num(length), num(third)), title, desc, 0))

    # Labels: legends ("AS"), height marker ("HS") and a freehand line ("IT").
    add(1, "Labels", 0, 0, "Label", "ASName,#")
    add(2, "Schild", 0, 0, "Label, large bold", "ASBahnhof,-8 700 0 Arial,#")
    add(3, "Titel", 0, 0, "Plan title", "ASGleisplan,-14 700 0 Arial,#")
    add(4, "Markers", 0, 0, "Height marker", "HS0,NTp-,5,NAD0,25,Dp-,25,Tp+,25,#")
    add(5, "Freihand", 0, 0, "Freehand line", "IT0,50,A#")
    add(6, "Pfeil", 1, 0, "Arrow", "AT0,60,D150,15,D-150,15,#")
    add(7, "Nordpfeil", 1, 0, "North arrow",
        "ANTp-,30,Tp+,0,NK360,30,NTp+,30,Tp-,0,NTp+,40,D-160,20,D160,20,Tp,80,#")
    # Buildings: filled outlines, reference point in the middle.
    add(11, "Buildings", 1, 0, "Station building 240 x 90 mm", rectangle(240, 90, rgb(210, 180, 140)) + "#")
    add(12, "Haus", 1, 0, "House 100 x 80 mm", rectangle(100, 80, rgb(230, 200, 170)) + "#")
    add(13, "Schuppen", 1, 0, "Goods shed 160 x 70 mm", rectangle(160, 70, rgb(160, 120, 90)) + "#")
    add(14, "Lokschuppen", 1, 0, "Engine shed, one track, 320 x 90 mm", rectangle(320, 90, rgb(150, 150, 150)) + "#")
    add(15, "Stellwerk", 1, 0, "Signal box 60 x 40 mm", rectangle(60, 40, rgb(200, 120, 100)) + "#")
    add(16, "Bahnsteig", 1, 0, "Platform 400 x 50 mm", rectangle(400, 50, rgb(192, 192, 192)) + "#")
    add(17, "Wasserturm", 1, 0, "Water tower", regular(12, 30, rgb(170, 110, 80)) + "#")
    # Landscape.
    add(21, "Landscape", 1, 0, "Tree", regular(8, 20, rgb(0, 128, 0)) + "#")
    add(22, "Busch", 1, 0, "Bush", regular(6, 10, rgb(60, 150, 60)) + "#")
    add(23, "Teich", 1, 0, "Pond",
        polygon([(-80, -20), (-40, -45), (30, -40), (80, -10), (60, 30), (0, 45), (-60, 30)], rgb(90, 150, 230)) + "#")
    add(24, "Tunnelportal", 1, 0, "Tunnel portal",
        "NStunnel:,NANTp+,40,Tp-,0,NT0,20,Tp-,80,Tp-,20,Tp-,80,#")
    add(25, "Br\xfccke", 1, 0, "Bridge 200 mm",
        "NSbruecke,S200,S60,S0,NAN" + jump(0.0, 0.0, 0.0, -100.0, 30.0, 0.0) + "NL200,N"
        + jump(100.0, 30.0, 0.0, -100.0, -30.0, 0.0) + "NL200,#")
    # Railway details.
    add(31, "Railway", 1, 0, "Main signal",
        "AT90,12,Tp-,8,K360,4,#")
    add(32, "Vorsignal", 1, 0, "Distant signal", "AT90,12,Tp-,8,Tp+,4,Tp-,8,Tp-,8,Tp-,8,Tp-,4,#")
    add(33, "Gleissperre", 1, 0, "Derailer", "AD90,14,Tp+,0,T45,8,T-90,8,#")
    return R


def write_general(folder):
    header = ["> Labels", "> Markers", "> Buildings", "> Landscape", "> Railway"]
    write_file(os.path.join(folder, "general.trl"), "Brambel general symbols", header, [],
               general_records())


# ---------------------------------------------------------------------------
# Base plates and framework pieces (not scaled): plate sides, a curved plate side, a rib,
# dimension lines and a plain drawn line.


def plate_side(length):
    h = length / 2.0
    return "T0.0000,0,Dp,%.2f,APNTp+,9,Tp-,0,NS%d cm,ZL%.2f,#" % (h, int(h * 0.2 + 0.5), h)


def curved_plate_side(radius, bend):
    h = radius * math.sin(math.radians(abs(bend)) * 0.5)
    label = "r=%.0f cm/l=%.0f cm" % (radius * 0.1, radius * math.pi * abs(bend) / 1800.0)
    return "NT0.0000,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZANTp-,9,Tp-,0,NS%s,#" % (
        h, -bend / 2.0, bend / 2.0, radius, label)


def dimension(length):
    h = length / 2.0
    tick = 10 if length < 80 else 15
    return ("T0.0000,0,PTp,%.2f,D135,%d,D-135,%d,ZAPNTp+,5,Tp-,0,NS%d,ZL%.2f,D135,%d,D-135,%d,#"
            % (h, tick, tick, int(length + 0.5), h, tick, tick))


def rib(length):
    h = length / 2.0
    return "T0.0000,0,PTp,%.2f,D30,40,D-30,40,ZAL%.2f,D30,40,D-30,40,#" % (h, h)


def basis_records():
    R = []

    def add(key, desig, title, desc):
        R.append(record(key, "%s,,,P" % desig, "0.0,0.0,0,0,0", title, desc, 0))

    key = 46001
    for length in (500, 600, 800, 1000, 1200, 1500, 2000):
        add(key, "Platte", "Plate side %d cm" % (length // 10), plate_side(length))
        key += 1
    key = 46011
    for radius, bend in ((400.0, 90.0), (600.0, 90.0), (800.0, 45.0)):
        add(key, "Platte", "Curved plate side r=%d cm %d\xb0" % (radius / 10, bend), curved_plate_side(radius, bend))
        key += 1
    add(46021, "Spante", "Rib 20 cm", rib(200))
    add(46022, "Spante", "Rib 50 cm", rib(500))
    add(46031, "Bema\xdfung", "Dimension 100 mm", dimension(100))
    add(46032, "Bema\xdfung", "Dimension 500 mm", dimension(500))
    add(46041, "Linie", "Line 200 mm", "T0.0000,0,PL200,#")
    return R


def write_basis(folder):
    write_file(os.path.join(folder, "basispl.trl"), "Brambel base plates", [], [], basis_records())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(folder, exist_ok=True)
    for make in SYSTEMS + range_systems():
        write_system(folder, make())
    write_general(folder)
    write_basis(folder)


if __name__ == "__main__":
    main()
