# TT track with brown bedding: the geometry, articles and numbers of the grey bedding track,
# whose table (beside this file, which the generator compiles under its own path) it reads as it
# stands, then names its own file.

import os
import sys

with open(os.path.join(os.path.dirname(sys._getframe(0).f_code.co_filename), "till_ttb.py"),
          encoding="utf-8") as _grey:
    exec(_grey.read())

FILE = "till_ttbra.trl"
TITLE = "Tillig TT-track with bedding brown"
SOURCES = ["The pieces carry the numbers of the grey bedding track, whose geometry",
           "they share."] + SOURCES
