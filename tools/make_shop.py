#!/usr/bin/env python3
"""Writes the sample bundle's goods: "shop/commodities.xml" (every good of the
shop but the timed repetition switch, with text and price keys, its icon
"shop/icon_NAME.png" (drawn by tools/make_bonus.py), and the daily
bonus packs of days 1 to 5), "shop/event_commodities.xml" (one more pack), the
pictures of a recharged hint "hint/hint_N_recharged.png" in every resolution
folder (64 x 64 design units), and the goods' texts "localization/EN/shop.xml"
and "localization/RU/shop.xml".

Run from anywhere: python3 tools/make_shop.py. Standard library only; running
it again gives the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import png, write  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}

# name, text key stem, price key (a configuration key with a default) or None.
GOODS = [
    ("mana", "MANA", None),
    ("hint1", "HINT1", "price_shop_hint1"),
    ("hint2", "HINT2", "price_shop_hint2"),
    ("hint3", "HINT3", "price_shop_hint3"),
    ("dotted", "DOTTED", "price_shop_dotted"),
    ("gray", "GRAY", "price_shop_gray"),
    ("disable_repetitions", "NO_REPEAT", "price_shop_no_repeat"),
    ("light1", "LIGHT1", "price_shop_light1"),
    ("light2", "LIGHT2", "price_shop_light2"),
    ("light3", "LIGHT3", "price_shop_light3"),
    ("noads_com", "NOADS", None),
]

# The shop's offer quantity of a good, where it has one.
AMOUNTS = {"hint1": 3, "hint2": 2, "hint3": 1}

# name, day, chance, [(good, amount)]
PACKS = [
    ("day1_mana", 1, 2, [("mana", 50)]),
    ("day2_mana", 2, 1, [("mana", 75)]),
    ("day2_hints", 2, 1, [("hint1", 2)]),
    ("day3_mana", 3, 1, [("mana", 100), ("hint1", 1)]),
    ("day4_hints", 4, 1, [("hint2", 1), ("hint1", 2)]),
    ("day5_mana", 5, 3, [("mana", 150)]),
    ("day5_mana_hints", 5, 1, [("mana", 100), ("hint2", 1)]),
    ("day5_hints", 5, 2, [("hint1", 3), ("hint3", 1)]),
]

EVENT_PACKS = [
    ("event_starfall", 0, 0, [("mana", 200), ("hint3", 1)]),
]

# key stem: (EN title, EN description, RU title, RU description)
TEXTS = {
    "MANA": ("Mana", "The currency of discovery.", "Мана", "Валюта открытий."),
    "HINT1": ("Small hint", "Shows a pair that makes something new.",
              "Малая подсказка", "Показывает пару, из которой получится новое."),
    "HINT2": ("Hint", "Shows one element of a new reaction.",
              "Подсказка", "Показывает один элемент новой реакции."),
    "HINT3": ("Great hint", "Opens a new element at once.",
              "Большая подсказка", "Сразу открывает новый элемент."),
    "DOTTED": ("Pair frames", "Marks the elements that still have a pair, for a while.",
               "Рамки пар", "На время отмечает элементы, у которых ещё есть пара."),
    "GRAY": ("Final frames", "Marks the elements that make nothing more, for a while.",
             "Рамки финала", "На время отмечает элементы, из которых больше ничего не получится."),
    "NO_REPEAT": ("No repeats", "Stops known reactions from being tried again.",
                  "Без повторов", "Не даёт повторять известные реакции."),
    "LIGHT1": ("Light", "Fills the light.", "Свет", "Наполняет свет."),
    "LIGHT2": ("Bright light", "Fills the bright light.", "Яркий свет", "Наполняет яркий свет."),
    "LIGHT3": ("Endless light", "Light that never runs out.", "Вечный свет", "Свет, который не кончается."),
    "NOADS": ("No ads", "Plays without advertising.", "Без рекламы", "Игра без рекламы."),
}

OTHER_TEXTS = {
    "HINT_RECHARGED": ("A free hint is ready.", "Бесплатная подсказка готова."),
}

# The colour of each hint level's picture.
HINT_COLOURS = {1: (80, 190, 250), 2: (150, 110, 240), 3: (250, 170, 50)}


def pack_xml(name, day, chance, items):
    lines = ['\t<BonusPack name="%s" day="%d" chance="%d">' % (name, day, chance)]
    for good, amount in items:
        lines.append('\t\t<Commodity name="%s" amount="%d"/>' % (good, amount))
    lines.append("\t</BonusPack>")
    return lines


def commodities():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Commodities>"]
    for name, stem, price in GOODS:
        attributes = [
            'name="%s"' % name,
            'title="SHOP_TITLE_%s"' % stem,
            'short_desc="SHOP_DESC_%s"' % stem,
            'long_desc="SHOP_DESC_%s"' % stem,
            # Drawn by tools/make_bonus.py.
            'icon="shop/icon_%s.png"' % name,
        ]
        if price:
            attributes.append('price="%s"' % price)
        if name in AMOUNTS:
            attributes.append('amount="%d"' % AMOUNTS[name])
        lines.append("\t<Commodity %s/>" % " ".join(attributes))
    for pack in PACKS:
        lines.extend(pack_xml(*pack))
    lines.append("</Commodities>")
    return "\n".join(lines) + "\n"


def event_commodities():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Commodities>"]
    for pack in EVENT_PACKS:
        lines.extend(pack_xml(*pack))
    lines.append("</Commodities>")
    return "\n".join(lines) + "\n"


def texts(language):
    ru = language == "RU"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Localization>"]
    for stem, (en_title, en_desc, ru_title, ru_desc) in TEXTS.items():
        lines.append('\t<String name="SHOP_TITLE_%s">%s</String>' % (stem, ru_title if ru else en_title))
        lines.append('\t<String name="SHOP_DESC_%s">%s</String>' % (stem, ru_desc if ru else en_desc))
    for key, (en, ru_text) in OTHER_TEXTS.items():
        lines.append('\t<String name="%s">%s</String>' % (key, ru_text if ru else en))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


def hint_picture(level, scale):
    """A coloured disc with `level` white dots and a clockwise arrow tip."""
    size = 64 * scale
    colour = HINT_COLOURS[level]
    centre = size / 2.0
    radius = size * 0.44
    dots = [(centre + (i - (level - 1) / 2.0) * size * 0.2, centre) for i in range(level)]

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        d = ((px - centre) ** 2 + (py - centre) ** 2) ** 0.5
        if d > radius:
            return (0, 0, 0, 0)
        if d > radius - 2.5 * scale:
            return (255, 255, 255, 255)
        for dx, dy in dots:
            if ((px - dx) ** 2 + (py - dy) ** 2) ** 0.5 < size * 0.07:
                return (255, 255, 255, 255)
        return colour + (255,)

    return png(size, size, pixel, alpha=True)


def main():
    write("shop/commodities.xml", commodities())
    write("shop/event_commodities.xml", event_commodities())
    for language in ("EN", "RU"):
        write("localization/%s/shop.xml" % language, texts(language))
    for folder, scale in FOLDERS.items():
        for level in (1, 2, 3):
            write("resolution/%s/hint/hint_%d_recharged.png" % (folder, level), hint_picture(level, scale))


if __name__ == "__main__":
    main()
