#!/usr/bin/env python3
"""Makes a pack: a zip archive (any extension) that the program mounts ahead of the loose files.

Entries are named as in the project root, so a pack built from res/floor1 shadows res/floor1/...

  tools/make_pack.py res/art.bin res/floor1 res/common     # folders or single files
  tools/make_pack.py --list res/art.bin                    # what a pack holds

Entries are stored uncompressed when they are pictures or sounds (already compressed) and
deflated otherwise. Run from anywhere; paths are taken relative to the project root.
"""
import argparse
import os
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STORED = {".png", ".jpg", ".jpeg", ".mp3", ".ogg", ".wav", ".ttf"}


def entries(paths):
    for p in paths:
        full = os.path.join(ROOT, p)
        if os.path.isdir(full):
            for dirpath, _, names in os.walk(full):
                for n in sorted(names):
                    yield os.path.relpath(os.path.join(dirpath, n), ROOT)
        elif os.path.isfile(full):
            yield os.path.relpath(full, ROOT)
        else:
            sys.exit(f"make_pack: no such file or folder: {p}")


def main():
    ap = argparse.ArgumentParser(description="Make or list a pack for the file system.")
    ap.add_argument("pack", help="the archive, relative to the project root (e.g. res/art.bin)")
    ap.add_argument("paths", nargs="*", help="folders or files to put in, relative to the root")
    ap.add_argument("--list", action="store_true", help="list the pack instead")
    args = ap.parse_args()
    pack = os.path.join(ROOT, args.pack)
    if args.list:
        with zipfile.ZipFile(pack) as z:
            for i in z.infolist():
                print(f"{i.file_size:10d}  {i.filename}")
        return
    if not args.paths:
        ap.error("name at least one folder or file to pack")
    names = sorted(set(entries(args.paths)))
    names = [n for n in names if os.path.abspath(os.path.join(ROOT, n)) != os.path.abspath(pack)]
    with zipfile.ZipFile(pack, "w") as z:
        for n in names:
            arc = n.replace(os.sep, "/")
            kind = zipfile.ZIP_STORED if os.path.splitext(n)[1].lower() in STORED else zipfile.ZIP_DEFLATED
            z.write(os.path.join(ROOT, n), arc, compress_type=kind)
    print(f"{args.pack}: {len(names)} files")


if __name__ == "__main__":
    main()
