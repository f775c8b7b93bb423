#!/usr/bin/env python3
"""Writes the sample skeleton: data/skeletons/hero.json (two bones: "root" and
"arm"; slots "body", "arm" and the additive "glow"; the looping "walk", which
swings the arm 0 -> 60 -> 0 degrees over 1 s and keys the event "footstep"
(default string "left") at 0.5 s; and "wave", which moves the arm up and
back), and in every resolution folder skeletons/hero.atlas with its page
skeletons/hero.png, drawn at that folder's pixel scale.

Run from anywhere: python3 tools/make_skeleton.py. Standard library only;
running it again gives the same bytes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import png, write  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}

# Regions of the page at scale 1: name -> (x, y, width, height, colour).
REGIONS = {
    "body": (0, 0, 24, 40, (60, 110, 200, 255)),
    "arm": (24, 0, 12, 32, (230, 60, 40, 255)),
    "glow": (40, 0, 24, 24, (250, 230, 120, 200)),
}
PAGE = 64


def page_picture(scale):
    size = PAGE * scale

    def pixel(x, y):
        for rx, ry, rw, rh, colour in REGIONS.values():
            if rx * scale <= x < (rx + rw) * scale and ry * scale <= y < (ry + rh) * scale:
                return colour
        return (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


def atlas_text(scale):
    lines = ["", "hero.png", "size: %d, %d" % (PAGE * scale, PAGE * scale), "format: RGBA8888",
             "filter: Linear, Linear", "repeat: none"]
    for name, (x, y, w, h, _) in REGIONS.items():
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x * scale, y * scale),
                  "  size: %d, %d" % (w * scale, h * scale), "  orig: %d, %d" % (w * scale, h * scale),
                  "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def skeleton():
    return {
        "skeleton": {"width": 40, "height": 80},
        "bones": [
            {"name": "root"},
            {"name": "arm", "parent": "root", "length": 30, "x": 10, "y": 34},
        ],
        "slots": [
            {"name": "body", "bone": "root", "attachment": "body"},
            {"name": "arm", "bone": "arm", "attachment": "arm"},
            {"name": "glow", "bone": "root", "attachment": "glow", "color": "ffffffc0", "blend": "additive"},
        ],
        "skins": {"default": {
            "body": {"body": {"x": 0, "y": 20, "width": 24, "height": 40}},
            "arm": {"arm": {"x": 0, "y": -14, "width": 12, "height": 32}},
            "glow": {"glow": {"x": 0, "y": 52, "width": 24, "height": 24}},
        }},
        "events": {"footstep": {"string": "left"}},
        "animations": {
            "walk": {
                "bones": {"arm": {"rotate": [
                    {"time": 0, "angle": 0}, {"time": 0.5, "angle": 60}, {"time": 1, "angle": 0}]}},
                "events": [{"time": 0.5, "name": "footstep"}],
            },
            "wave": {
                "bones": {"arm": {"translate": [
                    {"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 12}, {"time": 1, "x": 0, "y": 0}]}},
            },
        },
    }


def main():
    write("data/skeletons/hero.json", json.dumps(skeleton(), indent=1, sort_keys=False) + "\n")
    for folder, scale in FOLDERS.items():
        write("resolution/%s/skeletons/hero.atlas" % folder, atlas_text(scale))
        write("resolution/%s/skeletons/hero.png" % folder, page_picture(scale))


if __name__ == "__main__":
    main()
