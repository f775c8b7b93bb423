#!/usr/bin/env python3
"""The games showcase of the sample bundle, written by tools/make_screens.py:

main menu: a showcase button "universe_box" (a `ZembleUniverseWidget` whose
"universe" is a `PromoButtonSelector` of two buttons, "chance" 3 and 1, both
leading to the "Universe" screen; shown and hidden by the events
"universe_show" and "universe_hide") and a showcase entry "universe_entry"
(a `ZembleUniverseController` holding the button "universe_open").
bundle/aspect/*/universe.xml: the "Universe" screen, a panel per game
("uni_game1", "uni_game2": banner "baner_img" in the button "baner", link
buttons "but0"..."but2" with their pictures, platform icons "pl0"...).
bundle/aspect/*/universe_game.xml: the "UniverseGame" screen
(`UniverseGameLayout`: "logo_up", "logo_bottom", the main button, the icon
and texts, screenshots and platform buttons; two columns on the tablet).
bundle/aspect/*/universe/universe.json: the two games, one picture (the
second game's lower logo) at a web address.
bundle/resolution/*/universe/*.png: flat pictures (banners violet
(120, 60, 170) and green (60, 150, 80)); those of the "Universe" screen carry
their captions (DejaVu Sans Bold through python3-pil).
bundle/localization/EN|RU/showcase.xml: the texts.
Reproducible: the same bytes on every run.
"""

import json
import os

from make_bundle import localization_file, png, write

SCREENS = [("Universe", "universe.xml", "Layout"), ("UniverseGame", "universe_game.xml", "UniverseGameLayout")]

ORIN_VIOLET = (120, 60, 170)
PELL_GREEN = (60, 150, 80)

# Picture -> (colour, tablet points, phone points).
PICTURES = {
    "banner_orin": (ORIN_VIOLET, (480, 160), (304, 100)),
    "banner_pell": (PELL_GREEN, (480, 160), (304, 100)),
    "link_site": ((230, 200, 90), (140, 48), (96, 40)),
    "link_store": ((90, 170, 230), (140, 48), (96, 40)),
    "main_store": ((90, 170, 230), (240, 56), (160, 44)),
    "pl_ios": ((200, 200, 210), (48, 48), (40, 40)),
    "pl_android": ((150, 210, 90), (48, 48), (40, 40)),
    "pl_web": ((240, 140, 60), (48, 48), (40, 40)),
    "logo_orin": ((170, 110, 220), (320, 120), (200, 80)),
    "logo_orin_bottom": ((90, 40, 130), (160, 60), (80, 40)),
    "logo_pell": ((110, 200, 130), (320, 120), (200, 80)),
    "icon_orin": ((250, 220, 120), (64, 64), (48, 48)),
    "icon_pell": ((120, 230, 200), (64, 64), (48, 48)),
    "shot_orin_1": ((70, 60, 120), (200, 150), (96, 72)),
    "shot_orin_2": ((100, 80, 150), (200, 150), (96, 72)),
    "shot_pell_1": ((50, 110, 70), (200, 150), (96, 72)),
}
# The pictures of the "Universe" screen carry their captions drawn in, as a
# showcase's own banners and buttons do: the game's name, where a link leads,
# the platform. The game page's pictures stay plain (its texts name the game).
CAPTIONS = {
    "banner_orin": "Zemble Orin",
    "banner_pell": "Zemble Pell",
    "link_site": "Website",
    "link_store": "Store",
    "main_store": "Store",
    "pl_ios": "iOS",
    "pl_android": "Android",
    "pl_web": "Web",
}
CAPTION_INK = (250, 246, 235)
CAPTION_DARK_INK = (40, 30, 20)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
RESOLUTIONS = {"1024x768": (1, True), "2048x1536": (2, True), "640x1136": (2, False)}
WEB_PICTURE = "https://files.zembleorin.example/universe/pell_bottom.png"

