#!/usr/bin/env python3
"""Writes the sample bundle's screens reproducibly: the screen registry
"layouts.xml" and the screen files of each aspect folder (bundle/aspect/...),
and the pictures they show in every resolution folder
(bundle/resolution/...).

Run from anywhere: python3 tools/make_screens.py. Uses only the standard
library and the writers of tools/make_bundle.py; the pictures are PNGs
written with zlib, so running it again gives the same bytes.
"""
import math

from make_bundle import png, write

# The flat colours of the screen backgrounds (tests look for them).
BACKGROUNDS = {
    "bkg_main": (46, 98, 74),
    "bkg_options": (112, 64, 40),
    "bkg_credits": (58, 52, 110),
}
# The text colour of the titles.
TITLE_COLOR = "FFF4E6B0"

# Aspect folder -> (design width, design height, landscape).
ASPECTS = {
    "1024x768": (1024, 768, True),
    "320x568": (320, 568, False),
}
# Resolution folder -> (pixel scale, design width, design height).
RESOLUTIONS = {
    "1024x768": (1, 1024, 768),
    "2048x1536": (2, 1024, 768),
    "640x1136": (2, 320, 568),
}

SCREENS = [
    # name, file, class
    ("MainMenu", "main_menu.xml", "LayoutMainMenu"),
    ("Options", "options.xml", "LayoutOptions"),
    ("Credits", "credits.xml", "LayoutCredits"),
]


def background(width, height, colour):
    """A flat colour with a lighter band along the bottom eighth."""
    band = height * 7 // 8
    lighter = tuple(min(255, c + 30) for c in colour)
    def pixel(x, y):
        return lighter if y >= band else colour
    return png(width, height, pixel)


def logo(width, height):
    """A rounded golden plate with a dark ring, on transparency."""
    cx, cy = (width - 1) / 2.0, (height - 1) / 2.0
    rx, ry = width / 2.0, height / 2.0
    def pixel(x, y):
        d = math.hypot((x - cx) / rx, (y - cy) / ry)
        if d > 1.0:
            return (0, 0, 0, 0)
        if d > 0.88:
            return (60, 40, 20, 255)
        shade = 1.0 - 0.35 * d
        return (int(250 * shade), int(200 * shade), int(80 * shade), 255)
    return png(width, height, pixel, alpha=True)


def button(width, height):
    """A plain rounded button face."""
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        if edge < 2:
            return (30, 30, 30, 255)
        return (220, 210, 190, 255)
    return png(width, height, pixel, alpha=True)


def layouts_file(landscape):
    aspect = "landscape" if landscape else "portrait"
    rows = "".join('\t<Layout name="%s" xml="%s" class="%s"/>\n' % s for s in SCREENS)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Layouts aspect="%s">\n%s</Layouts>\n' % (aspect, rows))


def title(key, width, y):
    return ('\t<Text name="title" x="0" y="%d" width="%d" height="48" font="big" align="C" '
            'color="%s" text="%s"/>\n' % (y, width, TITLE_COLOR, key))


MENU_BUTTONS = [("options", "Options", "OPTIONS_TITLE"), ("credits", "Credits", "CREDITS_TITLE")]
MENU_BUTTON = (256, 56)


