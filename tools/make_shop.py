#!/usr/bin/env python3
"""Writes the sample bundle's goods: "shop/commodities.xml" (every good of the
shop but the timed repetition switch, with text and price keys, its icon
"shop/icon_NAME.png" (drawn by tools/make_bonus.py), the daily bonus packs of
days 1 to 5 and a pack per store product's "what"), "shop/event_commodities.xml"
(one more pack), the pictures of a recharged hint "hint/hint_N_recharged.png" in
every resolution folder (64 x 64 design units), the goods' and the bank's texts
"localization/EN/shop.xml" and "localization/RU/shop.xml" (with the shop
screen's and the hint items' texts), the local test
store's catalogue "store/test_store.xml" and the price points
"price_localization/EN", "RU" and "DE" ("prices.xml"), the bank action box's
product pictures "data/inapp.xml", the key and luck icons and those of the
artifacts screen's three hint goods.

Run from anywhere: python3 tools/make_shop.py. Standard library only; running
it again gives the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import MANA_PICTURE, good_picture, png, write  # noqa: E402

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
    ("key", "KEY", "price_shop_key"),
    ("luck", "LUCK", "price_shop_luck"),
]

# The artifacts screen's three hint goods: name, text key stem, price key,
# icon colour, English and Russian title and description. They never
# recharge; the artifacts screen sells them.
ART_HINT_GOODS = [
    ("ha_fifty_fifty", "HA_FIFTY_FIFTY", "price_fifty_fifty", (230, 120, 60),
     "Fifty-fifty", "Removes about half of the elements that do not belong to the artifact.",
     "Пятьдесят на пятьдесят", "Убирает около половины элементов, не входящих в артефакт."),
    ("ha_show_group", "HA_SHOW_GROUP", "price_show_group", (90, 160, 230),
     "Groups", "Shows the group of each of the artifact's elements.",
     "Группы", "Показывает группу каждого элемента артефакта."),
    ("ha_show_ele", "HA_SHOW_ELE", "price_show_ele", (200, 90, 200),
     "One element", "Puts one missing element of the artifact into an empty slot.",
     "Один элемент", "Кладёт один недостающий элемент артефакта в пустую ячейку."),
]

# The shop's offer quantity of a good, where it has one.
AMOUNTS = {"hint1": 3, "hint2": 2, "hint3": 1, "key": 1}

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

# The packs the store products deliver (their "what"): name, [(good, amount)].
# "mana_unlimited" gives no good of its own: its delivery sets the flag.
PRODUCT_PACKS = [
    ("mana200", [("mana", 200)]),
    ("mana450", [("mana", 450)]),
    ("mana1000", [("mana", 1000)]),
    ("mana3000", [("mana", 3000)]),
    ("mana10000", [("mana", 10000)]),
    ("mana30000", [("mana", 30000)]),
    ("mana_unlimited", []),
    ("starterKit", [("mana", 500), ("hint1", 3)]),
    # A card's old price is reckoned from the pack named like its store
    # product id; the starter kit's id differs from its "what".
    ("inappStarterKit", [("mana", 500), ("hint1", 3)]),
    ("starterKitBonus", [("hint2", 2)]),
    ("noads", [("noads_com", 1)]),
    ("bonus_mana1000_plus", [("mana", 1200)]),
    ("bonus_mana3000_plus", [("mana", 3600)]),
    ("inapp_pentagram", [("light3", 1)]),
    ("inapp_hint3", [("hint3", 3)]),
    ("inappHint3", [("hint3", 3)]),
]

# The test store's products: key, title, consumable, "$" price, RU price, DE price.
NBSP = "\u00a0"
STORE = [
    ("mana200", "200 mana", True, "$1.99", "75 руб.", "1,99 €"),
    ("mana450", "450 mana", True, "$2.99", "149 руб.", "2,99 €"),
    ("mana1000", "1000 mana", True, "$4.99", "229 руб.", "4,99 €"),
    ("mana3000", "3000 mana", True, "$9.99", "379 руб.", "9,99 €"),
    ("mana10000", "10000 mana", True, "$19.99", "749 руб.", "19,99 €"),
    ("mana30000", "30000 mana", True, "$49.99", "1490 руб.", "1" + NBSP + "234,50 €"),
    ("mana_unlimited", "Unlimited mana", False, "$29.99", "1490 руб.", "29,99 €"),
    ("mana_unlimited_sale", "Unlimited mana (sale)", False, "$14.99", "749 руб.", "14,99 €"),
    ("inappStarterKit", "Starter kit", True, "$1.99", "75 руб.", "1,99 €"),
    ("noads", "No ads", True, "$2.99", "149 руб.", "2,99 €"),
    ("bonus_mana1000", "1200 mana", True, "$4.99", "229 руб.", "4,99 €"),
    ("bonus_mana3000", "3600 mana", True, "$9.99", "379 руб.", "9,99 €"),
    ("inapp_pentagram", "Endless light", False, "$4.99", "229 руб.", "4,99 €"),
    ("inapp_bonuspack", "Surprise pack", True, "$0.99", "29 руб.", "0,99 €"),
    ("inapp_hint3", "Three great hints", True, "$0.99", "29 руб.", "0,99 €"),
    ("inappHint3", "Three great hints", True, "$0.99", "29 руб.", "0,99 €"),
    # The doubled products of the automatic offers.
    ("mana1000_x2", "2000 mana", True, "$4.99", "229 руб.", "4,99 €"),
    ("mana3000_x2", "6000 mana", True, "$9.99", "379 руб.", "9,99 €"),
]

# The test store's product titles in Russian, by key: the window names the
# product in the player's language, as the bank does ("1000" under "Mana").
STORE_TITLES_RU = {
    "mana200": "200 маны", "mana450": "450 маны", "mana1000": "1000 маны", "mana3000": "3000 маны",
    "mana10000": "10000 маны", "mana30000": "30000 маны", "mana_unlimited": "Безлимитная мана",
    "mana_unlimited_sale": "Безлимитная мана (скидка)", "inappStarterKit": "Стартовый набор",
    "noads": "Без рекламы", "bonus_mana1000": "1200 маны", "bonus_mana3000": "3600 маны",
    "inapp_pentagram": "Вечный свет", "inapp_bonuspack": "Набор-сюрприз", "inapp_hint3": "Три большие подсказки",
    "inappHint3": "Три большие подсказки", "mana1000_x2": "2000 маны", "mana3000_x2": "6000 маны",
}


def store_title_key(key):
    return "TEST_STORE_PRODUCT_" + key.upper()


# The price points of each currency folder (as the store writes them, without currency).
PRICE_POINTS = {
    "EN": ["0.99", "1.99", "2.99", "3.99", "4.99", "6.99", "9.99", "14.99", "19.99", "29.99", "49.99",
           "99.99"],
    "RU": ["29", "75", "149", "229", "379", "749", "1490", "2290", "3790", "7490"],
    "DE": ["0.99", "1.99", "2.99", "4.99", "9.99", "14.99", "19.99", "29.99", "49.99", "99.99", "1234.50"],
}

# The bank's texts: key, EN, RU.
BANK_TEXTS = [
    ("TEST_STORE_TITLE", "Test store: no money is charged", "Тестовый магазин: деньги не списываются"),
    ("BUY_INAPP_CONFIRM", "Buy this pack?", "Купить этот набор?"),
    ("SHOP_SCR_BUY", "Buy", "Купить"),
    # The sale badge's whole text, its percent sign included.
    ("SHOP_BONUS_SALE_PERCENTS", "%s%%", "%s%%"),
    ("SHOP_SALE_OFF", "% off", "% скидка"),
    ("SHOP_INAPP_SUCCESS_MESSAGE", "Thank you! Your purchase is here.", "Спасибо! Покупка получена."),
    ("SHOP_INAPP_ERROR", "The purchase did not go through.", "Покупка не удалась."),
    ("SHOP_INAPP_DEFERRED", "The purchase is waiting for approval. It arrives by itself once approved.",
     "Покупка ждёт одобрения. Она придёт сама, как только её одобрят."),
    ("TEST_STORE_DECLINED", "The test store declined the payment.", "Тестовый магазин отклонил платёж."),
    ("SHOP_RESTORE", "Restore", "Восстановить"),
    ("SHOP_BOUGHT", "Bought", "Куплено"),
    ("SHOP_NO_ADS", "No ads", "Без рекламы"),
    ("SHOP_UNLIMITED", "Unlimited", "Безлимит"),
    ("BANK_TITLE", "Bank", "Банк"),
]

# The shop screen's and the hint items' texts: key, EN, RU. Box texts with a
# "%s" get the good's title (the lights' descriptions: how many new elements),
# the hint items' buy text a "%d" with the quantity.
SCREEN_TEXTS = [
    ("SHOP_YOUR_MANA", "Your mana:", "Ваша мана:"),
    ("SHOP_BUY", "Buy", "Купить"),
    ("SHOP_SELL", "Sell", "Продать"),
    ("SHOP_TIMER", "Active", "Действует"),
    ("SHOP_SCR_SELL", "Sell", "Продать"),
    ("SHOP_BUY_MESSAGE", "Buy %s?", "Купить «%s»?"),
    ("SHOP_SELL_MESSAGE", "Sell it back for mana?", "Вернуть за ману?"),
    ("SHOP_ALREADY_BOUGHT", "Already bought.", "Уже куплено."),
    ("SHOP_CONFIRM_PURCHASE_WORST_PENTAGRAM", "This light is weaker than yours. Buy it anyway?",
     "Этот свет слабее вашего. Всё равно купить?"),
    ("SHOP_DISCOUNTS_ANNOUNCE_MSG", "Discounts in the shop today!", "Сегодня в магазине скидки!"),
    ("SHOP_LIGHT_DESC_1", "Enough for %s new elements.", "Хватит на %s новых элементов."),
    ("SHOP_LIGHT_DESC_2", "Enough for %s new elements.", "Хватит на %s новых элементов."),
    ("SHOP_LIGHT_DESC_3", "Enough for %s new elements.", "Хватит на %s новых элементов."),
    ("SHOP_ADD_LIGHT", "Endless light for real money", "Вечный свет за деньги"),
    ("SHOP_ADD_BONUSPACK", "More mana in the bank", "Больше маны в банке"),
    ("MESSAGEBOX_MORE", "More mana", "Ещё маны"),
    ("HINT_ITEM_BUY", "Buy %d hints?", "Купить подсказки: %d?"),
    ("HINT_ITEM_NO_MANA", "Not enough mana. Go to the bank?", "Не хватает маны. Перейти в банк?"),
]

EVENT_PACKS = [
    ("event_starfall", 0, 0, [("mana", 200), ("hint3", 1)]),
]

# key stem: (EN title, EN description, RU title, RU description)
TEXTS = {
    "MANA": ("Mana", "The currency of discovery.", "Мана", "Валюта открытий."),
    "HINT1": ("Small hint", "Shows an element you can make now and asks what could make it.",
              "Малая подсказка", "Показывает элемент, который можно создать, и спрашивает, из чего он получится."),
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
    "KEY": ("Key", "Opens a locked chest.", "Ключ", "Открывает запертый сундук."),
    "LUCK": ("Luck", "Two lucky hours.", "Удача", "Два удачных часа."),
}

OTHER_TEXTS = {
    "HINT_RECHARGED": ("A free hint is ready.", "Бесплатная подсказка готова."),
}

# The mini shop, the sale notification's boxes and the packages sold for mana:
# key, EN, RU. The bank question gets the missing mana in its "%d".
EXTRA_TEXTS = [
    ("MINISHOP_KEYS", "Buy two keys?", "Купить два ключа?"),
    ("SHOP_BUY_KEYS", "Buy keys", "Купить ключи"),
    ("ACTION_BUY_NOW", "Buy now", "Купить"),
    ("x", "Later", "Позже"),
    ("ACTION_BANK_TITLE", "A bonus with your mana!", "Бонус к вашей мане!"),
    ("ACTION_SHOP_TITLE", "A discount today!", "Скидка сегодня!"),
    ("UNLOCK_PUZZLE_BY_MANA", "Unlock it for mana?", "Открыть за ману?"),
    ("PINCODE_TITLE", "Ask a grown-up to unlock this.", "Попросите взрослого открыть это."),
    ("QUEST_1_UNLOCK_MSG", "Treasure Island is locked.", "Остров сокровищ закрыт."),
    ("QUEST_1_PROMO_MSG", "Sail to Treasure Island now!", "Отправляйтесь на Остров сокровищ!"),
    ("QUEST_1_BUY_MSG", "Open the quest for mana?", "Открыть квест за ману?"),
    ("QUEST_1_BANK_MSG", "You need %d more mana. Visit the bank?", "Не хватает маны: %d. Перейти в банк?"),
    ("QUEST_1_ADVERT", "A new adventure waits: Treasure Island!", "Новое приключение: Остров сокровищ!"),
    ("QUEST_1_BUTTON", "Quest", "Квест"),
    ("QUEST_1_ADVERT_YES", "Take a look", "Посмотреть"),
    ("QUEST_1_ADVERT_LATER", "Later", "Позже"),
    ("SHOP_TITLE_UNDO", "Undo", "Отмена хода"),
    ("SHOP_DESC_UNDO", "Takes back the last reaction of a puzzle.", "Отменяет последнюю реакцию в головоломке."),
]

# The bank action box's product pictures ("data/inapp.xml"): product key, picture.
INAPP_PICTURES = [
    ("inapp1", MANA_PICTURE), ("inapp2", MANA_PICTURE), ("inapp3", MANA_PICTURE),
    ("inapp4", MANA_PICTURE), ("inapp5", MANA_PICTURE), ("inapp6", MANA_PICTURE),
    ("inappStarterKit", "shop/icon_hint1.png"),
]

# The colours of the key and luck icons (the other goods' icons are drawn by
# tools/make_bonus.py).
EXTRA_ICON_COLOURS = {"key": (230, 190, 60), "luck": (80, 200, 90)}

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
            # Drawn by tools/make_bonus.py (mana's by tools/make_dialog_pictures.py).
            'icon="%s"' % good_picture(name),
        ]
        if price:
            attributes.append('price="%s"' % price)
        if name in AMOUNTS:
            attributes.append('amount="%d"' % AMOUNTS[name])
        lines.append("\t<Commodity %s/>" % " ".join(attributes))
    for name, stem, price, _colour, *_texts in ART_HINT_GOODS:
        lines.append('\t<Commodity name="%s" title="SHOP_TITLE_%s" short_desc="SHOP_DESC_%s" long_desc="SHOP_DESC_%s" '
                     'icon="shop/icon_%s.png" price="%s"/>' % (name, stem, stem, stem, name, price))
    # The puzzles' undos (their amount lives in the configuration).
    lines.append('\t<Commodity name="undo1" title="SHOP_TITLE_UNDO" short_desc="SHOP_DESC_UNDO" '
                 'long_desc="SHOP_DESC_UNDO" icon="shop/icon_hint1.png" price="price_shop_undo"/>')
    for pack in PACKS:
        lines.extend(pack_xml(*pack))
    for name, items in PRODUCT_PACKS:
        lines.extend(pack_xml(name, 0, 0, items))
    lines.append("</Commodities>")
    return "\n".join(lines) + "\n"


def test_store():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<TestStore>"]
    for key, title, consumable, dollars, roubles, euros in STORE:
        lines.append('\t<Product key="%s" title="%s" title_key="%s" consumable="%d">'
                     % (key, title, store_title_key(key), 1 if consumable else 0))
        lines.append("\t\t<Price>%s</Price>" % dollars)
        lines.append('\t\t<Price region="RU">%s</Price>' % roubles)
        lines.append('\t\t<Price region="DE">%s</Price>' % euros)
        lines.append("\t</Product>")
    lines.append("</TestStore>")
    return "\n".join(lines) + "\n"


def prices(points):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Prices>"]
    lines.extend("\t<Price>%s</Price>" % point for point in points)
    lines.append("</Prices>")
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
    for _name, stem, _price, _colour, en_title, en_desc, ru_title, ru_desc in ART_HINT_GOODS:
        lines.append('\t<String name="SHOP_TITLE_%s">%s</String>' % (stem, ru_title if ru else en_title))
        lines.append('\t<String name="SHOP_DESC_%s">%s</String>' % (stem, ru_desc if ru else en_desc))
    for key, (en, ru_text) in OTHER_TEXTS.items():
        lines.append('\t<String name="%s">%s</String>' % (key, ru_text if ru else en))
    for key, en, ru_text in BANK_TEXTS + SCREEN_TEXTS + EXTRA_TEXTS:
        lines.append('\t<String name="%s">%s</String>' % (key, ru_text if ru else en))
    for key, title, *_ in STORE:
        lines.append('\t<String name="%s">%s</String>' % (store_title_key(key), STORE_TITLES_RU[key] if ru else title))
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


def art_hint_icon(colour, scale):
    """A disc in the good's colour around a white diamond: an artifact's facet."""
    size = 48 * scale

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = (u * u + v * v) ** 0.5
        if r > 0.92:
            return (0, 0, 0, 0)
        if r > 0.84 or abs(u) + abs(v) < 0.45:
            return (255, 255, 255, 255)
        return colour + (255,)

    return png(size, size, pixel, alpha=True)


def inapp_pictures():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<InApp>"]
    for key, picture in INAPP_PICTURES:
        lines.append("\t<%s><icon>%s</icon></%s>" % (key, picture, key))
    lines.append("</InApp>")
    return "\n".join(lines) + "\n"


def extra_icon(name, scale):
    """A disc in the good's colour: a key's ring and bit, or a four-leaf clover."""
    size = 48 * scale
    colour = EXTRA_ICON_COLOURS[name]

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = (u * u + v * v) ** 0.5
        if r > 0.92:
            return (0, 0, 0, 0)
        if r > 0.84:
            return (255, 255, 255, 255)
        if name == "key":
            ring = abs(((u + 0.3) ** 2 + v * v) ** 0.5 - 0.25) < 0.08
            shaft = -0.05 < u < 0.55 and abs(v) < 0.06
            bit = 0.35 < u < 0.55 and 0.0 < v < 0.25
            return (255, 255, 255, 255) if ring or shaft or bit else colour + (255,)
        leaf = any(((u - cx) ** 2 + (v - cy) ** 2) ** 0.5 < 0.22
                   for cx, cy in ((0.22, 0), (-0.22, 0), (0, 0.22), (0, -0.22)))
        return (255, 255, 255, 255) if leaf else colour + (255,)

    return png(size, size, pixel, alpha=True)


# The sale notification's two boxes and the quest advertisement, per aspect
# folder: (screen width, screen height, box width, box height).
BOX_ASPECTS = {"1024x768": (1024, 768, 480, 360), "320x568": (320, 568, 300, 340)}
BOX_TEXT = "FFF4E6B0"


def box_frame(name, aspect, inner, captions=None):
    """A box of the message box's parts around `inner`. The box fills in its
    buttons' "NAME_text" captions; a button of `captions` (button -> text key)
    carries its own caption ("NAME_caption") instead, for a box whose caller
    leaves the captions blank."""
    width, height, bw, bh = BOX_ASPECTS[aspect]
    bx = bw // 2
    captions = captions or {}

    def caption(button):
        if button in captions:
            return ' name="%s_caption"' % button, ' text="%s"' % captions[button]
        return ' name="%s_text"' % button, ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="%s" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
            % (name, (width - bw) // 2, (height - bh) // 2, bw, bh, bw, bh) + inner +
            '\t<Widget name="message_field" x="24" y="%d" width="%d" height="8">\n'
            '\t\t<Text name="message" x="0" y="0" width="%d" font="small" align="C" color="%s"/>\n'
            '\t</Widget>\n' % (bh - 88, bw - 48, bw - 48, BOX_TEXT) +
            ''.join('\t<Button name="%s" image="/message_box/button.png" x="%d" y="%d" width="%d" height="56">\n'
                    '\t\t<Text%s width="%d" height="56" font="medium" align="C" color="FF3A2A14"%s/>\n'
                    '\t</Button>\n' % ((button, x, bh - 72, bx - 32, caption(button)[0], bx - 32) + caption(button)[1:])
                    for button, x in (("left", 16), ("middle", bw // 4 + 8), ("right", bx + 16))) +
            '</Dialog>\n')


def action_bank_box(aspect):
    bw = BOX_ASPECTS[aspect][2]
    slot = 56
    inner = ('\t<Text name="title" x="0" y="16" width="%d" height="36" font="medium" align="C" color="%s" '
             'text="ACTION_BANK_TITLE"/>\n' % (bw, BOX_TEXT) +
             '\t<Widget name="bag" x="24" y="64" width="72" height="72"/>\n'
             '\t<Text name="mana" x="104" y="64" width="%d" height="36" font="big" align="W" color="%s"/>\n'
             % (bw - 128, BOX_TEXT))
    for index in range(2):
        inner += ('\t<Widget name="slot_%d" x="%d" y="144" width="%d" height="%d">\n'
                  '\t\t<Text name="qty" x="0" y="%d" width="%d" height="20" font="small" align="C" color="%s"/>\n'
                  '\t</Widget>\n' % (index, 104 + index * (slot + 16), slot, slot, slot - 18, slot, BOX_TEXT))
    inner += ('\t<Text name="old_price" x="104" y="104" width="96" height="28" font="medium" align="W" '
              'color="FFB0A080"/>\n'
              '\t<Image name="line" image="/shop/cross_out.png" x="104" y="117" width="72" height="2"/>\n'
              '\t<Text name="new_price_shadow" x="%d" y="105" width="96" height="28" font="medium" align="W" '
              'color="FF000000"/>\n'
              '\t<Text name="new_price" x="%d" y="104" width="96" height="28" font="medium" align="W" color="%s"/>\n'
              % (bw - 119, bw - 120, BOX_TEXT))
    return box_frame("action_bank_box", aspect, inner)


def action_shop_box(aspect):
    bw = BOX_ASPECTS[aspect][2]
    inner = ('\t<Text name="title" x="0" y="16" width="%d" height="36" font="medium" align="C" color="%s" '
             'text="ACTION_SHOP_TITLE"/>\n' % (bw, BOX_TEXT) +
             '\t<Widget name="icon" x="24" y="64" width="72" height="72">\n'
             '\t\t<Text name="qty" x="0" y="52" width="72" height="20" font="small" align="C" color="%s"/>\n'
             '\t</Widget>\n' % BOX_TEXT +
             '\t<Text name="price" x="104" y="64" width="96" height="32" font="medium" align="W" color="FFB0A080"/>\n'
             '\t<Image name="line" image="/shop/cross_out.png" x="104" y="79" width="64" height="2"/>\n'
             '\t<Text name="discount_shadow" x="105" y="105" width="96" height="36" font="big" align="W" '
             'color="FF000000"/>\n'
             '\t<Text name="discount" x="104" y="104" width="96" height="36" font="big" align="W" color="%s"/>\n'
             '\t<Text name="discount_percent_shadow" x="%d" y="73" width="88" height="36" font="big" align="E" '
             'color="FF000000"/>\n'
             '\t<Text name="discount_percent" x="%d" y="72" width="88" height="36" font="big" align="E" '
             'color="FFFF6040"/>\n' % (BOX_TEXT, bw - 111, bw - 112))
    return box_frame("action_shop_box", aspect, inner)


def quests_advert_box(aspect):
    bw = BOX_ASPECTS[aspect][2]
    inner = ('\t<Image name="picture" image="/shop/icon_key.png" x="%d" y="24" width="72" height="72"/>\n'
             '\t<Text name="advert" x="16" y="104" width="%d" height="96" font="medium" align="C" color="%s" '
             'text="QUEST_1_ADVERT"/>\n' % ((bw - 72) // 2, bw - 32, BOX_TEXT))
    # The advertisement's caller gives its buttons blank captions: the box
    # carries its own.
    return box_frame("quests_advert_box", aspect, inner,
                     {"left": "QUEST_1_ADVERT_YES", "right": "QUEST_1_ADVERT_LATER"})


def main():
    write("shop/commodities.xml", commodities())
    write("shop/event_commodities.xml", event_commodities())
    write("store/test_store.xml", test_store())
    write("data/inapp.xml", inapp_pictures())
    for aspect in BOX_ASPECTS:
        write("aspect/%s/message_box/message_box_action_bank.xml" % aspect, action_bank_box(aspect))
        write("aspect/%s/message_box/message_box_action_shop.xml" % aspect, action_shop_box(aspect))
        write("aspect/%s/message_box/message_box_quests_advert.xml" % aspect, quests_advert_box(aspect))
    for currency, points in PRICE_POINTS.items():
        write("price_localization/%s/prices.xml" % currency, prices(points))
    for language in ("EN", "RU"):
        write("localization/%s/shop.xml" % language, texts(language))
    for folder, scale in FOLDERS.items():
        for level in (1, 2, 3):
            write("resolution/%s/hint/hint_%d_recharged.png" % (folder, level), hint_picture(level, scale))
        for name in EXTRA_ICON_COLOURS:
            write("resolution/%s/shop/icon_%s.png" % (folder, name), extra_icon(name, scale))
        for name, _stem, _price, colour, *_texts in ART_HINT_GOODS:
            write("resolution/%s/shop/icon_%s.png" % (folder, name), art_hint_icon(colour, scale))


if __name__ == "__main__":
    main()