TEXTS = {
    "SHOWCASE_BUTTON": ("More games", "\u0415\u0449\u0451 \u0438\u0433\u0440\u044b"),
    "UNIVERSE_TITLE": ("Our games", "\u041d\u0430\u0448\u0438 \u0438\u0433\u0440\u044b"),
    "UNI_ORIN_DESC1": ("Zemble Orin", "\u0417\u0435\u043c\u0431\u043b \u041e\u0440\u0438\u043d"),
    "UNI_ORIN_DESC2": ("Mix the elements of a small world.",
                       "\u0421\u043c\u0435\u0448\u0438\u0432\u0430\u0439\u0442\u0435 \u044d\u043b\u0435\u043c\u0435\u043d\u0442\u044b "
                       "\u043c\u0430\u043b\u0435\u043d\u044c\u043a\u043e\u0433\u043e \u043c\u0438\u0440\u0430."),
    "UNI_ORIN_DESC3": ("Hundreds of reactions.", "\u0421\u043e\u0442\u043d\u0438 \u0440\u0435\u0430\u043a\u0446\u0438\u0439."),
    "UNI_ORIN_DESC4": ("Quests and puzzles.", "\u041a\u0432\u0435\u0441\u0442\u044b \u0438 \u0433\u043e\u043b\u043e\u0432\u043e\u043b\u043e\u043c\u043a\u0438."),
    "UNI_PELL_DESC1": ("Zemble Pell", "\u0417\u0435\u043c\u0431\u043b \u041f\u0435\u043b\u043b"),
    "UNI_PELL_DESC2": ("Grow a garden of sparks.",
                       "\u0412\u044b\u0440\u0430\u0441\u0442\u0438\u0442\u0435 \u0441\u0430\u0434 \u0438\u0441\u043a\u0440."),
    "UNI_PELL_DESC3": ("Calm and colourful.", "\u0421\u043f\u043e\u043a\u043e\u0439\u043d\u043e \u0438 \u044f\u0440\u043a\u043e."),
    "UNI_PELL_DESC4": ("For every age.", "\u0414\u043b\u044f \u043b\u044e\u0431\u043e\u0433\u043e \u0432\u043e\u0437\u0440\u0430\u0441\u0442\u0430."),
}


def picture(name):
    return "/universe/%s.png" % name


def button(kind, ident, image, click, image2=None):
    return {"type": kind, "id": ident, "img_uri": picture(image), "img_uri2": picture(image2 or image),
            "click_uri": click}


def games():
    orin = {
        "id": "zembleorin", "banner_uri": picture("banner_orin"),
        "buttons": [button(0, "orin_site", "link_site", "https://zembleorin.example/orin"),
                    button(2, "orin_store", "link_store", "ZembleOrin.iPad.Free", "main_store"),
                    button(1, "orin_ios", "pl_ios", "https://apps.store.example/app/orin-ios"),
                    button(1, "orin_android", "pl_android", "https://apps.store.example/app/orin-android"),
                    button(1, "orin_web", "pl_web", "https://zembleorin.example/orin/play")],
        "scr": [picture("shot_orin_1"), picture("shot_orin_2")],
        "game_img": picture("logo_orin"), "game_img2": picture("logo_orin_bottom"), "icon": picture("icon_orin"),
        "desc1": "UNI_ORIN_DESC1", "desc2": "UNI_ORIN_DESC2", "desc3": "UNI_ORIN_DESC3", "desc4": "UNI_ORIN_DESC4",
    }
    pell = {
        "id": "zemblepell", "banner_uri": picture("banner_pell"),
        "buttons": [button(0, "pell_site", "link_site", "https://zembleorin.example/pell"),
                    button(2, "pell_store", "link_store", "https://apps.store.example/app/pell", "main_store"),
                    button(1, "pell_ios", "pl_ios", "https://apps.store.example/app/pell-ios")],
        "scr": [picture("shot_pell_1")],
        "game_img": picture("logo_pell"), "game_img2": WEB_PICTURE, "icon": picture("icon_pell"),
        "desc1": "UNI_PELL_DESC1", "desc2": "UNI_PELL_DESC2", "desc3": "UNI_PELL_DESC3", "desc4": "UNI_PELL_DESC4",
    }
    return [("uni_game1", orin), ("uni_game2", pell)]


def universe_json():
    """Line 1 the ids, then an order line per game, then a game line per game."""
    listed = games()
    lines = [json.dumps({"ids": [key for key, _ in listed]}, sort_keys=True)]
    for _, game in listed:
        lines.append(json.dumps({"order": 1, "banners": [b["id"] for b in game["buttons"]]}, sort_keys=True))
    for _, game in listed:
        lines.append(json.dumps(game, sort_keys=True))
    return "\n".join(lines) + "\n"