def main_menu(width, height):
    logo_w, logo_h = (256, 128) if width > height else (192, 96)
    logo_x, logo_y = (width - logo_w) // 2, height // 6
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="MainMenu" preload="Options">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n'
            '\t<Image name="logo" image="/menus/logo.png" x="%d" y="%d" width="%d" height="%d">\n'
            % (logo_x, logo_y, logo_w, logo_h) +
            LOGO_ANIMATION +
            '\t</Image>\n' +
            sparkle(logo_x + logo_w - SPARKLE_SIZE + 8, logo_y - 8) +
            title("GAME_TITLE", width, height // 6 + logo_h + 24) +
            menu_buttons(width, height // 6 + logo_h + 112) +
            menu_star(width, height) +
            '</Layout>\n')


# The main menu's logo breathes and rocks for ever; the pause between two
# rounds is short, so the logo is never still for long. Scripts pause and stop
# it by the handler "logo_anim" or the event "e_logo_anim".
LOGO_ANIMATION = (
    '\t\t<AnimController name="logo_anim" handler="logo_anim" events="e_logo_anim">\n'
    '\t\t\t<ActionRepeat>\n'
    '\t\t\t\t<ActionChain>\n'
    '\t\t\t\t\t<EfxScaleXY duration="0.6" from_x="1" from_y="1" to_x="1.06" to_y="1.06" modifier="sindiminish"/>\n'
    '\t\t\t\t\t<EfxRotate duration="0.3" from="0" to="2"/>\n'
    '\t\t\t\t\t<EfxRotate duration="0.3" from="2" to="0"/>\n'
    '\t\t\t\t\t<EfxScaleXY duration="0.6" from_x="1.06" from_y="1.06" to_x="1" to_y="1" modifier="sindiminish"/>\n'
    '\t\t\t\t\t<EfxWait duration="0.1"/>\n'
    '\t\t\t\t</ActionChain>\n'
    '\t\t\t</ActionRepeat>\n'
    '\t\t</AnimController>\n')

SPARKLE_SIZE = 48
SPARKLE_FRAMES = 3
BLINK_SIZE = 48
BLINK_FRAMES = 3


def sparkle(x, y):
    """A looping three-frame sparkle over the logo's corner."""
    frames = "".join('\t\t<Frame image="/menus/sparkle_%d.png"/>\n' % i for i in range(SPARKLE_FRAMES))
    return ('\t<Animation name="sparkle" x="%d" y="%d" width="%d" height="%d" fps="8">\n%s\t</Animation>\n'
            % (x, y, SPARKLE_SIZE, SPARKLE_SIZE, frames))


def blink(x, y):
    """A light that blinks once after random pauses of 2 to 4 seconds."""
    frames = "".join('\t\t<Frame image="/menus/blink_%d.png"/>\n' % i for i in range(BLINK_FRAMES))
    return ('\t<PeriodicAnimation name="blink" x="%d" y="%d" width="%d" height="%d" period="3,1">\n%s'
            '\t</PeriodicAnimation>\n' % (x, y, BLINK_SIZE, BLINK_SIZE, frames))


def star(size, frame):
    """A four-pointed star on transparency that grows and brightens by frame."""
    c = (size - 1) / 2.0
    reach = size * (0.25 + 0.12 * frame)
    def pixel(x, y):
        dx, dy = abs(x - c), abs(y - c)
        arm = min(dx, dy)
        if arm > size / 16.0 + (reach - max(dx, dy)) * 0.15 or max(dx, dy) > reach:
            return (0, 0, 0, 0)
        light = 200 + 18 * frame
        return (255, light, 160 + 30 * frame, 255)
    return png(size, size, pixel, alpha=True)


def lamp(size, frame):
    """A round lamp: dark, half lit, lit."""
    c = (size - 1) / 2.0
    glow = (90 + 80 * frame, 80 + 70 * frame, 40 + 20 * frame)
    def pixel(x, y):
        d = math.hypot(x - c, y - c) / (size / 2.0)
        if d > 1.0:
            return (0, 0, 0, 0)
        if d > 0.85:
            return (40, 30, 20, 255)
        return glow + (255,)
    return png(size, size, pixel, alpha=True)


def menu_buttons(width, top):
    """The main menu's way to the other screens: one captioned button each."""
    text = ""
    for index, (name, screen, key) in enumerate(MENU_BUTTONS):
        text += ('\t<Button name="%s" image="/menus/button_menu.png" x="%d" y="%d" width="%d" height="%d">\n'
                 '\t\t<Properties>\n'
                 '\t\t\t<Property key="sfx_btn_hover">hover</Property>\n'
                 '\t\t</Properties>\n'
                 '\t\t<Click cmd="layout" param="%s"/>\n'
                 '\t\t<Text name="%s_text" width="%d" height="%d" font="big" align="C" color="FF302010" text="%s"/>\n'
                 '\t</Button>\n'
                 % (name, (width - MENU_BUTTON[0]) // 2, top + index * (MENU_BUTTON[1] + 16),
                    MENU_BUTTON[0], MENU_BUTTON[1], screen, name, MENU_BUTTON[0], MENU_BUTTON[1], key))
    return text


# ---- the main menu's star and its keyframe player

def star_place(width, height):
    """The star's layout frame (x, y, size): beside the logo, clear of the
    corner (40, 40) and of the title band, on its whole path in from the left."""
    if width > height:
        return (700, 150, 64)
    return (260, 100, 48)


def menu_star_picture(size):
    """A five-pointed golden star with a darker rim, on transparency."""
    c = (size - 1) / 2.0
    outer, inner = size / 2.0 - 1, size / 5.0
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = math.pi * k / 5
        points.append((c + radius * math.sin(angle), c - radius * math.cos(angle)))

    def inside(x, y):
        # Even-odd rule over the ten corners.
        hit = False
        for i in range(10):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def pixel(x, y):
        if not inside(x + 0.5, y + 0.5):
            return (0, 0, 0, 0)
        rim = not all(inside(x + 0.5 + dx, y + 0.5 + dy) for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)))
        return (200, 140, 30, 255) if rim else (255, 214, 60, 255)
    return png(size, size, pixel, alpha=True)


