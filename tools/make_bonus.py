#!/usr/bin/env python3
"""Writes the sample bundle's bonus boxes and their pictures: the reward box
"message_box/message_box_shop_bonus.xml" and the daily bonus box
"message_box/message_box_daily_bonus.xml" of both aspect folders (the
portrait one marked with the property "isPortrait"), the plain connect
invitations "message_box/message_box_connect_facebook.xml" and
"message_box/message_box_connect_googleplus.xml", the pictures the boxes show
("bonus/present_open.png", "bonus/present_closed.png", "bonus/arrow.png",
"bonus/unlimited.png") and one icon per good ("shop/icon_NAME.png", the
"icon" that tools/make_shop.py gives every good) in the three resolution
folders, and the boxes' texts "localization/EN/bonus.xml" and
"localization/RU/bonus.xml".

Run from anywhere: python3 tools/make_bonus.py. Standard library only, through
the PNG writer of tools/make_bundle.py; running it again gives the same bytes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import png, write  # noqa: E402
from make_shop import GOODS  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}

TEXT = "FFF4E6B0"
DARK = "FF3A2A14"

# The colour of each good's icon.
ICON_COLOURS = {
    "mana": (70, 130, 240),
    "hint1": (80, 190, 250),
    "hint2": (150, 110, 240),
    "hint3": (250, 170, 50),
    "dotted": (90, 200, 120),
    "gray": (150, 150, 160),
    "disable_repetitions": (230, 90, 90),
    "light1": (250, 230, 120),
    "light2": (255, 210, 60),
    "light3": (255, 160, 40),
    "noads_com": (200, 80, 200),
}

# key: (EN, RU)
TEXTS = {
    "DAILY_BONUS": ("Daily bonus", "Ежедневный бонус"),
    "DAILY_BONUS_COME_TOMORROW": ("Come back tomorrow for the next gift!", "Возвращайтесь завтра за новым подарком!"),
    "DAILY_BONUS_DESC_REQ_REACTION": ("Make one reaction a day to keep your gifts coming.",
                                      "Делайте одну реакцию в день, чтобы получать подарки."),
    "DAILY_BONUS_DESC_REQ_NEW_ELEMENT": ("Discover one element a day to keep your gifts coming.",
                                         "Открывайте один элемент в день, чтобы получать подарки."),
    "DAY_N": ("Day %s", "День %s"),
    "DAILY_BONUS_OPEN": ("Open", "Открыть"),
    "DAILY_BONUS_GET": ("Get it", "Забрать"),
    "DAILY_BONUS_THANKS": ("Thank you", "Спасибо"),
    "TIMER_HOURS_MINUTES": ("%d{{color=%08x}}:{{/color}}%02d", "%d{{color=%08x}}:{{/color}}%02d"),
    "SHOP_DOTTED_DESC_2": ("Pair frames for %s h", "Рамки пар на %s ч"),
    "SHOP_GRAY_DESC_2": ("Final frames for %s h", "Рамки финала на %s ч"),
    "SHOP_BONUS_TITLE": ("Your reward", "Ваша награда"),
    "SHOP_BONUS_UNLIMITED": ("Mana without limits!", "Мана без ограничений!"),
    "SHOP_BONUS_MESSAGEBOX_FACEBOOK": ("Thank you for your like!", "Спасибо за лайк!"),
    "SHOP_BONUS_MESSAGEBOX_TWITTER": ("Thank you for following us!", "Спасибо, что подписались!"),
    "MESSAGEBOX_FB_CONNECT_REWARD": ("Thank you for connecting Facebook!", "Спасибо за подключение Facebook!"),
    "MESSAGEBOX_GP_CONNECT_REWARD": ("Thank you for connecting Google+!", "Спасибо за подключение Google+!"),
    "CONNECT_FACEBOOK_TEXT": ("Connect Facebook and share your discoveries.",
                              "Подключите Facebook и делитесь открытиями."),
    "CONNECT_GOOGLEPLUS_TEXT": ("Connect Google+ and share your discoveries.",
                                "Подключите Google+ и делитесь открытиями."),
    "CONNECT_BUTTON": ("Connect", "Подключить"),
}

# Sizes in design units of each aspect folder.
ASPECTS = {
    "1024x768": {
        "portrait": False,
        "daily": (112, 84, 800, 600),
        "slot": (130, 190), "slot_x": [40, 188, 336, 484, 632], "slot_y": 150,
        "present": 64, "row": 24, "icon": 20, "font": "medium", "small": "small",
        "title": (0, 24, 800, 40), "desc": (60, 372, 680, 56), "tomorrow": (60, 540, 680, 40),
        "content": (200, 352, 400, 170), "pos": 36, "portrait_pos": 48,
        "open": (140, 520, 160, 56), "get": (500, 520, 160, 56), "left": (140, 520, 160, 56),
        "thanks": (752, 8, 40, 40),
        "shop": (272, 144, 480, 480), "shop_content": (80, 80, 320, 240), "shop_pos": 56,
        "shop_message": (40, 330, 400, 60), "shop_middle": (160, 404, 160, 56), "shop_close": (432, 8, 40, 40),
        "connect": (272, 224, 480, 320),
    },
    "320x568": {
        "portrait": True,
        "daily": (10, 64, 300, 440),
        "slot": (52, 110), "slot_x": [8, 66, 124, 182, 240], "slot_y": 80,
        "present": 40, "row": 14, "icon": 14, "font": "verysmall", "small": "veryverysmall",
        "title": (0, 16, 300, 30), "desc": (10, 216, 280, 50), "tomorrow": (10, 330, 280, 30),
        "content": (20, 200, 260, 130), "pos": 32, "portrait_pos": 48,
        "open": (20, 376, 120, 44), "get": (160, 376, 120, 44), "left": (20, 376, 120, 44),
        "thanks": (256, 4, 40, 40),
        "shop": (10, 114, 300, 340), "shop_content": (30, 56, 240, 170), "shop_pos": 44,
        "shop_message": (20, 234, 260, 40), "shop_middle": (82, 282, 136, 48), "shop_close": (256, 4, 40, 40),
        "connect": (10, 154, 300, 260),
    },
}


def frame(rect):
    x, y, w, h = rect
    return 'x="%d" y="%d" width="%d" height="%d"' % (x, y, w, h)


def button(name, rect, caption, font, image="/message_box/button.png"):
    out = '\t<Button name="%s" image="%s" %s>\n' % (name, image, frame(rect))
    if caption:
        out += '\t\t<Text name="%s_text" width="%d" height="%d" font="%s" align="C" color="%s" text="%s"/>\n' % (
            name, rect[2], rect[3], font, DARK, caption)
    return out + "\t</Button>\n"


def pos_image(name, x, y, size, text_width, font, indent):
    tab = "\t" * indent
    return (
        '%s<Image name="%s" x="%d" y="%d" width="%d" height="%d">\n' % (tab, name, x, y, size, size) +
        '%s\t<Text name="pos_desc" x="%d" y="0" width="%d" height="%d" font="%s" align="W" color="%s"/>\n' % (
            tab, size + 8, text_width, size // 2, font, TEXT) +
        '%s\t<Text name="pos_amount" x="%d" y="%d" width="%d" height="%d" font="%s" align="W" color="%s"/>\n' % (
            tab, size + 8, size // 2, text_width, size // 2, font, TEXT) +
        "%s</Image>\n" % tab)


def day_slot(day, a):
    width, height = a["slot"]
    present = a["present"]
    row, icon = a["row"], a["icon"]
    px = (width - present) // 2
    out = '\t<Widget name="day_%d" x="%d" y="%d" width="%d" height="%d">\n' % (
        day, a["slot_x"][day - 1], a["slot_y"], width, height)
    if width >= 64:
        # The panel's corners take 32 units: narrow slots go without it.
        out += '\t\t<ImageScale9 name="slot_panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (width, height)
    out += '\t\t<Text name="day_text" x="0" y="4" width="%d" height="%d" font="%s" align="C" color="%s" text="DAY_N"/>\n' % (
        width, row, a["font"], TEXT)
    top = row + 8
    for name, picture in (("img_open", "present_open"), ("img_close", "present_closed")):
        out += '\t\t<Image name="%s" image="/bonus/%s.png" x="%d" y="%d" width="%d" height="%d"/>\n' % (
            name, picture, px, top, present, present)
    packs_y = top + present + 4
    out += '\t\t<BonusPackWidget name="bonus_pack" x="0" y="%d" width="%d" height="%d">\n' % (
        packs_y, width, height - packs_y)
    out += '\t\t\t<Widget name="daily" width="%d" height="%d">\n' % (width, height - packs_y)
    for k in (1, 2, 3):
        out += '\t\t\t\t<CommodityWidget name="c%d" x="0" y="%d" width="%d" height="%d" visible="0">\n' % (
            k, (k - 1) * row, width, row)
        out += '\t\t\t\t\t<Image name="img" x="%d" y="%d" width="%d" height="%d"/>\n' % (
            width // 2 - icon - 2, (row - icon) // 2, icon, icon)
        out += '\t\t\t\t\t<Text name="amount" x="%d" y="0" width="%d" height="%d" font="%s" align="W" color="%s"/>\n' % (
            width // 2 + 2, width // 2 - 2, row, a["small"], TEXT)
        out += "\t\t\t\t</CommodityWidget>\n"
    out += "\t\t\t</Widget>\n\t\t</BonusPackWidget>\n"
    out += ('\t\t<AnimController name="expand" autoPlay="0">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxScaleXY duration="0.25" from_x="1" from_y="1" to_x="1.08" to_y="1.08" modifier="sindiminish"/>\n'
            '\t\t\t\t<EfxScaleXY duration="0.25" from_x="1.08" from_y="1.08" to_x="1" to_y="1"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n')
    out += ('\t\t<AnimController name="hide" autoPlay="0">\n'
            '\t\t\t<EfxAlpha duration="0.3" from="1" to="0"/>\n'
            '\t\t</AnimController>\n')
    out += ('\t\t<AnimController name="open" autoPlay="0">\n'
            '\t\t\t<EfxWait duration="0.2"/>\n'
            '\t\t</AnimController>\n')
    return out + "\t</Widget>\n"


def daily_box(folder):
    a = ASPECTS[folder]
    x, y, w, h = a["daily"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="daily_bonus_box" %s animate="EfxPopup">\n' % frame(a["daily"])
    out += "\t<Properties>\n\t\t<Property key=\"sfx_dlg_appear\">sfx_dlg_appear</Property>\n"
    if a["portrait"]:
        out += '\t\t<Property key="isPortrait">1</Property>\n'
    out += "\t</Properties>\n"
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += '\t<Text name="daily_bonus" %s font="big" align="C" color="%s" text="DAILY_BONUS"/>\n' % (
        frame(a["title"]), TEXT)
    for day in range(1, 6):
        out += day_slot(day, a)
    out += '\t<Image name="arrow" image="/bonus/arrow.png" x="0" y="0" width="%d" height="%d"/>\n' % (
        a["present"] // 2, a["present"] // 2)
    out += '\t<Text name="daily_bonus_desc" %s font="%s" align="C" color="%s"/>\n' % (
        frame(a["desc"]), a["font"], TEXT)
    out += '\t<Text name="daily_bonus_come_tomorrow" %s font="%s" align="C" color="%s" text="DAILY_BONUS_COME_TOMORROW" visible="0"/>\n' % (
        frame(a["tomorrow"]), a["font"], TEXT)
    cx, cy, cw, ch = a["content"]
    out += '\t<Widget name="bonus_content" %s>\n' % frame(a["content"])
    text_width = cw - a["pos"] - 8
    for i in (1, 2, 3):
        out += pos_image("pos_%d" % i, 0, 0, a["pos"], text_width, a["small"], 2)
    if a["portrait"]:
        size = a["portrait_pos"]
        out += pos_image("pos_1_for_portrait_scr", 0, (ch - size) // 2, size, cw - size - 8, a["small"], 2).replace(
            '<Image name="pos_1_for_portrait_scr"', '<Image name="pos_1_for_portrait_scr" visible="0"', 1)
    out += "\t</Widget>\n"
    out += button("open_bonus", a["open"], "DAILY_BONUS_OPEN", a["font"])
    out += button("get_reward", a["get"], "DAILY_BONUS_GET", a["font"])
    out += button("left", a["left"], "DAILY_BONUS_THANKS", a["font"])
    out += button("thank_you", a["thanks"], "", a["font"], image="/message_box/close.png")
    out += ('\t<AnimController name="ps_animation" autoPlay="0">\n'
            '\t\t<EfxWait duration="0.5"/>\n'
            '\t</AnimController>\n')
    sw, sh = a["slot"]
    out += '\t<Particles name="ps" file="/particles/sparks.ps" x="%d" y="%d"/>\n' % (sw // 2, sh // 2)
    return out + "</Dialog>\n"


def shop_box(folder):
    a = ASPECTS[folder]
    x, y, w, h = a["shop"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="shop_bonus_box" %s animate="EfxPopup">\n' % frame(a["shop"])
    out += "\t<Properties>\n\t\t<Property key=\"sfx_dlg_appear\">sfx_dlg_appear</Property>\n\t</Properties>\n"
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += '\t<Text name="title" x="0" y="%d" width="%d" height="40" font="big" align="C" color="%s" text="SHOP_BONUS_TITLE"/>\n' % (
        16 if a["portrait"] else 24, w, TEXT)
    cx, cy, cw, ch = a["shop_content"]
    out += '\t<Widget name="bonus_content" %s>\n' % frame(a["shop_content"])
    size = a["shop_pos"]
    for i in (1, 2, 3):
        out += pos_image("pos_%d" % i, 0, 0, size, cw - size - 8, a["font"], 2)
    unlim = 96 if not a["portrait"] else 72
    out += '\t\t<Image name="pos_unlim" image="/bonus/unlimited.png" x="%d" y="%d" width="%d" height="%d" visible="0"/>\n' % (
        (cw - unlim) // 2, (ch - unlim) // 2, unlim, unlim)
    out += "\t</Widget>\n"
    out += '\t<Text name="message" %s font="%s" align="C" color="%s"/>\n' % (frame(a["shop_message"]), a["font"], TEXT)
    out += button("middle", a["shop_middle"], "", a["font"])
    out += button("close", a["shop_close"], "", a["font"], image="/message_box/close.png")
    return out + "</Dialog>\n"


def connect_box(folder, network):
    a = ASPECTS[folder]
    x, y, w, h = a["connect"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="connect_%s_box" %s animate="EfxPopup">\n' % (network, frame(a["connect"]))
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += '\t<Text name="connect_text" x="24" y="48" width="%d" height="%d" font="medium" align="C" color="%s" text="CONNECT_%s_TEXT"/>\n' % (
        w - 48, h // 2, TEXT, network.upper())
    bw, bh = (160, 56) if not a["portrait"] else (136, 48)
    out += button("connect_%s" % network, ((w - bw) // 2, h - bh - 24, bw, bh), "CONNECT_BUTTON", "medium")
    out += button("close", (w - 44, 4, 40, 40), "", "medium", image="/message_box/close.png")
    return out + "</Dialog>\n"


def disc_picture(size, pixel_inside):
    """A smooth disc on transparency; pixel_inside(u, v) gives RGB at (u, v) in -1..1."""
    centre = size / 2.0
    radius = size * 0.46

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        d = math.hypot(px - centre, py - centre)
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        return pixel_inside((px - centre) / radius, (py - centre) / radius) + (int(round(255 * alpha)),)

    return png(size, size, pixel, alpha=True)


def good_icon(name, scale):
    colour = ICON_COLOURS[name]

    def inside(u, v):
        r = math.hypot(u, v)
        if r > 0.86:
            return (255, 255, 255)
        shade = 1.0 - 0.35 * max(0.0, (u + v) / 2.0)
        if r < 0.3:
            return (255, 255, 255)
        return tuple(int(c * shade) for c in colour)

    return disc_picture(48 * scale, inside)


def present(scale, opened):
    size = 64 * scale
    body = (60, 170, 90) if opened else (210, 60, 60)
    ribbon = (250, 215, 80)

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if opened:
            # The lid stands up behind the box.
            if 0.18 <= u <= 0.82 and 0.04 <= v <= 0.22 and abs(u - 0.5) < 0.32 - (0.22 - v) * 0.5:
                return ribbon + (255,) if abs(u - 0.5) < 0.06 else (90, 200, 120, 255)
            if 0.16 <= u <= 0.84 and 0.36 <= v <= 0.94:
                return ribbon + (255,) if abs(u - 0.5) < 0.06 else body + (255,)
            if 0.35 < u < 0.65 and 0.24 < v < 0.36 and ((u - 0.5) ** 2 + (v - 0.3) ** 2) < 0.012:
                return (255, 250, 200, 255)
            return (0, 0, 0, 0)
        if 0.12 <= u <= 0.88 and 0.28 <= v <= 0.40:
            return ribbon + (255,) if abs(u - 0.5) < 0.06 else (230, 80, 80, 255)
        if 0.16 <= u <= 0.84 and 0.40 < v <= 0.94:
            return ribbon + (255,) if abs(u - 0.5) < 0.06 else body + (255,)
        if 0.3 <= u <= 0.7 and 0.14 <= v < 0.28 and abs(abs(u - 0.5) - 0.1) < 0.06:
            return ribbon + (255,)
        return (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


def arrow(scale):
    size = 32 * scale

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        half = 0.45 * (1.0 - v)
        if 0.1 <= v <= 0.92 and abs(u - 0.5) <= half:
            edge = min(half - abs(u - 0.5), v - 0.1) * size
            return (255, 225, 90, 255) if edge > 1.5 * scale else (120, 70, 20, 255)
        return (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


def unlimited(scale):
    def inside(u, v):
        # An infinity sign: two rings side by side.
        for cx in (-0.38, 0.38):
            d = math.hypot(u - cx, v * 1.3)
            if 0.2 < d < 0.36:
                return (255, 255, 255)
        return (70, 130, 240)

    return disc_picture(96 * scale, inside)


def texts(language):
    ru = language == "RU"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Localization>"]
    for key, (en, ru_text) in TEXTS.items():
        lines.append('\t<String name="%s">%s</String>' % (key, ru_text if ru else en))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


def main():
    for folder in ASPECTS:
        write("aspect/%s/message_box/message_box_daily_bonus.xml" % folder, daily_box(folder))
        write("aspect/%s/message_box/message_box_shop_bonus.xml" % folder, shop_box(folder))
        for network in ("facebook", "googleplus"):
            write("aspect/%s/message_box/message_box_connect_%s.xml" % (folder, network), connect_box(folder, network))
    for folder, scale in FOLDERS.items():
        write("resolution/%s/bonus/present_open.png" % folder, present(scale, True))
        write("resolution/%s/bonus/present_closed.png" % folder, present(scale, False))
        write("resolution/%s/bonus/arrow.png" % folder, arrow(scale))
        write("resolution/%s/bonus/unlimited.png" % folder, unlimited(scale))
        for name, _stem, _price in GOODS:
            write("resolution/%s/shop/icon_%s.png" % (folder, name), good_icon(name, scale))
    for language in ("EN", "RU"):
        write("localization/%s/bonus.xml" % language, texts(language))


if __name__ == "__main__":
    main()
