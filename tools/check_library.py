#!/usr/bin/env python3
"""Checks the shipped track library files (data/*.trl) without the planner.

It reads each file the way the planner's reader does (title, header, conversion and
connection blocks of a main library, records with continued descriptions) and reports every
departure from the format: line ends other than CR LF, bytes outside cp1252, lines over their
limit, bad keys or numbers, a missing or misplaced key-999 record, an empty line after the
last record, descriptions that a secondary file's rewrites or the gauge scaling would change.
Then it runs every piece's description through a small interpreter of the shape language and
checks that each variant puts its attached end on the element's position facing backwards,
that the number of ends matches the end count, and that every automatic-connection record
agrees with the end its piece computes.

Usage: check_library.py [file or folder ...]   (default: the data folder).  Exit status 1 on
any error.
"""

import math
import os
import sys

MAIN_EXCLUDED = {"general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"}
DEG = 0.01745329


class Problem(Exception):
    pass


# ---------------------------------------------------------------------------
# Reading


class Lines:
    def __init__(self, data, name, errors):
        self.name = name
        self.errors = errors
        self.lines = []
        pos = 0
        while pos < len(data):
            end = data.find(b"\n", pos)
            if end < 0:
                self.errors.append("%s: last line has no line end" % name)
                raw = data[pos:]
                pos = len(data)
            else:
                raw = data[pos:end]
                pos = end + 1
                if not raw.endswith(b"\r"):
                    self.errors.append("%s: line %d ends in LF without CR" % (name, len(self.lines) + 1))
                else:
                    raw = raw[:-1]
            if b"\r" in raw:
                self.errors.append("%s: line %d holds a lone CR" % (name, len(self.lines) + 1))
            try:
                self.lines.append(raw.decode("cp1252"))
            except UnicodeDecodeError:
                self.errors.append("%s: line %d is not cp1252" % (name, len(self.lines) + 1))
                self.lines.append(raw.decode("latin-1"))
        self.i = 0

    def at_end(self):
        return self.i >= len(self.lines)

    def next(self, limit, what):
        if self.at_end():
            return None
        line = self.lines[self.i]
        self.i += 1
        if len(line) > limit:
            self.errors.append("%s: line %d (%s) has %d characters, more than %d"
                               % (self.name, self.i, what, len(line), limit))
        return line

    def continued(self):
        """One logical line by the continuation rule; its physical lines at most 117 long."""
        out = ""
        while not self.at_end():
            line = self.next(117, "description")
            if line.startswith("//"):
                continue
            u = line.rfind("_")
            if u >= 0 and "#" not in line[u:]:
                out += line[:u]
                continue
            return out + line
        return out


def c_int(text):
    text = text.strip()
    neg = text.startswith("-")
    if neg:
        text = text[1:]
    if text.lower().startswith("0x"):
        v = int(text, 16)
    elif len(text) > 1 and text.startswith("0"):
        v = int(text, 8)
    else:
        v = int(text)
    return -v if neg else v


def leading_number(text):
    text = text.lstrip(" ")
    n = 0
    allowed = "+-0123456789.eE"
    while n < len(text) and text[n] in allowed:
        n += 1
    while n > 0:
        try:
            return float(text[:n])
        except ValueError:
            n -= 1
    raise ValueError("no number")


class Record:
    pass