def menu_star(width, height):
    """The star and "menu_anim": "intro" slides the star in from the left and
    fades it in over 0.8 s, then restarts the logo's animation at 1 s; "idle"
    rocks it once."""
    x, y, size = star_place(width, height)
    return ('\t<Image name="star" image="/menus/star.png" x="%d" y="%d" width="%d" height="%d"/>\n'
            '\t<AnimPlayer name="menu_anim" auto="intro" event="e_menu_anim">\n'
            '\t\t<Anim name="intro">\n'
            '\t\t\t<Target name="star">\n'
            '\t\t\t\t<PositionFrame time="0" pos="%d, %d"/>\n'
            '\t\t\t\t<PositionFrame time="0.8" pos="%d, %d"/>\n'
            '\t\t\t</Target>\n'
            '\t\t\t<Target name="star">\n'
            '\t\t\t\t<ColorFrame time="0" color="00ffffff"/>\n'
            '\t\t\t\t<ColorFrame time="0.8" color="ffffffff"/>\n'
            '\t\t\t</Target>\n'
            '\t\t\t<Target>\n'
            '\t\t\t\t<EventFrame time="1" id="e_logo_anim">{"cmd":"play","force":true}</EventFrame>\n'
            '\t\t\t</Target>\n'
            '\t\t</Anim>\n'
            '\t\t<Anim name="idle">\n'
            '\t\t\t<Target name="star">\n'
            '\t\t\t\t<RotateFrame time="0" angle="0"/>\n'
            '\t\t\t\t<RotateFrame time="0.5" angle="10"/>\n'
            '\t\t\t\t<RotateFrame time="1.5" angle="-10"/>\n'
            '\t\t\t\t<RotateFrame time="2" angle="0"/>\n'
            '\t\t\t</Target>\n'
            '\t\t</Anim>\n'
            '\t</AnimPlayer>\n'
            % (x, y, size, size, -size - 16, y, x, y))


# ---- the credits screen's spinner (an exported frame animation)

SPINNER_FRAMES = 8
SPINNER_FPS = 12
BLADE = (96, 16)
HUB = 24


def blade(width, height):
    """A rounded bar, light at its outer end."""
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        if edge < 1:
            return (40, 30, 80, 255)
        t = x / max(1, width - 1)
        return (int(120 + 120 * t), int(180 + 60 * t), 255, 255)
    return png(width, height, pixel, alpha=True)


def hub(size):
    """A round cap."""
    c = (size - 1) / 2.0
    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if d > size / 2.0:
            return (0, 0, 0, 0)
        return (250, 240, 220, 255) if d < size / 2.0 - 2 else (40, 30, 80, 255)
    return png(size, size, pixel, alpha=True)


