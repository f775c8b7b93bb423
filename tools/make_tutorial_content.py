#!/usr/bin/env python3
"""Writes the sample tutorial pictures, arrow layouts and texts into bundle/:

  aspect/<1024x768|320x568>/tutorial/tutorial_arrow_<direction>.xml
                          the twelve arrows of the tutorial popups: a
                          "TutorialArrow" whose picture "arrow" points its way
                          with the tip at the origin, and a "Text" "text" on a
                          dark plate "plate" beyond the arrow's tail (above a
                          sideways arrow, past its tip, clear of the target's
                          neighbours)
  aspect/320x568/tutorial/tutorial_arrow_hint.xml
                          the phone's hint arrow, up at the hints button in
                          the top right corner, its plate in the right pane's
                          header column between its first picture and the
                          header
  resolution/<folder>/tutorial/tutorial_arrow_<up|left|right|down>.png
                          the arrow pictures, 48 design units square, in one
                          colour (ARROW) that program tests look for
  resolution/<folder>/tutorial/tutorial_plate.png   the text plate
  resolution/<folder>/tutorial/dialog_help_small.png and
  resolution/<folder>/tutorial/dialog_help_arrow_<left|right|up|down>.png
                          the help frame and its four arrows
  localization/<EN|RU>/tutorial.xml   the tutorials' texts

Run from anywhere: python3 tools/make_tutorial_content.py. Standard library
only, through the PNG writer of tools/make_bundle.py; running it again gives
the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import localization_file, png, write  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}
# Aspect folder -> text plate size (design units). The tablet's plates take
# two lines of the longest text (the Russian search tip). The phone's take
# three lines: narrow enough that a sideways arrow at the groups' column in
# the middle of the screen keeps its plate, swing included, on the screen.
ASPECTS = {"1024x768": (212, 44), "320x568": (124, 48)}
# Aspect folder -> where a sideways arrow's plate keeps clear of what stands
# beside the target: (from the tip along the arrow, above the tip). On the
# tablet an element's arrow points along the row under its group's picture,
# which reaches 40 units past the element's edge (48 with the arrow's swing);
# on the phone a group's arrow points across the column of group icons and
# the open panes' group pictures, which reach 66 units above and below the
# middle of the field.
SIDEWAYS_CLEARANCE = {"1024x768": (48, 0), "320x568": (8, 68)}
ARROW = (255, 64, 200)
PLATE = (24, 20, 40)
ARROW_SIDE = 48
# Gap between the arrow's tail and the plate.
GAP = 4

# Direction name -> (the way the arrow points, the side the plate leans to).
# A two-part name is chosen for a target near a corner: its second part names
# the edge the target is near, so the plate leans the other way, into the
# screen.
DIRECTIONS = {
    "up": ("up", None),
    "left": ("left", None),
    "right": ("right", None),
    "down": ("down", None),
    "down_left": ("down", "right"),
    "down_right": ("down", "left"),
    "up_left": ("up", "right"),
    "up_right": ("up", "left"),
    "left_up": ("left", "down"),
    "left_down": ("left", "up"),
    "right_up": ("right", "down"),
    "right_down": ("right", "up"),
}

TEXTS = {
    "TUTORIAL_GOAL": ("Open new elements!", "Открывайте новые элементы!"),
    "TUTORIAL_TAP_GROUP_TO_EXPAND": ("Tap a group to open it", "Нажмите на группу, чтобы открыть её"),
    "TUTORIAL_TAP_GROUP_TO_EXPAND_L": ("Tap to open this group", "Нажмите, чтобы открыть группу"),
    "TUTORIAL_TAP_GROUP_TO_EXPAND_R": ("Now open the second group", "Теперь откройте вторую группу"),
    "TUTORIAL_TAP_GROUP_TO_COLLAPSE": ("Tap the group to close it", "Нажмите на группу, чтобы закрыть её"),
    "TUTORIAL_TAP_GROUP_TO_COLLAPSE_L": ("Close this group", "Закройте эту группу"),
    "TUTORIAL_TAP_GROUP_TO_COLLAPSE_R": ("Close this group", "Закройте эту группу"),
    "TUTORIAL_TAP_ELEMENT": ("Tap the element", "Нажмите на элемент"),
    "TUTORIAL_NOTE_NEW_ELEMENT": ("Your new element is here", "Ваш новый элемент здесь"),
    "HINT_DLG_USE_SEACRH": ("Looking for an element? Search!", "Ищете элемент? Воспользуйтесь поиском!"),
    "HINT_DLG_USE_HINT": ("Stuck? Take a hint", "Не получается? Возьмите подсказку"),
    "MESSAGEBOX_TUTORIAL_HINT_DIALOG_PAID": ("Hints come back by themselves: wait a little for the next one.",
                                             "Подсказки восстанавливаются сами: подождите немного."),
    "MESSAGEBOX_TUTORIAL_HINT_DIALOG_F2P": ("A free hint comes back after a while, or get more in the shop.",
                                            "Бесплатная подсказка вернётся через некоторое время, "
                                            "а больше можно взять в магазине."),
    "TUT_GLOW_END_SECOND_SHOP": ("Out of light? Get more here", "Закончился свет? Он есть здесь"),
    "PLANET_HINT1": ("Back to the elements", "Назад к элементам"),
    "NEW_MISSION_AVAILABLE": ("A new mission is waiting", "Вас ждёт новое задание"),
}


def arrow_picture(way, side):
    """A shaft and a head pointing `way`, the tip in the middle of that edge."""
    def inside(x, y):
        # Coordinates as if the arrow pointed left: u along, v across (0..1).
        u, v = {"left": (x, y), "right": (1 - x, y), "up": (y, x), "down": (1 - y, x)}[way]
        if u < 0.45:
            return abs(v - 0.5) <= u * 1.05
        return abs(v - 0.5) <= 0.14
    def pixel(x, y):
        on = inside((x + 0.5) / side, (y + 0.5) / side)
        return ARROW + (255,) if on else (0, 0, 0, 0)
    return png(side, side, pixel, alpha=True)


def plate_picture(side):
    def pixel(x, y):
        edge = min(x, y, side - 1 - x, side - 1 - y)
        return PLATE + (230 if edge > 0 else 160,)
    return png(side, side, pixel, alpha=True)


def help_frame(side):
    def pixel(x, y):
        edge = min(x, y, side - 1 - x, side - 1 - y)
        if edge < 2:
            return (120, 70, 20, 255)
        return (250, 236, 200, 245)
    return png(side, side, pixel, alpha=True)


def arrow_layout(name, plate_size, clearance):
    """A sideways arrow carries its plate above it (below when it leans down),
    starting past its tip, so that the plate covers neither the target nor
    its neighbours in a row or a column (`clearance`, SIDEWAYS_CLEARANCE); an
    upright arrow carries it beyond its tail, leaning left or right."""
    way, lean = DIRECTIONS[name]
    pw, ph = plate_size
    along, rise = clearance
    a = ARROW_SIDE
    # The arrow picture with its tip on the origin.
    ax, ay = {"left": (0, -a // 2), "right": (-a, -a // 2), "up": (-a // 2, 0), "down": (-a // 2, -a)}[way]
    # The plate, then leaning.
    above, below = -max(a // 2 + GAP, rise) - ph, max(a // 2 + GAP, rise)
    px, py = {"left": (along, above), "right": (-along - pw, above),
              "up": (-pw // 2, a + GAP), "down": (-pw // 2, -a - GAP - ph)}[way]
    if lean == "left":
        px -= pw // 2 - a // 2
    elif lean == "right":
        px += pw // 2 - a // 2
    elif lean == "down":
        py = below
    speed = "1 0 0" if way in ("left", "right") else "0 1 0"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<TutorialArrow speed="%s" amp="6">\n'
            '\t<Image name="plate" image="/tutorial/tutorial_plate.png" x="%d" y="%d" width="%d" height="%d"/>\n'
            '\t<Text name="text" x="%d" y="%d" width="%d" height="%d" font="small" align="C" color="FFF4E6B0"/>\n'
            '\t<Image name="arrow" image="/tutorial/tutorial_arrow_%s.png" x="%d" y="%d" width="%d" height="%d"/>\n'
            '</TutorialArrow>\n' % (speed, px, py, pw, ph, px + 4, py, pw - 8, ph, way, ax, ay, a, a))


# The phone's hint arrow: the hints button stands at the top right corner,
# above the right pane's header column, and the arrow points up at it over
# that column's outer half. Its plate stands across the column below the
# column's first picture and above the pane's header (64 units apart), its
# swing included: clear of every tile of a full pane of seven. The arrow is
# drawn as long as the way down to the plate, short of its text's lines. The
# plate's x and y from the tip, its width and height, in design units.
PHONE_HINT_PLATE = (-72, 82, 100, 59)


def phone_hint_arrow_layout():
    px, py, pw, ph = PHONE_HINT_PLATE
    a = ARROW_SIDE
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<TutorialArrow speed="0 1 0" amp="6">\n'
            '\t<Image name="plate" image="/tutorial/tutorial_plate.png" x="%d" y="%d" width="%d" height="%d"/>\n'
            '\t<Text name="text" x="%d" y="%d" width="%d" height="%d" font="small" align="C" color="FFF4E6B0"/>\n'
            '\t<Image name="arrow" image="/tutorial/tutorial_arrow_up.png" x="%d" y="0" width="%d" height="%d"/>\n'
            '</TutorialArrow>\n' % (px, py, pw, ph, px + 4, py, pw - 8, ph, -a // 2, a, py - GAP // 2))


def texts(language):
    return localization_file(TEXTS, language)


def main():
    for aspect, plate_size in ASPECTS.items():
        for name in DIRECTIONS:
            write("aspect/%s/tutorial/tutorial_arrow_%s.xml" % (aspect, name),
                  arrow_layout(name, plate_size, SIDEWAYS_CLEARANCE[aspect]))
    write("aspect/320x568/tutorial/tutorial_arrow_hint.xml", phone_hint_arrow_layout())
    for folder, scale in FOLDERS.items():
        for way in ("up", "left", "right", "down"):
            write("resolution/%s/tutorial/tutorial_arrow_%s.png" % (folder, way), arrow_picture(way, ARROW_SIDE * scale))
        write("resolution/%s/tutorial/tutorial_plate.png" % folder, plate_picture(16 * scale))
        write("resolution/%s/tutorial/dialog_help_small.png" % folder, help_frame(48 * scale))
        for way in ("left", "right", "up", "down"):
            write("resolution/%s/tutorial/dialog_help_arrow_%s.png" % (folder, way), arrow_picture(way, 24 * scale))
    for language in ("EN", "RU"):
        write("localization/%s/tutorial.xml" % language, texts(language))


if __name__ == "__main__":
    main()