def read_library(path, errors):
    name = os.path.basename(path)
    main = name.lower() not in MAIN_EXCLUDED
    lib = dict(name=name, main=main, general=name.lower() == "general.trl", floats={}, texts={},
               categories=[], connections=[], records=[])
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        errors.append("%s: cannot be read: %s" % (name, e.strerror))
        return lib
    src = Lines(data, name, errors)
    if src.next(78, "title") is None:
        errors.append("%s: empty file" % name)
        return lib
    while True:
        line = src.next(83, "header")
        if line is None:
            errors.append("%s: file ends inside the header" % name)
            return lib
        if line == "":
            break
        if len(line) + 1 < 4:
            continue
        c = line[0]
        if "a" <= c <= "z":
            try:
                lib["floats"][c] = leading_number(line[2:])
            except ValueError:
                errors.append("%s: header line %r gives no number" % (name, line))
        elif "A" <= c <= "Z":
            lib["texts"][c] = line[3:].split(" ")[0]
        elif c == ">":
            lib["categories"].append(line[2:])
    if not main and lib["floats"]:
        errors.append("%s: a secondary file would overwrite the header numbers %s"
                      % (name, "".join(sorted(lib["floats"]))))
    if main:
        while True:
            line = src.next(83, "conversion")
            if line is None or line == "":
                break
            if line.startswith("/"):
                continue
            parts = line.split(",")
            try:
                if len(parts) < 4:
                    raise ValueError
                [c_int(p) for p in parts[:4]]
            except ValueError:
                errors.append("%s: bad conversion line %r" % (name, line))
        while True:
            line = src.next(83, "connection")
            if line is None or line == "":
                break
            if line.startswith("/"):
                continue
            parts = line.split(",")
            try:
                if len(parts) != 4:
                    raise ValueError
                lib["connections"].append((c_int(parts[0]), c_int(parts[1]), float(parts[2]), float(parts[3])))
            except ValueError:
                errors.append("%s: bad connection line %r" % (name, line))
    keys = set()
    while not src.at_end():
        line = src.next(98, "key")
        while line is not None and line.startswith("/"):
            line = src.next(98, "key")
        if line is None:
            break
        try:
            key = int(line)
        except ValueError:
            key = 0
        if key <= 0 or key > 65535:
            errors.append("%s: line %d: invalid key %r" % (name, src.i, line))
            break
        r = Record()
        r.key = key
        r.line = src.i
        names = src.next(78, "name") or ""
        fields = names.split(",")
        if len(fields) < 4 or len(fields[3]) != 1:
            errors.append("%s: key %d: name line %r needs three commas and a kind letter" % (name, key, names))
        r.designation = fields[0]
        r.model = fields[2] if len(fields) > 2 else ""
        r.kind = fields[3][:1] if len(fields) > 3 else ""
        nums = (src.next(38, "numbers") or "").split(",")
        try:
            r.first, r.length, r.third = (float(v) for v in nums[:3])
            r.category = int(nums[3]) if len(nums) > 3 else 0
            r.system = int(nums[4]) if len(nums) > 4 else 0
        except ValueError:
            errors.append("%s: key %d: bad numbers line" % (name, key))
            break
        r.text = src.next(80, "text")
        r.description = src.continued()
        count = src.next(3, "end count")
        try:
            r.ends = int(count)
        except (TypeError, ValueError):
            errors.append("%s: key %d: bad end count %r" % (name, key, count))
            break
        if key in keys:
            errors.append("%s: key %d appears twice" % (name, key))
        keys.add(key)
        lib["records"].append(r)
        sep = src.next(3, "separator")
        if sep is None:
            break
        if sep != "":
            errors.append("%s: line %d: record separator is not empty" % (name, src.i))
            break
        if src.at_end():
            errors.append("%s: the file ends with an empty line after its last record" % name)
    if not src.at_end():
        errors.append("%s: lines after line %d are never read" % (name, src.i))
    return lib


# ---------------------------------------------------------------------------
# Shape language (the subset that computes ends and the reference point)