def matrix(degrees, tx, ty):
    r = math.radians(degrees)
    values = (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), tx, ty)
    return ",".join(("%.4f" % v).rstrip("0").rstrip(".") if abs(v) > 1e-9 else "0" for v in values)


def spinner_file():
    """Eight frames at 12 a second: a rotor node turning by 22.5 degrees a
    frame, holding two blades that share one texture and a cap."""
    frames = ""
    for index in range(SPINNER_FRAMES):
        frames += ('\t\t<Frame id="f%d">\n'
                   '\t\t\t<Node name="rotor" matrix="%s">\n'
                   '\t\t\t\t<Node name="blade_a" texture="anim/blade.png" matrix="%s"/>\n'
                   '\t\t\t\t<Node name="blade_b" texture="anim/blade.png" matrix="%s" color="ffd0d0ff"/>\n'
                   '\t\t\t\t<Node name="cap" texture="anim/hub.png" matrix="%s"/>\n'
                   '\t\t\t</Node>\n'
                   '\t\t</Frame>\n'
                   % (index, matrix(index * 22.5, 0, 0), matrix(0, 0, -BLADE[1] // 2),
                      matrix(180, 0, BLADE[1] // 2), matrix(0, -HUB // 2, -HUB // 2)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Animation>\n\t<FPS>%d</FPS>\n\t<Frames>\n%s\t</Frames>\n'
            '</Animation>\n' % (SPINNER_FPS, frames))


def credits_spinner(width, height):
    return ('\t<SWFAnim name="spinner" ani="anim/spinner.xml" x="%d" y="%d">\n'
            '\t\t<Event id="e_swf_half" percent="0.5"/>\n'
            '\t</SWFAnim>\n' % (width // 2, height // 2))


def plain_screen(name, picture, key, width, height, back, extra=""):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="%s">\n'
            '\t<BkgImage name="background" image="/menus/%s.png" z="0"/>\n' % (name, picture) +
            title(key, width, height // 8) + extra)
    if back:
        text += ('\t<Button name="back" image="/menus/button_back.png" x="16" y="%d" width="96" height="48">\n'
                 '\t\t<Click cmd="layout" param="back"/>\n'
                 '\t</Button>\n' % (height - 64))
    return text + '</Layout>\n'


def main():
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        write(base + "layouts.xml", layouts_file(landscape))
        write(base + "main_menu.xml", main_menu(width, height))
        write(base + "options.xml", plain_screen("Options", "bkg_options", "OPTIONS_TITLE", width, height, True))
        write(base + "credits.xml", plain_screen("Credits", "bkg_credits", "CREDITS_TITLE", width, height, True,
                                                 blink(width - BLINK_SIZE - 32, height - BLINK_SIZE - 32) +
                                                 credits_spinner(width, height)))
        write(base + "anim/spinner.xml", spinner_file())
    for folder, (scale, width, height) in RESOLUTIONS.items():
        base = "resolution/%s/menus/" % folder
        # Backgrounds at half the design size: the screens stretch them to cover.
        for name, colour in BACKGROUNDS.items():
            write(base + name + ".png", background(width * scale // 2, height * scale // 2, colour))
        logo_w, logo_h = (256, 128) if width > height else (192, 96)
        write(base + "logo.png", logo(logo_w * scale, logo_h * scale))
        write(base + "button_back.png", button(96 * scale, 48 * scale))
        write(base + "button_menu.png", button(MENU_BUTTON[0] * scale, MENU_BUTTON[1] * scale))
        for frame in range(SPARKLE_FRAMES):
            write(base + "sparkle_%d.png" % frame, star(SPARKLE_SIZE * scale, frame))
        for frame in range(BLINK_FRAMES):
            write(base + "blink_%d.png" % frame, lamp(BLINK_SIZE * scale, frame))
        write(base + "star.png", menu_star_picture(star_place(width, height)[2] * scale))
        anim = "resolution/%s/anim/" % folder
        write(anim + "blade.png", blade(BLADE[0] * scale, BLADE[1] * scale))
        write(anim + "hub.png", hub(HUB * scale))


if __name__ == "__main__":
    main()
