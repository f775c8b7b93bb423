#!/usr/bin/env python3
"""Reports every #include that points up the layer list of docs/architecture.md.

Each folder of the code belongs to one layer; a file may include files of its own
layer or of a lower one. An include that climbs is printed as
    FILE:LINE: LAYER(folder) includes LAYER(folder): "path"
and makes the exit status 1: a layer asks the layers above it only through its
services table (docs/architecture.md). Run from anywhere: python3 tools/check_layers.py [ROOT]
"""
import os
import re
import sys

# Lowest first. A folder not listed here is reported as unknown.
LAYERS = [
    ("foundation", ["libs/openFrameworks", "src/core"]),
    ("services", ["src/platform", "src/resources", "src/graphics", "addons/ofxiPhone/src"]),
    ("toolkit", ["src/ui", "src/animation"]),
    ("model", ["src/model"]),
    ("features", ["src/screens", "src/shop", "src/bonus", "src/menus", "src/minigames", "src/planet",
                  "src/modes", "src/tutorial", "src/social", "src/online", "src/ads", "src/Spine"]),
    ("application", ["src/application"]),
    ("automation", ["src/automation"]),
    ("program", ["app"]),
]


INCLUDE_DIRS = ["src", "libs/openFrameworks", "addons/ofxiPhone/src"]
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_layer(rel):
    best = None
    for index, (name, folders) in enumerate(LAYERS):
        for folder in folders:
            if rel == folder or rel.startswith(folder + "/"):
                if best is None or len(folder) > len(best[2]):
                    best = (index, name, folder)
    return best


def resolve(root, including_file, path):
    local = os.path.normpath(os.path.join(os.path.dirname(including_file), path))
    if os.path.isfile(os.path.join(root, local)):
        return local
    for base in INCLUDE_DIRS:
        candidate = os.path.normpath(os.path.join(base, path))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    problems = []
    for top in ["src", "libs/openFrameworks", "addons/ofxiPhone/src", "app"]:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                own = folder_layer(rel)
                if own is None:
                    problems.append(f"{rel}: folder in no layer")
                    continue
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE_RE.match(line)
                        if not m:
                            continue
                        target = resolve(root, rel, m.group(1))
                        if target is None:
                            continue
                        other = folder_layer(target)
                        if other is None:
                            continue
                        if other[0] > own[0]:
                            problems.append(f"{rel}:{number}: {own[1]}({own[2]}) includes "
                                            f"{other[1]}({other[2]}): \"{m.group(1)}\"")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