class Shape:
    def __init__(self, text, floats):
        self.t = text
        self.f = floats
        self.p = 0

    def field(self):
        end = self.t.find(",", self.p)
        if end < 0:
            s = self.t[self.p:]
            self.p = len(self.t)
        else:
            s = self.t[self.p:end]
            self.p = end + 1
        return s

    @staticmethod
    def parse_number(s):
        v = 0.0
        w = 0.0
        neg = False
        for ch in s:
            if ch.isdigit():
                if w == 0.0:
                    v = v * 10 + int(ch)
                else:
                    v += int(ch) * w
                    w *= 0.1
            elif ch == "." and w == 0.0:
                w = 0.1
            elif ch == "-":
                neg = True
        return -v if neg else v

    def number(self):
        s = self.field()
        if s[:1].islower():
            return self.f.get(s[0], 0.0)
        if s[:1] == "-" and s[1:2].islower():
            return -self.f.get(s[1], 0.0)
        return self.parse_number(s)

    def angle(self):
        s = self.field()
        if s[:1] == "p":
            if s[1:2] == "+":
                return 90.0 * DEG
            if s[1:2] == "-":
                return -90.0 * DEG
            return 180.0 * DEG
        if s[:1].islower():
            return self.f.get(s[0], 0.0) * DEG
        if s[:1] == "-" and s[1:2].islower():
            return -self.f.get(s[1], 0.0) * DEG
        return self.parse_number(s) * DEG


def atoi(text):
    """A plain C integer conversion: blanks, an optional sign, digits; the rest is ignored."""
    text = text.lstrip(" \t")
    n = 1 if text[:1] in "+-" else 0
    while n < len(text) and text[n] in "0123456789":
        n += 1
    try:
        return int(text[:n])
    except ValueError:
        return 0


def norm(a):
    if a > math.pi:
        a -= 2 * math.pi
    elif a <= -math.pi:
        a += 2 * math.pi
    return a


def run_shape(desc, floats, variant, end_count):
    """Ends (dict end number -> (x, y, direction)) of an element at (0, 0) facing 0."""
    sh = Shape(desc, floats)
    x = y = d = 0.0
    ox = oy = od = 0.0
    px = py = pd = 0.0
    ends = {}
    ref = None
    n_e = 1
    repeat = None
    if variant >= 1:
        for _ in range(variant):
            h = desc.find("#", sh.p)
            if h < 0:
                return None
            sh.p = h + 1
    elif end_count:
        ends[1] = (0.0, 0.0, norm(math.pi))
    guard = 0
    while sh.p < len(desc):
        guard += 1
        if guard > 100000:
            raise Problem("description does not end")
        c = desc[sh.p]
        sh.p += 1
        if c in "#\n\0":
            break
        if c == "A":
            if desc[sh.p:sh.p + 1] == "A":
                sh.p += 1
                cand = (x, y, norm(d + math.pi))
            else:
                cand = (x, y, d)
            if ref is None or cand[1] > ref[1]:
                ref = cand
        elif c == "B":
            if desc[sh.p:sh.p + 1].isdigit():
                sh.number()
        elif c == "C":
            a1 = sh.angle()
            dist = sh.number()
            a2 = sh.angle()
            x, y, d = ox, oy, norm(od + a1)
            x += math.cos(d) * dist
            y += math.sin(d) * dist
            d = norm(d + a2)
        elif c == "D":
            sh.angle()
            sh.number()
        elif c == "E":
            n_e += 1
            ends[n_e] = (x, y, d)
        elif c == "G":
            sh.number(); sh.number(); sh.number()
            if int(sh.number()) == 1:
                sh.field()
        elif c == "H":
            d = 0.0
        elif c == "I":
            if desc[sh.p:sh.p + 1].isdigit() or desc[sh.p:sh.p + 1] == "-":
                sh.field()
        elif c == "K":
            s = sh.angle()
            r = sh.number()
            if r != 0 and s != 0:
                side = 1.0 if s >= 0 else -1.0
                cx = x - math.sin(d) * r * side
                cy = y + math.cos(d) * r * side
                d2 = d + s
                x = cx + math.sin(d2) * r * side
                y = cy - math.cos(d2) * r * side
            d = norm(d + s)
        elif c == "L":
            dist = sh.number()
            x += math.cos(d) * dist
            y += math.sin(d) * dist
        elif c == "M":
            if desc[sh.p:sh.p + 1].islower():
                sh.p += 1
            dist = sh.number()
            x += math.cos(d) * dist
            y += math.sin(d) * dist
        elif c == "P":
            px, py, pd = x, y, d
        elif c == "R":
            if repeat is None:
                cnt = sh.field()
                repeat = [atoi(cnt), sh.p]
            else:
                if repeat[0] <= 1:
                    repeat = None
                else:
                    repeat[0] -= 1
                    sh.p = repeat[1]
        elif c == "S":
            sh.field()
            if desc[sh.p:sh.p + 1] == "-":
                sh.field()
        elif c == "T":
            d = norm(d + sh.angle())
            dist = sh.number()
            x += math.cos(d) * dist
            y += math.sin(d) * dist
        elif c == "X":
            for _ in range(6):
                sh.field()
        elif c == "Z":
            x, y, d = px, py, pd
        elif c == ">":
            d = norm(d + math.pi)
            ox, oy, od = x, y, d
            sh.p = 0
        elif c == "*":
            break
    if variant >= 1 and end_count:
        ends[1] = (ox, oy, norm(od + math.pi))
    if ref is not None:
        ends[0] = ref
    return ends