def face_button(name, w, h, key, click, indent):
    return ('%s<Button name="%s" image="/menus/button_menu.png" width="%d" height="%d">\n' % (indent, name, w, h) +
            '%s\t%s\n' % (indent, click) +
            '%s\t<Text name="%s_text" width="%d" height="%d" font="small" align="C" color="FF302010" text="%s"/>\n'
            % (indent, name, w, h, key) +
            '%s</Button>\n' % indent)


def showcase_button(width, height):
    """The main menu's showcase button and entry: right of the logo, above
    the fortune button on the tablet; in the gap between the title and the
    menu buttons on the phone (the entry left, the button right)."""
    landscape = width > height
    w, h = (160, 48) if landscape else (96, 36)
    bx, by = (width - 200, 200) if landscape else (width - 104, 258)
    ex, ey = (width - 200, 136) if landscape else (8, 258)
    chance = '<Properties><Property key="chance">%d</Property></Properties>'
    click = '<Click cmd="layout" param="Universe"/>'
    return ('\t<ZembleUniverseWidget name="universe_box" x="%d" y="%d" width="%d" height="%d" z="140" visible="0">\n'
            % (bx, by, w, h) +
            '\t\t<PromoButtonSelector name="universe" width="%d" height="%d">\n' % (w, h) +
            face_button("showcase_orin", w, h, "SHOWCASE_BUTTON", click + chance % 3, "\t\t\t") +
            face_button("showcase_pell", w, h, "SHOWCASE_BUTTON", click + chance % 1, "\t\t\t") +
            '\t\t</PromoButtonSelector>\n'
            '\t\t<AnimController name="universe_on" autoPlay="0" events="universe_show">\n'
            '\t\t\t<EfxVisible path=".." visible="1"/>\n'
            '\t\t</AnimController>\n'
            '\t\t<AnimController name="universe_off" autoPlay="0" events="universe_hide">\n'
            '\t\t\t<EfxVisible path=".." visible="0"/>\n'
            '\t\t</AnimController>\n'
            '\t</ZembleUniverseWidget>\n'
            '\t<ZembleUniverseController name="universe_entry" x="%d" y="%d" width="%d" height="%d" z="140">\n'
            % (ex, ey, w, h) +
            face_button("universe_open", w, h, "UNIVERSE_TITLE", click, "\t\t") +
            '\t</ZembleUniverseController>\n')


def back_button(height):
    return ('\t<Button name="back" image="/menus/button_back.png" x="16" y="%d" width="96" height="48">\n'
            '\t\t<Click cmd="layout" param="back"/>\n'
            '\t\t<Text name="back_text" width="96" height="48" font="medium" align="C" color="FF302010" '
            'text="BACK_TITLE"/>\n'
            '\t</Button>\n' % (height - 64))


