#!/usr/bin/env python3
"""Checks every #include of the C++ sources against the layers of the code base.

A folder may include its own headers and those of the folders below it in LAYERS; an include of
any other folder points up or across a layer. The model folders (QT_FREE) include no Qt header and
not the Qt part of platform/gdi, except in their tests. Prints each offending line and exits with 1.

usage: check_layers.py [repository root]     check the tree
       check_layers.py --self-test           check that the rules catch what they should
"""

import os
import re
import sys
import tempfile

_PLATFORM_LOW = ["platform/base", "platform/gdi", "platform/image"]
# Processes: standard C++ and POSIX, so the model may start programs.
_SYSTEM = ["platform/system"]
_MODEL = ["track/library", "track/document"]

# Folder: the folders whose headers it may include (besides its own).
LAYERS = {
    "platform/base": [],
    "platform/gdi": ["platform/base"],
    "platform/image": ["platform/base"],
    "platform/ui": ["platform/base", "platform/gdi"],
    "platform/system": ["platform/base"],
    # The scene graph and its OpenGL drawing, shared by the 3D view and the model editor.
    "platform/scene": ["platform/base", "platform/image"],
    "track/library": _PLATFORM_LOW,
    "track/document": ["track/library"] + _PLATFORM_LOW + _SYSTEM,
    "track/dialogs": ["track/document", "track/library", "platform/ui"] + _PLATFORM_LOW,
    "track/view": ["track/view/operations", "track/dialogs", "track/document", "track/library", "platform/ui"]
    + _PLATFORM_LOW,
    # The view's mouse operations, one file per family: part of the view layer.
    "track/view/operations": ["track/view", "track/dialogs", "track/document", "track/library", "platform/ui"]
    + _PLATFORM_LOW,
    "track/shell": ["track/view", "track/view/operations", "track/dialogs", "track/document", "track/library", "platform/ui"]
    + _PLATFORM_LOW,
    # The 3D view: its export reader is model code, the program above it.
    "raumblick/scene": ["platform/scene"] + _PLATFORM_LOW,
    "raumblick/viewer": ["raumblick/scene", "platform/scene", "platform/ui"] + _PLATFORM_LOW,
    "bench": ["platform/scene", "raumblick/viewer", "raumblick/scene", "track/shell", "track/view", "track/document", "track/library", "platform/ui"] + _PLATFORM_LOW,
    "fuzz": ["raumblick/scene", "track/shell", "track/view", "track/document", "track/library", "platform/ui"] + _PLATFORM_LOW,
}

# Folders that compile without Qt (their tests aside), and the Qt part of platform/gdi.
QT_FREE = {"platform/base", "platform/gdi", "platform/image", "platform/system", "raumblick/scene"} | set(_MODEL)
# ---- maintenance tool ----
# The ZIP reader and the pack logic stay Qt-free; the dialog program sits above them.
LAYERS["hegewart/pack"] = _PLATFORM_LOW
LAYERS["hegewart"] = ["hegewart/pack", "platform/ui"] + _PLATFORM_LOW
LAYERS["bench"] = LAYERS["bench"] + ["hegewart/pack"]
LAYERS["fuzz"] = LAYERS["fuzz"] + ["hegewart/pack"]
QT_FREE.add("hegewart/pack")
# ---- model language ----
# The model language and its body builders, shared by the model editor and the 3D view.
LAYERS["formwerk/language"] = ["platform/scene", "platform/base", "platform/image"]
LAYERS["bench"].append("formwerk/language")
LAYERS["fuzz"] += ["formwerk/language", "platform/scene"]
QT_FREE.add("formwerk/language")

GDI_QT = {
    "platform/gdi/qpainter_device.h",
    "platform/gdi/deferred_device.h",
    "platform/gdi/direct_dots.h",
    "platform/gdi/qt_test_environment.h",
}
GDI_QT_SOURCES = {
    "platform/gdi/qpainter_device.cpp",
    "platform/gdi/qpainter_device_test.cpp",
    "platform/gdi/deferred_device.cpp",
    "platform/gdi/deferred_device_test.cpp",
    "platform/gdi/direct_dots.cpp",
}

_QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
_ANGLED = re.compile(r"^\s*#\s*include\s*<(Q[A-Za-z0-9_]*)[>/]")
_SKIP = {".git", "build", "build-release", "build-fuzz"}


def is_test(path):
    name = os.path.basename(path)
    return "_test" in name or "test_" in name or name in {"scoped_track_app.h", "shape_test_support.h"}


def check_file(rel, lines):
    """Offences of one file (rel: its path from the repository root)."""
    folder = os.path.dirname(rel)
    allowed = set(LAYERS.get(folder, [])) | {folder}
    qt_free = folder in QT_FREE and not is_test(rel) and rel not in GDI_QT and rel not in GDI_QT_SOURCES
    offences = []
    for number, line in enumerate(lines, 1):
        quoted = _QUOTED.match(line)
        if quoted:
            target = quoted.group(1)
            target_folder = os.path.dirname(target)
            if target_folder not in allowed:
                offences.append(f"{rel}:{number}: {folder} may not include {target} (layer {target_folder})")
            elif qt_free and target in GDI_QT:
                offences.append(f"{rel}:{number}: {folder} compiles without Qt; {target} is the Qt part")
        angled = _ANGLED.match(line)
        if angled and qt_free:
            offences.append(f"{rel}:{number}: {folder} compiles without Qt; it includes <{angled.group(1)}>")
    return offences


def check_tree(root):
    offences = []
    for directory, subdirs, files in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if d not in _SKIP and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            folder = os.path.dirname(rel)
            if folder not in LAYERS:
                offences.append(f"{rel}: folder {folder} has no entry in the layer table of {__file__}")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                offences += check_file(rel, f.readlines())
    return offences


def self_test():
    cases = [
        ("track/library/a.cpp", '#include "track/view/track_view.h"\n', 1),  # up a layer
        ("track/document/a.h", '#include "track/library/gleis_def.h"\n', 0),  # down
        ("platform/ui/a.cpp", '#include "track/library/gleis_def.h"\n', 1),  # across into the model
        ("track/document/a.cpp", "#include <QImage>\n", 1),  # Qt in the model
        ("track/document/a_test.cpp", "#include <QImage>\n", 0),  # Qt in its test
        ("track/library/a.cpp", '#include "platform/gdi/qpainter_device.h"\n', 1),
        ("platform/gdi/qpainter_device.cpp", "#include <QPainter>\n", 0),
        ("platform/gdi/device.cpp", "#include <QPainter>\n", 1),
        ("track/view/a.cpp", '#include "track/shell/track_app.h"\n', 1),
        ("track/shell/a.cpp", '#include "track/view/track_view.h"\n#include <QWidget>\n', 0),
    ]
    failed = 0
    for rel, text, expected in cases:
        found = len(check_file(rel, text.splitlines(True)))
        if found != expected:
            print(f"self-test: {rel} with {text.strip()!r}: {found} offences, expected {expected}")
            failed += 1
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "track", "extra"))
        with open(os.path.join(root, "track", "extra", "a.cpp"), "w") as f:
            f.write("int a;\n")
        if len(check_tree(root)) != 1:
            print("self-test: a folder outside the table is not reported")
            failed += 1
    return 1 if failed else 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    offences = check_tree(root)
    for o in offences:
        print(o)
    if offences:
        print(f"{len(offences)} includes against the layers (see docs/design.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