# ---------------------------------------------------------------------------
# Checks


def toggles_balanced(desc):
    """True when part 0, read through to its '#', leaves drawing on and track mode off.

    Counts the toggles 'N' and 'B' (without width) at command positions; an unbalanced pair
    would leave the rest of a piece invisible, or drawn as track, in some drawing mode.
    """
    sh = Shape(desc, {})
    visible, track = True, False
    args = {"C": "ana", "D": "an", "K": "an", "L": "n", "T": "an", "G": "nnnn"}
    while sh.p < len(desc):
        c = desc[sh.p]
        sh.p += 1
        if c in "#\n":
            break
        if c == "N":
            visible = not visible
        elif c == "B":
            if desc[sh.p:sh.p + 1].isdigit():
                sh.field()
            else:
                track = not track
        elif c in args:
            for _ in args[c]:
                sh.field()
        elif c == "S":
            sh.field()
            if desc[sh.p:sh.p + 1] == "-":
                sh.field()
        elif c == "I" and (desc[sh.p:sh.p + 1].isdigit() or desc[sh.p:sh.p + 1] == "-"):
            sh.field()
        elif c == "R" and desc[sh.p:sh.p + 1].isdigit():
            sh.field()
        elif c == "X":
            for _ in range(6):
                sh.field()
    return visible and not track


def close(a, b, tol=1e-3):
    return abs(a - b) <= tol


def angle_close(a, b, tol=1e-4):
    return abs(norm(a - b)) <= tol


def s_texts(desc):
    """The text fields of the 'S' commands (a crude scan: S at a command position)."""
    out = []
    i = 0
    while True:
        i = desc.find("S", i)
        if i < 0:
            return out
        j = desc.find(",", i)
        out.append(desc[i + 1:j if j >= 0 else len(desc)])
        i = i + 1


