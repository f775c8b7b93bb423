#!/usr/bin/env python3
"""Writes the sample planet into the three resolution folders of bundle/:

  planet/planet.xml       top-level "Layer" elements, no root: the globe (a
                          layer without a name), the decoration "ocean", then
                          one layer per element of main_game_1 and main_game_2,
                          named in lower case and set on three rings around
                          the globe's centre, no two discs overlapping;
                          coordinates in the folder's pixels
  planet/planet_meta.xml  <Planet scale="S"/>: 1.0 on the tablet, 0.5 on the
                          phone, whose narrow screen must hold the discs the
                          first visit's close-up shows
  planet/images/<file>.png  one picture per layer: the globe (with a flat
                          spot of its own colour at its centre, which tests
                          look for), the ocean, and for an element a disc of
                          its group colour with its initial
  planet/cloud_01.png, cloud_02.png  the planet screen's two clouds
  planet/cloud_ani.xml    the clouds' slow endless turn
  planet/bkg_planet.png, parallax_far.png, parallax_near.png, fog.png  the
                          planet screen's background, parallax layers and fog
  planet/slot.png, rot_left.png, rot_right.png, cinema_icon.png  its buttons

The globe is 560 design units across, an element disc 56. Run from anywhere:
python3 tools/make_planet.py. Standard library only, through the PNG writer
of tools/make_bundle.py; running it again gives the same bytes.
"""
import csv
import math
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import ROOT, png, write  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}
# The planet's drawing scale in each resolution folder.
PLANET_SCALE = {"1024x768": "1.0", "2048x1536": "1.0", "640x1136": "0.5"}
GLOBE = 560
DISC = 56
OCEAN = (200, 120)
PACKAGES = ["main_game_1", "main_game_2"]
# The flat spot at the globe's centre: its colour and radius (design units).
CENTRE_SPOT = (230, 70, 170)
CENTRE_RADIUS = 20
# Ring radii (design units) of the element discs: a disc apart and more, so
# that discs of neighbouring rings never touch, all inside the globe.
RINGS = (226, 162, 98)
# The least distance between the centres of two discs on one ring.
DISC_SPACING = DISC + 4

# 5 x 7 capitals: one string of five "#"/"." per row.
LETTERS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
}


def group_colours():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "content", "groups.csv")
    with open(path, encoding="utf-8") as f:
        return {row["name"]: row["colour"] for row in csv.DictReader(f)}


def chain_elements():
    """(name, group) of every element of the packages, first spelling kept, in file order."""
    seen, out = set(), []
    for package in PACKAGES:
        tree = ET.parse(os.path.join(ROOT, "data", package, "elements.xml"))
        for element in tree.getroot().iter("Element"):
            name = (element.text or "").strip()
            if name and name.lower() not in seen:
                seen.add(name.lower())
                out.append((name, element.get("group", "")))
    return out


