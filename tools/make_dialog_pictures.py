#!/usr/bin/env python3
"""Draws the pictures of the sample dialogs into the three resolution folders
of bundle/: dialogs/panel.png, the nine-slice panel of "dialogs/info_dialog.xml"
(96 x 96 at pixel scale 1, 192 x 192 at pixel scale 2; the slices are equal
thirds, so the rounded corners and the border fit in the outer 32 design
units).

Run from anywhere: python3 tools/make_dialog_pictures.py. Standard library
only; running it again gives the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import png, write  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}

# The panel's fill, its border and the width of the border in design units.
FILL = (34, 46, 82)
BORDER = (236, 226, 196)
BORDER_WIDTH = 3.0
RADIUS = 14.0
SIZE = 96


def panel(scale):
    size = SIZE * scale
    radius = RADIUS * scale
    border = BORDER_WIDTH * scale

    def pixel(x, y):
        # Distance from the pixel centre to the rounded rectangle's edge (inside > 0).
        px, py = x + 0.5, y + 0.5
        cx = min(max(px, radius), size - radius)
        cy = min(max(py, radius), size - radius)
        dx, dy = px - cx, py - cy
        inside = radius - (dx * dx + dy * dy) ** 0.5
        if inside <= 0.0:
            return (0, 0, 0, 0)
        alpha = int(round(255 * min(1.0, inside)))
        colour = BORDER if inside <= border else FILL
        return colour + (alpha,)

    return png(size, size, pixel, alpha=True)


def main():
    for folder, scale in FOLDERS.items():
        write("resolution/%s/dialogs/panel.png" % folder, panel(scale))


if __name__ == "__main__":
    main()
