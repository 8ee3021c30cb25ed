#!/usr/bin/env python3
"""Writes the house's drawings: every area module in tools/art/areas/ gives DRAWINGS, a map from
a picture path (or a manifest frame key) to the function that draws it (docs/art.md).

    tools/art/draw.py [AREA...] [--only SUBSTRING]
"""
import importlib
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style  # noqa: E402


def main(argv):
    only = None
    if "--only" in argv:
        i = argv.index("--only")
        only = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    areas_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "areas")
    names = argv or sorted(m.name for m in pkgutil.iter_modules([areas_dir]))
    total = 0
    for name in names:
        mod = importlib.import_module(f"areas.{name}")
        n = style.draw_all(mod.DRAWINGS, only)
        print(f"{name}: {n} pictures")
        total += n
    print(f"{total} pictures written under res/")


if __name__ == "__main__":
    main(sys.argv[1:])