def disc(size, colour, letter, turn=0.0):
    """A disc with its initial; the letter is turned clockwise by `turn`
    (radians) about the disc's centre."""
    a, r, g, b = (int(colour[i:i + 2], 16) for i in range(0, 8, 2))
    rim = (r * 7 // 10, g * 7 // 10, b * 7 // 10)
    glyph = LETTERS.get(letter.upper(), LETTERS["O"])
    cell = size / 11.0
    left, top = (size - 5 * cell) / 2.0, (size - 7 * cell) / 2.0
    radius = size / 2.0
    cos_t, sin_t = math.cos(turn), math.sin(turn)

    def pixel(x, y):
        u, v = x + 0.5 - radius, y + 0.5 - radius
        d = math.hypot(u, v)
        if d > radius:
            return (0, 0, 0, 0)
        # The point in the letter's own upright frame.
        gx, gy = radius + u * cos_t + v * sin_t, radius - u * sin_t + v * cos_t
        column, row = int((gx - left) // cell), int((gy - top) // cell)
        if 0 <= column < 5 and 0 <= row < 7 and gx >= left and gy >= top and glyph[row][column] == "#":
            return (255, 255, 255, a)
        if d > radius - max(1.0, size / 28.0):
            return rim + (a,)
        return (r, g, b, a)
    return png(size, size, pixel, alpha=True)


def globe(size, scale):
    radius = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - radius, y + 0.5 - radius
        d = math.hypot(dx, dy)
        if d > radius:
            return (0, 0, 0, 0)
        if d <= CENTRE_RADIUS * scale:
            return CENTRE_SPOT + (255,)
        light = 1.0 - 0.35 * max(0.0, (dx + dy) / (2.0 * radius) + 0.3)
        return (int(70 * light), int(150 * light), int(90 * light), 255)
    return png(size, size, pixel, alpha=True)


def ocean(width, height):
    rx, ry = width / 2.0, height / 2.0

    def pixel(x, y):
        u, v = (x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry
        if u * u + v * v > 1.0:
            return (0, 0, 0, 0)
        return (40, 110, 200, 230)
    return png(width, height, pixel, alpha=True)


def soft_ellipse(width, height, colour, alpha):
    rx, ry = width / 2.0, height / 2.0

    def pixel(x, y):
        u, v = (x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry
        d = u * u + v * v
        if d > 1.0:
            return (0, 0, 0, 0)
        return colour + (int(alpha * (1.0 - d)),)
    return png(width, height, pixel, alpha=True)


def starfield(width, height, base, stars, seed):
    """A flat sky with a few bright dots at fixed places."""
    points = set()
    value = seed
    for _ in range(stars):
        value = (value * 1103515245 + 12345) % 2147483648
        points.add((value % width, (value // width) % height))

    def pixel(x, y):
        if (x, y) in points:
            return (230, 230, 255, 255)
        return base + (255,)
    return png(width, height, pixel, alpha=True)


def fog(width, height):
    """White at the edges, clear in the middle."""
    rx, ry = width / 2.0, height / 2.0

    def pixel(x, y):
        u, v = (x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry
        d = min(1.0, math.hypot(u, v))
        return (255, 255, 255, int(255 * d * d))
    return png(width, height, pixel, alpha=True)


def arrow_button(size, left):
    radius = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - radius, y + 0.5 - radius
        if math.hypot(dx, dy) > radius:
            return (0, 0, 0, 0)
        point = -dx if left else dx
        if abs(dy) < radius * 0.5 - abs(point) * 0.6 and abs(point) < radius * 0.6:
            return (250, 240, 200, 255)
        return (90, 110, 170, 255)
    return png(size, size, pixel, alpha=True)


CLOUD_ANIMATION = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                   '<Widget>\n'
                   '\t<AnimController name="cloud_turn">\n'
                   '\t\t<ActionRepeat>\n'
                   '\t\t\t<EfxRotateBy duration="90" angle="360"/>\n'
                   '\t\t</ActionRepeat>\n'
                   '\t</AnimController>\n'
                   '</Widget>\n')


def screen_pictures(base, scale):
    write(os.path.join(base, "cloud_01.png"), soft_ellipse(160 * scale, 64 * scale, (250, 250, 255), 200))
    write(os.path.join(base, "cloud_02.png"), soft_ellipse(128 * scale, 52 * scale, (240, 245, 255), 180))
    write(os.path.join(base, "cloud_ani.xml"), CLOUD_ANIMATION)
    write(os.path.join(base, "bkg_planet.png"), starfield(64, 48, (12, 14, 40), 0, 1))
    write(os.path.join(base, "parallax_far.png"), starfield(160, 120, (18, 20, 56), 60, 7))
    write(os.path.join(base, "parallax_near.png"), starfield(120, 90, (24, 26, 70), 30, 11))
    write(os.path.join(base, "fog.png"), fog(64, 48))
    write(os.path.join(base, "slot.png"), soft_ellipse(72 * scale, 72 * scale, (60, 80, 140), 230))
    write(os.path.join(base, "rot_left.png"), arrow_button(56 * scale, True))
    write(os.path.join(base, "rot_right.png"), arrow_button(56 * scale, False))
    write(os.path.join(base, "cinema_icon.png"), arrow_button(32 * scale, False))


def disc_places(count):
    """Where each of `count` elements stands: (radius, angle in radians
    clockwise from the top). Each ring takes a share of the discs by its
    length, evenly spaced; the elements follow the places in the order of
    their angles, so that elements near in the file stand near on the globe
    and the first ones make a small group at the top."""
    total = float(sum(RINGS))
    shares = [count * radius / total for radius in RINGS]
    counts = [int(share) for share in shares]
    by_remainder = sorted(range(len(RINGS)), key=lambda k: counts[k] - shares[k])
    for k in by_remainder[:count - sum(counts)]:
        counts[k] += 1
    places = []
    for radius, n in zip(RINGS, counts):
        if n > 1 and 2.0 * radius * math.sin(math.pi / n) < DISC_SPACING:
            raise SystemExit("make_planet.py: %d discs do not fit on the ring of radius %d" % (n, radius))
        places += [(radius, 2.0 * math.pi * j / n) for j in range(n)]
    places.sort(key=lambda place: (round(place[1], 9), -place[0]))
    return places


def layout(elements):
    """Layers (name, file, x, y) in design units, globe first; and each
    element's angle around the globe."""
    centre = GLOBE / 2.0
    layers = [("", "globe", 0.0, 0.0), ("ocean", "ocean", centre - OCEAN[0] / 2.0 + 40, centre - OCEAN[1] / 2.0 - 60)]
    angles = {}
    for (name, _), (radius, angle) in zip(elements, disc_places(len(elements))):
        x = centre + math.sin(angle) * radius - DISC / 2.0
        y = centre - math.cos(angle) * radius - DISC / 2.0
        layers.append((name.lower(), name.lower().replace(" ", "_"), x, y))
        angles[name] = angle
    return layers, angles


def fmt(value):
    text = "%.1f" % value
    return text[:-2] if text.endswith(".0") else text


def main():
    colours = group_colours()
    elements = chain_elements()
    layers, angles = layout(elements)
    for folder, scale in sorted(FOLDERS.items()):
        base = os.path.join("resolution", folder, "planet")
        lines = []
        for name, file, x, y in layers:
            attributes = ' name="%s"' % name if name else ""
            lines.append('<Layer%s path="layers/%s" x="%s" y="%s"/>' % (attributes, file, fmt(x * scale),
                                                                         fmt(y * scale)))
        write(os.path.join(base, "planet.xml"), "\n".join(lines) + "\n")
        write(os.path.join(base, "planet_meta.xml"), '<Planet scale="%s"/>\n' % PLANET_SCALE[folder])
        write(os.path.join(base, "images", "globe.png"), globe(GLOBE * scale, scale))
        screen_pictures(base, scale)
        write(os.path.join(base, "images", "ocean.png"), ocean(OCEAN[0] * scale, OCEAN[1] * scale))
        # Each letter reads outwards from the globe's centre, upright while its
        # element stands at the top of the turning planet.
        for name, group in elements:
            file = name.lower().replace(" ", "_")
            write(os.path.join(base, "images", file + ".png"),
                  disc(DISC * scale, colours.get(group, "FFA0A0A0"), name[0], angles[name]))


if __name__ == "__main__":
    main()
