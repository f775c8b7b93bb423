#!/usr/bin/env python3
"""Draws the pictures of the sample dialogs into the three resolution folders
of bundle/: dialogs/panel.png, the nine-slice panel of "dialogs/info_dialog.xml"
and of the message box (96 x 96 at pixel scale 1, 192 x 192 at pixel scale 2;
the slices are equal thirds, so the rounded corners and the border fit in the
outer 32 design units); the message box's pictures message_box/semiblack.png
(its dimming backdrop, stretched over the window), message_box/button.png (the
answer buttons, 160 x 56 design units) and message_box/close.png (the close
button, 40 x 40); and shop/lightning.png, the mana symbol of price tags
(32 x 32); and wiki_close.png at the bundle's root, the host's close button of
the web panel and the movie (a grey disc with a white cross, 72 x 72 pixels).
Into interface/ go the group buttons' pictures: the "new" badges
new1.png, new2.png and new3.png (20 x 20, a red disc with a white 1, 2 or 3),
group_select.png, the halo behind a full-size group button (a soft white ring
of 72 x 72, larger than the 48 x 48 group pictures; the button tints it with
its group's colour), and waiting.png, the picture of the widget wait screens
(64 x 64, a ring of twelve dots that fade around it).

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


def rounded(width, height, radius, pixel_inside):
    """A rounded rectangle on transparency, edges smoothed over one pixel;
    pixel_inside(x, y, inside) gives the RGB colour at a depth of `inside`
    pixels from the edge."""

    def pixel(x, y):
        # Distance from the pixel centre to the rounded rectangle's edge (inside > 0).
        px, py = x + 0.5, y + 0.5
        cx = min(max(px, radius), width - radius)
        cy = min(max(py, radius), height - radius)
        dx, dy = px - cx, py - cy
        inside = radius - (dx * dx + dy * dy) ** 0.5
        if inside <= 0.0:
            return (0, 0, 0, 0)
        alpha = int(round(255 * min(1.0, inside)))
        return pixel_inside(x, y, inside) + (alpha,)

    return png(width, height, pixel, alpha=True)


def panel(scale):
    size = SIZE * scale
    border = BORDER_WIDTH * scale
    return rounded(size, size, RADIUS * scale, lambda x, y, inside: BORDER if inside <= border else FILL)


# The message box's answer buttons: a light face with a darker rim and a
# lighter upper half.
BUTTON_FACE = (226, 214, 184)
BUTTON_TOP = (242, 234, 212)
BUTTON_RIM = (120, 96, 60)


def button(scale):
    width, height = 160 * scale, 56 * scale
    rim = 2.0 * scale

    def colour(x, y, inside):
        if inside <= rim:
            return BUTTON_RIM
        return BUTTON_TOP if y < height // 2 else BUTTON_FACE

    return rounded(width, height, 12.0 * scale, colour)


def close(scale, side=40, fill=(200, 62, 52), rim=(150, 40, 36)):
    """A round button (red unless told) with a white cross."""
    size = side * scale
    centre = size / 2.0
    bar = 2.5 * scale * side / 40.0
    arm = 9.0 * scale * side / 40.0

    def colour(x, y, inside):
        px, py = x + 0.5 - centre, y + 0.5 - centre
        # Distance from the two diagonals, within the arms' reach.
        on_cross = (min(abs(px - py), abs(px + py)) / 2 ** 0.5 <= bar and
                    max(abs(px), abs(py)) <= arm)
        if on_cross:
            return (250, 250, 250)
        return rim if inside <= 2.0 * scale else fill

    return rounded(size, size, size / 2.0, colour)


def semiblack():
    """Half-transparent black; the backdrop stretches it over the window."""
    return png(8, 8, lambda x, y: (0, 0, 0, 160), alpha=True)


def lightning(scale):
    """A yellow lightning bolt with a dark outline on transparency."""
    size = 32 * scale
    # The bolt's outline in design units (clockwise), scaled to the picture.
    outline = [(19, 2), (7, 18), (15, 18), (12, 30), (25, 12), (17, 12), (21, 2)]
    points = [(x * scale, y * scale) for x, y in outline]

    def inside_polygon(px, py):
        crossings = 0
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > py) != (y2 > py):
                if px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                    crossings += 1
        return crossings % 2 == 1

    def edge_distance(px, py):
        best = float("inf")
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / float(dx * dx + dy * dy)))
            ex, ey = x1 + t * dx - px, y1 + t * dy - py
            best = min(best, (ex * ex + ey * ey) ** 0.5)
        return best

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        if not inside_polygon(px, py):
            return (0, 0, 0, 0)
        if edge_distance(px, py) <= 1.2 * scale:
            return (90, 60, 10, 255)
        return (255, 214, 40, 255)

    return png(size, size, pixel, alpha=True)


# Digits of the badges, 3 x 5 cells.
DIGITS = {
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
}
BADGE_RED = (214, 40, 40)


def badge(scale, digit):
    """A red disc with a white rim and a white digit."""
    size = 20 * scale
    centre = size / 2.0
    cell = 2.0 * scale
    left = centre - 1.5 * cell
    top = centre - 2.5 * cell
    rows = DIGITS[digit]

    def colour(x, y, inside):
        cx = int((x + 0.5 - left) // cell)
        cy = int((y + 0.5 - top) // cell)
        if 0 <= cx < 3 and 0 <= cy < 5 and rows[cy][cx] == "1":
            return (255, 255, 255)
        return (255, 255, 255) if inside <= 1.2 * scale else BADGE_RED

    return rounded(size, size, size / 2.0, colour)


def halo(scale):
    """A soft white ring; its brightest circle lies just outside a 48-unit picture."""
    size = 72 * scale
    centre = size / 2.0
    ring = 28.0 * scale
    width = 8.0 * scale

    def pixel(x, y):
        d = ((x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2) ** 0.5
        t = max(0.0, 1.0 - abs(d - ring) / width)
        return (255, 255, 255, int(round(255 * t * t)))

    return png(size, size, pixel, alpha=True)


def waiting(scale):
    """Twelve white dots on a circle, fading clockwise."""
    import math
    size = 64 * scale
    centre = size / 2.0
    radius = 22.0 * scale
    dot = 4.0 * scale
    dots = [(centre + radius * math.sin(i * math.pi / 6), centre - radius * math.cos(i * math.pi / 6),
             255 - i * 16) for i in range(12)]

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        for dx, dy, alpha in dots:
            d = ((px - dx) ** 2 + (py - dy) ** 2) ** 0.5
            if d <= dot:
                edge = min(1.0, dot - d + 0.5)
                return (255, 255, 255, int(round(alpha * edge)))
        return (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


# ---- The hint menu and the hint screen (hint/): the menu's panel bkg.png
# (300 x 160) and its tail tail.png (24 x 12, pointing up), the level icons
# icon_on_N.png and icon_off_N.png (48 x 48, a bulb lit or grey with N dots
# under it), buy.png (28 x 28, a green disc with a plus), the use buttons
# use.png and use_off.png (80 x 36), the bar's parts bar_back.png and
# bar_fill.png (80 x 6), and the hint screen's glow.png (200 x 200, soft rays)
# and question.png (48 x 48, a ring with a dot).
HINT_BULB_ON = (255, 214, 80)
HINT_BULB_OFF = (120, 120, 130)


def hint_panel(scale):
    width, height = 300 * scale, 160 * scale
    border = BORDER_WIDTH * scale
    return rounded(width, height, RADIUS * scale, lambda x, y, inside: BORDER if inside <= border else FILL)


def hint_tail(scale):
    width, height = 24 * scale, 12 * scale

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        half = (py / height) * (width / 2.0)
        if abs(px - width / 2.0) <= half:
            return BORDER + (255,)
        return (0, 0, 0, 0)

    return png(width, height, pixel, alpha=True)


def hint_icon(scale, level, lit):
    size = 48 * scale
    centre = size / 2.0
    bulb = HINT_BULB_ON if lit else HINT_BULB_OFF

    def pixel(x, y):
        px, py = (x + 0.5) / scale, (y + 0.5) / scale
        if ((px - 24) ** 2 + (py - 18) ** 2) ** 0.5 <= 13:
            return bulb + (255,)
        if 18 <= px <= 30 and 30 <= py <= 36:
            return (200, 200, 210, 255)
        for k in range(level):
            dx = 24 + (k - (level - 1) / 2.0) * 9
            if ((px - dx) ** 2 + (py - 43) ** 2) ** 0.5 <= 3:
                return (250, 250, 250, 255)
        return (0, 0, 0, 0)

    del centre
    return png(size, size, pixel, alpha=True)


def hint_buy(scale):
    size = 28 * scale
    arm = 7.0 * scale
    bar = 2.0 * scale

    def colour(x, y, inside):
        px, py = x + 0.5 - size / 2.0, y + 0.5 - size / 2.0
        if (abs(px) <= bar and abs(py) <= arm) or (abs(py) <= bar and abs(px) <= arm):
            return (250, 250, 250)
        return (40, 130, 60) if inside <= 1.5 * scale else (70, 180, 90)

    return rounded(size, size, size / 2.0, colour)


def hint_button(scale, enabled):
    width, height = 80 * scale, 36 * scale
    top, face = (BUTTON_TOP, BUTTON_FACE) if enabled else ((170, 170, 175), (140, 140, 145))

    def colour(x, y, inside):
        if inside <= 2.0 * scale:
            return BUTTON_RIM
        return top if y < height // 2 else face

    return rounded(width, height, 10.0 * scale, colour)


def hint_bar(scale, colour):
    return png(80 * scale, 6 * scale, lambda x, y: colour + (255,), alpha=True)


def hint_glow(scale):
    import math
    size = 200 * scale
    centre = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - centre, y + 0.5 - centre
        r = (dx * dx + dy * dy) ** 0.5 / centre
        if r > 1.0:
            return (0, 0, 0, 0)
        rays = 0.5 + 0.5 * math.cos(math.atan2(dy, dx) * 12)
        return (255, 236, 150, int(round(150 * (1.0 - r) * (0.35 + 0.65 * rays))))

    return png(size, size, pixel, alpha=True)


def hint_question(scale):
    size = 48 * scale
    centre = size / 2.0

    def pixel(x, y):
        px, py = (x + 0.5) / scale, (y + 0.5) / scale
        d = ((px - 24) ** 2 + (py - 24) ** 2) ** 0.5
        if 17 <= d <= 22 or ((px - 24) ** 2 + (py - 24) ** 2) ** 0.5 <= 5:
            return (240, 230, 200, 255)
        return (0, 0, 0, 0)

    del centre
    return png(size, size, pixel, alpha=True)


def write_hint_pictures():
    for folder, scale in FOLDERS.items():
        base = "resolution/%s/hint/" % folder
        write(base + "bkg.png", hint_panel(scale))
        write(base + "tail.png", hint_tail(scale))
        for level in (1, 2, 3):
            write(base + "icon_on_%d.png" % level, hint_icon(scale, level, True))
            write(base + "icon_off_%d.png" % level, hint_icon(scale, level, False))
        write(base + "buy.png", hint_buy(scale))
        write(base + "use.png", hint_button(scale, True))
        write(base + "use_off.png", hint_button(scale, False))
        write(base + "bar_back.png", hint_bar(scale, (50, 48, 70)))
        write(base + "bar_fill.png", hint_bar(scale, (240, 170, 40)))
        write(base + "glow.png", hint_glow(scale))
        write(base + "question.png", hint_question(scale))


def main():
    for folder, scale in FOLDERS.items():
        base = "resolution/%s/" % folder
        for digit in "123":
            write(base + "interface/new%s.png" % digit, badge(scale, digit))
        write(base + "interface/group_select.png", halo(scale))
        write(base + "interface/waiting.png", waiting(scale))
    for folder, scale in FOLDERS.items():
        base = "resolution/%s/" % folder
        write(base + "dialogs/panel.png", panel(scale))
        write(base + "message_box/semiblack.png", semiblack())
        write(base + "message_box/button.png", button(scale))
        write(base + "message_box/close.png", close(scale))
        write(base + "shop/lightning.png", lightning(scale))
    # The host's close button of the web panel and the movie (drawn at 29 and
    # 36 points), at the bundle's root where the host layer finds it.
    write("wiki_close.png", close(2, 36, (70, 70, 70), (230, 230, 230)))
    write_hint_pictures()


if __name__ == "__main__":
    main()