def check_library(lib, floats, errors):
    name = lib["name"]
    recs = lib["records"]
    if lib["main"]:
        if not recs or recs[-1].key != 999:
            errors.append("%s: the key-999 record must be the last record" % name)
        if "c" not in floats or "b" not in floats:
            errors.append("%s: header lacks the track width c or the stroke length b" % name)
    for r in recs:
        where = "%s: key %d" % (name, r.key)
        if lib["general"]:
            if r.key >= 1000 and not 40000 <= r.key <= 45999:
                errors.append("%s: a general symbol needs a key below 1000" % where)
            if r.key in (998, 999):
                errors.append("%s: keys 998 and 999 have fixed meanings" % where)
            for text in s_texts(r.description):
                for ch in "CDKLT":
                    if ch in text:
                        errors.append("%s: text %r holds %r, which the gauge scaling rewrites" % (where, text, ch))
        elif not lib["main"] and r.key <= 900:
            errors.append("%s: keys up to 900 are moved into the own-symbol range" % where)
        if lib["main"] and 55000 <= r.key <= 64999:
            errors.append("%s: keys 55000 to 64999 are own numbers" % where)
        if not lib["main"]:
            if r.description.find("AZNK") >= 1 or r.description.find("NATp+,0,S") >= 1:
                errors.append("%s: description would be rewritten when read" % where)
            if r.text is not None and r.text.find("\xb0B") >= 1:
                errors.append("%s: text line would be rewritten when read" % where)
        if not toggles_balanced(r.description):
            errors.append("%s: part 0 leaves drawing off or track mode on" % where)
        if not r.description.endswith("#"):
            errors.append("%s: description does not end with '#'" % where)
        if r.ends > 0:
            variants = r.description.count("#") - 1
            if variants != r.ends - 1:
                errors.append("%s: %d variant parts for %d ends" % (where, variants, r.ends))
            for v in range(r.ends):
                try:
                    ends = run_shape(r.description, floats, v, r.ends)
                except Problem as e:
                    errors.append("%s: %s" % (where, e))
                    break
                if ends is None:
                    errors.append("%s: variant %d has no part of its own" % (where, v))
                    continue
                got = sorted(k for k in ends if k > 0)
                if got != list(range(1, r.ends + 1)):
                    errors.append("%s variant %d: ends %s recorded, %d expected" % (where, v, got, r.ends))
                    continue
                if 0 not in ends:
                    errors.append("%s variant %d: no reference point" % (where, v))
                ex, ey, ed = ends[v + 1]
                if not (close(ex, 0) and close(ey, 0) and angle_close(ed, math.pi)):
                    errors.append("%s variant %d: attached end %d lies at (%.4f, %.4f, %.4f)"
                                  % (where, v, v + 1, ex, ey, ed))
                if v == 0:
                    r.ends0 = ends
    if lib["general"]:
        designations = {r.designation for r in recs}
        for category in lib["categories"]:
            if category not in designations:
                errors.append("%s: no symbol opens the category %r" % (name, category))
    by_key = {r.key: r for r in recs}
    for key, variant, size, angle in lib["connections"]:
        r = by_key.get(key)
        if r is None or r.ends != 2:
            errors.append("%s: connection record for key %d names no two-end piece" % (name, key))
            continue
        try:
            ends = run_shape(r.description, floats, variant, 2)
        except Problem as e:
            errors.append("%s: key %d: %s" % (name, key, e))
            continue
        # The far end seen from the attached one.
        far = 2 if variant == 0 else 1
        if ends is None or far not in ends:
            errors.append("%s: connection record %d/%d: the piece has no such end" % (name, key, variant))
            continue
        x, y, d = ends[far]
        chord = math.hypot(x, y)
        want = size if angle == 0 else 2 * math.sin(abs(angle) * DEG / 2) * size
        turn = norm(d)
        if not close(chord, want, 0.01) or not angle_close(turn, angle * DEG, 1e-4):
            errors.append("%s: connection record %d/%d: piece gives chord %.3f, turn %.3f deg"
                          % (name, key, variant, chord, turn / DEG))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    targets = argv[1:] or [os.path.join(here, "..", "data")]
    files = []
    for t in targets:
        if os.path.isdir(t):
            files += sorted(os.path.join(t, n) for n in os.listdir(t) if n.lower().endswith(".trl"))
        else:
            files.append(t)
    errors = []
    libs = [read_library(f, errors) for f in files]
    mains = [lib for lib in libs if lib["main"]]
    for lib in libs:
        # Secondary files are interpreted with the first main library's header, as loaded.
        floats = lib["floats"] if lib["main"] else (mains[0]["floats"] if mains else {})
        check_library(lib, floats, errors)
    for e in errors:
        print(e)
    count = sum(len(lib["records"]) for lib in libs)
    print("%d files, %d records, %d problems" % (len(libs), count, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