def screen_start(name, width, height, extra=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="%s"%s>\n'
            '\t<BkgImage name="background" image="/menus/bkg_credits.png" z="0"/>\n' % (name, extra) +
            '\t<Text name="title" x="0" y="%d" width="%d" height="48" font="big" align="C" color="FFF4E6B0" '
            'text="UNIVERSE_TITLE"/>\n' % (height // 16, width))


def game_panel(key, x, y, landscape):
    """A game's banner (a button leading to its page), its link buttons and platform icons."""
    bw, bh = PICTURES["banner_orin"][1 if landscape else 2]
    lw, lh = PICTURES["link_site"][1 if landscape else 2]
    side = PICTURES["pl_ios"][1 if landscape else 2][0]
    if landscape:
        links = [(bw + 20, k * (lh + 8)) for k in range(3)]
        platforms = (0, bh + 12)
    else:
        links = [(k * (lw + 8), bh + 8) for k in range(3)]
        platforms = (0, bh + lh + 16)
    text = ('\t<UniverseGameWidget name="%s" x="%d" y="%d" width="%d" height="%d">\n'
            % (key, x, y, bw + (lw + 20 if landscape else 0), platforms[1] + side) +
            '\t\t<Button name="baner" x="0" y="0" width="%d" height="%d">\n' % (bw, bh) +
            '\t\t\t<Click cmd="add_message" param="game_id"><Param value="%s"/></Click>\n' % key +
            '\t\t\t<Click cmd="layout" param="UniverseGame"/>\n'
            '\t\t\t<Image name="baner_img" width="%d" height="%d"/>\n' % (bw, bh) +
            '\t\t</Button>\n')
    for k, (lx, ly) in enumerate(links):
        text += ('\t\t<Button name="but%d" x="%d" y="%d" width="%d" height="%d">\n' % (k, lx, ly, lw, lh) +
                 '\t\t\t<Image name="but%d_img" width="%d" height="%d"/>\n' % (k, lw, lh) +
                 '\t\t</Button>\n')
    text += '\t\t<Widget name="platforms" x="%d" y="%d" width="%d" height="%d">\n' % (platforms + (bw, side))
    for k in range(3):
        text += '\t\t\t<Image name="pl%d" x="%d" y="0" width="%d" height="%d"/>\n' % (k, k * (side + 8), side, side)
    return text + '\t\t</Widget>\n\t</UniverseGameWidget>\n'


def universe_screen(width, height):
    landscape = width > height
    if landscape:
        places = [(112, 140), (112, 400)]
    else:
        places = [(8, 90), (8, 300)]
    return (screen_start("Universe", width, height) +
            "".join(game_panel("uni_game%d" % (k + 1), x, y, landscape) for k, (x, y) in enumerate(places)) +
            back_button(height) + '</Layout>\n')


def texts_box(name, x, y, w, h, visible, landscape):
    icon = PICTURES["icon_orin"][1 if landscape else 2][0]
    line = 36 if landscape else 30
    text = '\t<Widget name="%s" x="%d" y="%d" width="%d" height="%d"%s>\n' % (
        name, x, y, w, h, "" if visible else ' visible="0"')
    text += '\t\t<Image name="icon" width="%d" height="%d"/>\n' % (icon, icon)
    for k in range(4):
        text += ('\t\t<Text name="desc%d" x="%d" y="%d" width="%d" height="%d" font="%s" align="W" '
                 'color="FFF4E6B0"/>\n' % (k + 1, icon + 12, k * line, w - icon - 12, line,
                                           "medium" if k == 0 else "small"))
    return text + '\t</Widget>\n'


def screenshots_box(name, x, y, count, visible, landscape):
    sw, sh = PICTURES["shot_orin_1"][1 if landscape else 2]
    text = '\t<Widget name="%s" x="%d" y="%d" width="%d" height="%d"%s>\n' % (
        name, x, y, count * (sw + 8), sh, "" if visible else ' visible="0"')
    for k in range(count):
        text += '\t\t<Image name="screenshot%d" x="%d" y="0" width="%d" height="%d"/>\n' % (k + 1, k * (sw + 8), sw, sh)
    return text + '\t</Widget>\n'


def platform_button(number, x, y, side):
    return ('\t\t\t<Button name="bpl%d" x="%d" y="%d" width="%d" height="%d">\n' % (number, x, y, side, side) +
            '\t\t\t\t<Image name="pl%d" width="%d" height="%d"/>\n' % (number, side, side) +
            '\t\t\t</Button>\n')


def platforms_one_column(x, y, side, count):
    text = '\t<Widget name="platforms_1col" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, count * (side + 8), side)
    text += '\t\t<Widget name="left_platforms" width="%d" height="%d">\n' % (count * (side + 8), side)
    for k in range(count):
        text += platform_button(k + 1, k * (side + 8), 0, side)
    return text + '\t\t</Widget>\n\t</Widget>\n'


def platforms_two_columns(x, y, side, rows):
    step = side + 8
    text = '\t<Widget name="platforms_2col" x="%d" y="%d" width="%d" height="%d" visible="0">\n' % (
        x, y, 2 * step, rows * step)
    for column, name in enumerate(("left_platforms", "right_platforms")):
        text += '\t\t<Widget name="%s" x="%d" width="%d" height="%d">\n' % (name, column * step, side, rows * step)
        for row in range(rows):
            text += platform_button(2 * row + column + 1, 0, row * step, side)
        text += '\t\t</Widget>\n'
    return text + '\t</Widget>\n'


def universe_game_screen(width, height):
    """The game page; the tablet also has the two-column variant for games of
    more than five buttons."""
    landscape = width > height
    lw, lh = PICTURES["logo_orin"][1 if landscape else 2]
    bw, bh = PICTURES["logo_orin_bottom"][1 if landscape else 2]
    mw, mh = PICTURES["main_store"][1 if landscape else 2]
    side = PICTURES["pl_ios"][1 if landscape else 2][0]
    if landscape:
        logo_y, main_y, desc_y, shots_y, plat_y = 24, 160, 236, 400, 580
        desc_w = width - 128
    else:
        logo_y, main_y, desc_y, shots_y, plat_y = 16, 104, 156, 290, 380
        desc_w = width - 16
    margin = 64 if landscape else 8
    text = screen_start("UniverseGame", width, height).replace(
        '\t<Text name="title" x="0" y="%d"' % (height // 16), '\t<Text name="title" x="0" y="%d" visible="0"' % (height // 16))
    text += '\t<Image name="logo_up" x="%d" y="%d" width="%d" height="%d"/>\n' % ((width - lw) // 2, logo_y, lw, lh)
    text += ('\t<Widget name="mainbut" x="%d" y="%d" width="%d" height="%d">\n' % ((width - mw) // 2, main_y, mw, mh) +
             '\t\t<Button name="but_main_1" width="%d" height="%d">\n' % (mw, mh) +
             '\t\t\t<Image name="but_img_main_1" width="%d" height="%d"/>\n' % (mw, mh) +
             '\t\t</Button>\n\t</Widget>\n')
    text += texts_box("desc_1col", margin, desc_y, desc_w, 150, True, landscape)
    text += screenshots_box("screenshots_1col", margin, shots_y, 3, True, landscape)
    text += platforms_one_column(margin, plat_y, side, 5)
    if landscape:
        half = (width - 2 * margin) // 2
        text += texts_box("desc_2col", margin, desc_y, half, 150, False, landscape)
        text += screenshots_box("screenshots_2col", margin, shots_y, 2, False, landscape)
        text += platforms_two_columns(margin + half + 32, desc_y, side, 4)
    text += '\t<Image name="logo_bottom" x="%d" y="%d" width="%d" height="%d"/>\n' % (
        width - bw - 16, height - bh - 12, bw, bh)
    return text + back_button(height) + '</Layout>\n'


def captioned(width, height, colour, caption):
    """A flat picture with its caption centred on it, in light letters on a
    dark colour and dark ones on a light colour, as large as fits."""
    try:
        from PIL import Image, ImageDraw, ImageFont
    except ImportError:
        raise SystemExit("make_showcase: python3-pil is needed for the captions: apt-get install python3-pil")
    size = max(6, height * 2 // 5)
    while True:
        font = ImageFont.truetype(FONT, size)
        mask = Image.new("L", (width, height), 0)
        draw = ImageDraw.Draw(mask)
        left, top, right, bottom = draw.textbbox((0, 0), caption, font=font)
        if right - left <= width * 0.86 or size <= 6:
            break
        size -= 1
    draw.text((round((width - (right - left)) / 2 - left), round((height - (bottom - top)) / 2 - top)), caption,
              fill=255, font=font)
    ink = CAPTION_DARK_INK if sum(colour) > 500 else CAPTION_INK
    cover = mask.tobytes()

    def pixel(x, y):
        a = cover[y * width + x]
        return tuple((ink[k] * a + colour[k] * (255 - a)) // 255 for k in range(3))
    return png(width, height, pixel)


def write_showcase(aspects):
    for folder, (width, height, _landscape) in aspects.items():
        base = "aspect/%s/" % folder
        write(base + "universe.xml", universe_screen(width, height))
        write(base + "universe_game.xml", universe_game_screen(width, height))
        write(base + "universe/universe.json", universe_json())
    for folder, (scale, landscape) in sorted(RESOLUTIONS.items()):
        for name, (colour, tablet, phone) in sorted(PICTURES.items()):
            w, h = tablet if landscape else phone
            caption = CAPTIONS.get(name)
            write(os.path.join("resolution", folder, "universe", name + ".png"),
                  captioned(w * scale, h * scale, colour, caption) if caption else
                  png(w * scale, h * scale, lambda x, y, c=colour: c))
    for language in ("EN", "RU"):
        write("localization/%s/showcase.xml" % language, localization_file(TEXTS, language, sort=True))
