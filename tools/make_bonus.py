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

The sales too: the offer presets "data/auto_offers_presets.xml", their packs
"shop/offer_commodities.xml" (the doubled "x2_" packs and the discount packs
named after their offers), the in-app bonus box
"message_box/message_box_inapp_bonus.xml", the X2 box
"message_box/message_box_inapp_bonus2.xml", the supersale box
"message_box/message_box_supersale.xml" and the fortune wheel screen
"fortune.xml" of both aspect folders, with the wheel's pictures
"bonus/wheel.png", "bonus/arrow_wheel.png" and "bonus/star.png", and the
packs its default prize table names "shop/prize_commodities.xml".

The chest and the light: the chest box "message_box/message_box_chest.xml",
its prize box "message_box/message_box_chest_success.xml" and the light box
"message_box/message_box_pentagram.xml" of both aspect folders, with the
pictures "bonus/chest.png", "bonus/chest_open.png", "bonus/light.png",
"shop_money/sign_viewads.png" (the free bonus list's kind icon) and
"shop_money/energy_slot_free.png" (its picture fallback); the presents
"data/present.xml" and the surprise chest good with its packs
"shop/surprise_commodities.xml".

The connect rewards: the packs "facebook_login" and "googleplus_login" that
the bonus checker grants on a first connection, "shop/connect_commodities.xml".

Run from anywhere: python3 tools/make_bonus.py. Standard library only, through
the PNG writer of tools/make_bundle.py; running it again gives the same bytes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import MANA_PICTURE, good_picture, localization_file, png, write  # noqa: E402
from make_shop import GOODS  # noqa: E402

# Pixel scale of each resolution folder.
FOLDERS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}

TEXT = "FFF4E6B0"
DARK = "FF3A2A14"

# The colour of each good's icon (mana's is the lightning, MANA_PICTURE).
ICON_COLOURS = {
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
    "INAPP_BONUS_TITLE": ("Bonus with every purchase!", "Бонус к каждой покупке!"),
    "INAPP_BONUS_GO": ("To the bank", "В банк"),
    "X2_TITLE": ("Double mana!", "Двойная мана!"),
    # The X2 box sells nothing itself: its button leads to the bank's cards
    # and their prices.
    "X2_GO": ("To the bank", "В банк"),
    "MESSAGEBOX_NO_SUPER_OFFER": ("No, thanks", "Нет, спасибо"),
    "MESSAGEBOX_NO2_SUPER_OFFER": ("Miss the offer", "Упустить шанс"),
    "MESSAGEBOX_MINP_NAME_1": ("Super sale!", "Суперраспродажа!"),
    "MESSAGEBOX_MINP_NAME_2": ("Last chance!", "Последний шанс!"),
    "MESSAGEBOX_MINP_INFO_1": ("%s mana for a little more", "%s маны почти за ту же цену"),
    "MESSAGEBOX_MINP_BUY": ("Buy", "Купить"),
    "FORTUNE_TITLE": ("Fortune wheel", "Колесо фортуны"),
    "FORTUNE_BUTTON": ("Fortune", "Фортуна"),
    "FORTUNE_SPIN": ("Spin", "Крутить"),
    "FORTUNE_SPIN_FREE": ("Free spin", "Бесплатно"),
    "FORTUNE_SPINNING": ("Good luck!", "Удачи!"),
    "FORTUNE_COUNTDOWN": ("Free spin in %s", "Бесплатно через %s"),
    "FORTUNE_JACKPOT": ("Jackpot", "Джекпот"),
    "FORTUNE_CHEST": ("Chest", "Сундук"),
    "FORTUNE_AGAIN": ("Again", "Ещё раз"),
    "FORTUNE_NO_REPEAT": ("No repeats", "Без повторов"),
    # The reward box of every prize of the wheel.
    "TEASER_Q2_FIN_CAPTION": ("The wheel's prize is yours!", "Приз колеса ваш!"),
    "SHOP_NO_MANA": ("Not enough mana.", "Недостаточно маны."),
    "MESSAGEBOX_MORE": ("Get more", "Пополнить"),
    "MESSAGEBOX_CANCEL": ("Cancel", "Отмена"),
}

# The automatic offers: id, period (s), bonus type, repeat, product key.
OFFER_PRESETS = [
    ("auto_offer_gt_32_elements", 7200, "inapp_mana_x2", 0, "inapp3"),
    ("auto_offer_gt_50_elements", 7200, "discount", 0, ""),
    ("auto_offer_create_i_artifact", 3600, "inapp_mana_x2", 0, "inapp3"),
    ("auto_offer_create_gt_i_artifact", 3600, "discount", 1, ""),
    ("auto_offer_lt_100_mp", 3600, "inapp_mana_x2", 0, "inapp4"),
    ("auto_offer_lt_100_mp3", 3600, "inapp_mana_x2", 0, "inapp3"),
    ("auto_offer_lt_100_mp4", 3600, "inapp_mana_x2", 0, "inapp4"),
    ("auto_offer_lt_100_mp5", 3600, "discount", 0, ""),
    ("auto_offer_lt_100_mp6", 3600, "inapp_discount_x2", 0, "inapp2"),
    ("auto_offer_gt_2500_mp", 3600, "discount", 0, ""),
    ("auto_offer_quest_completed", 3600, "discount", 1, ""),
    ("auto_offer_episode_unlock", 3600, "inapp_mana_x2", 1, "inapp4"),
    # Supersales: a request for inapp1 or inapp2 offers inapp3.
    ("inapp1", 1800, "", 0, "inapp3"),
    ("inapp2", 1800, "", 0, "inapp3"),
]

# Packs of the offers: the doubled packs and the discounts (percent per good).
OFFER_PACKS = [
    ("x2_mana1000", [("mana", 2000)]),
    ("x2_mana3000", [("mana", 6000)]),
    ("auto_offer_gt_50_elements", [("hint1", -30), ("hint2", -30)]),
    ("auto_offer_create_gt_i_artifact", [("hint1", -20)]),
    ("auto_offer_lt_100_mp5", [("hint1", -50), ("hint2", -50), ("hint3", -50)]),
    ("auto_offer_gt_2500_mp", [("dotted", -30), ("gray", -30)]),
    ("auto_offer_quest_completed", [("hint3", -30)]),
]

# The packs the wheel's default prize table names: the chest's
# ("bonus_pack" of "_CHEST_") and the one a "bonus_pack" that is no text
# stands for. Never drawn as daily or surprise packs (no day, no chance).
PRIZE_PACKS = [
    ("action_pack3", [("mana", 150), ("hint1", 2)]),
    ("free_bonus_smallest", [("mana", 20)]),
]


# Prize kinds of the wheel: (kind, icon or None, caption key for the prizes without a good).
WHEEL_KINDS = [
    ("mana", MANA_PICTURE, None), ("gray", "shop/icon_gray.png", None),
    ("dotted", "shop/icon_dotted.png", None), ("hint1", "shop/icon_hint1.png", None),
    ("hint2", "shop/icon_hint2.png", None), ("hint3", "shop/icon_hint3.png", None),
    ("disable_repetitions", "shop/icon_disable_repetitions.png", "FORTUNE_NO_REPEAT"),
    ("_JACKPOT_", "bonus/star.png", "FORTUNE_JACKPOT"), ("_CHEST_", "bonus/present_closed.png", "FORTUNE_CHEST"),
    ("_SPIN_", "bonus/arrow_wheel.png", "FORTUNE_AGAIN"),
]

# Places in design units: wheel (x, y, side), stars and prices column (x, y),
# spin buttons (x, y, w, h), back button (x, y).
WHEEL_PLACES = {
    "1024x768": {"wheel": (312, 110, 480), "column": (40, 160), "spin": (432, 620, 240, 64), "back": (8, 700),
                 "title": 30, "font": "medium", "small": "small"},
    "320x568": {"wheel": (20, 70, 280), "column": (16, 360), "spin": (150, 380, 154, 52), "back": (8, 510),
                "title": 16, "font": "small", "small": "verysmall"},
}

# The height of a wheel slot's caption.
WHEEL_CAPTION = 20

# Sizes in design units of each aspect folder.
ASPECTS = {
    "1024x768": {
        "portrait": False,
        "daily": (112, 84, 800, 600),
        "slot": (130, 190), "slot_x": [40, 188, 336, 484, 632], "slot_y": 150,
        "present": 64, "row": 24, "icon": 20, "font": "medium", "small": "small", "small_line": 17,
        "amount": 56, "shop_amount": 72, "title_font": "big",
        "title": (48, 12, 704, 72), "desc": (60, 372, 680, 56), "tomorrow": (60, 540, 680, 40),
        # The goods area spans the box but its margins: a good's description
        # (the small hint's, in Russian the longest) takes two lines.
        "content": (120, 352, 560, 170), "pos": 36, "portrait_pos": 48,
        "open": (140, 520, 160, 56), "get": (500, 520, 160, 56), "left": (140, 520, 160, 56),
        "thanks": (752, 8, 40, 40),
        "shop": (272, 144, 480, 480), "shop_middle": (160, 404, 160, 56), "shop_close": (432, 8, 40, 40),
        # "Your reward" is wider than the other sales boxes: a good's
        # description takes two lines beside its amount.
        "reward": (232, 144, 560, 480), "reward_content": (40, 80, 480, 240), "reward_pos": 56, "reward_font": "small",
        "reward_message": (40, 330, 480, 60), "reward_middle": (200, 404, 160, 56), "reward_close": (512, 8, 40, 40),
        "connect": (272, 224, 480, 320),
    },
    "320x568": {
        "portrait": True,
        "daily": (10, 64, 300, 440),
        "slot": (52, 118), "slot_x": [8, 66, 124, 182, 240], "slot_y": 80,
        "present": 40, "row": 14, "icon": 14, "font": "verysmall", "small": "veryverysmall", "small_line": 11,
        "amount": 40, "shop_amount": 32, "title_font": "medium",
        "title": (44, 16, 212, 30), "desc": (10, 216, 280, 50), "tomorrow": (10, 330, 280, 30),
        "content": (20, 200, 260, 130), "pos": 32, "portrait_pos": 48,
        "open": (20, 376, 120, 44), "get": (160, 376, 120, 44), "left": (20, 376, 120, 44),
        "thanks": (256, 4, 40, 40),
        "shop": (10, 114, 300, 340), "shop_middle": (82, 282, 136, 48), "shop_close": (256, 4, 40, 40),
        "reward": (10, 114, 300, 340), "reward_content": (20, 56, 260, 170), "reward_pos": 36,
        "reward_font": "verysmall",
        "reward_message": (20, 234, 260, 40), "reward_middle": (82, 282, 136, 48), "reward_close": (256, 4, 40, 40),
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


def pos_image(name, x, y, size, text_width, font, indent, amount_w):
    """A good's row: its icon, then its description in up to two lines over
    the icon's height, and its amount in a column of its own at the right."""
    tab = "\t" * indent
    # The right-aligned amount keeps its distance by itself: the description
    # takes the room up to 4 units before its column, so that a line as wide
    # as the label keeps its glyphs' overhang inside.
    desc_w = text_width - amount_w - 4
    return (
        '%s<Image name="%s" x="%d" y="%d" width="%d" height="%d">\n' % (tab, name, x, y, size, size) +
        '%s\t<Text name="pos_desc" x="%d" y="0" width="%d" height="%d" font="%s" align="W" color="%s"/>\n' % (
            tab, size + 8, desc_w, size, font, TEXT) +
        '%s\t<Text name="pos_amount" x="%d" y="0" width="%d" height="%d" font="%s" align="E" color="%s"/>\n' % (
            tab, size + 8 + desc_w + 4, amount_w, size, font, TEXT) +
        "%s</Image>\n" % tab)


def portrait_pos_image(name, content_w, size, font, line):
    """The phone's single gift: its icon centred at the top of the content
    (the box centres it), its description and amount centred below it."""
    left = -(content_w - size) // 2
    return (
        '\t\t<Image name="%s" x="0" y="0" width="%d" height="%d" visible="0">\n' % (name, size, size) +
        '\t\t\t<Text name="pos_desc" x="%d" y="%d" width="%d" height="%d" font="%s" align="C" color="%s"/>\n' % (
            left, size + 4, content_w, 2 * line, font, TEXT) +
        '\t\t\t<Text name="pos_amount" x="%d" y="%d" width="%d" height="%d" font="%s" align="C" color="%s"/>\n' % (
            left, size + 4 + 2 * line, content_w, line, font, TEXT) +
        "\t\t</Image>\n")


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
    # The arrow over the day's slot stands half above its top edge: the day's
    # name starts below it.
    text_y = present // 4 + 2
    out += '\t\t<Text name="day_text" x="0" y="%d" width="%d" height="%d" font="%s" align="C" color="%s" text="DAY_N"/>\n' % (
        text_y, width, row, a["font"], TEXT)
    top = text_y + row + 4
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
    # The title keeps clear of the close button at the top right, and as much
    # room at the left so that it stays centred.
    out += '\t<Text name="daily_bonus" %s font="%s" align="C" color="%s" text="DAILY_BONUS"/>\n' % (
        frame(a["title"]), a["title_font"], TEXT)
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
        out += pos_image("pos_%d" % i, 0, 0, a["pos"], text_width, a["small"], 2, a["amount"])
    if a["portrait"]:
        out += portrait_pos_image("pos_1_for_portrait_scr", cw, a["portrait_pos"], a["small"], a["small_line"])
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
    x, y, w, h = a["reward"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="shop_bonus_box" %s animate="EfxPopup">\n' % frame(a["reward"])
    out += "\t<Properties>\n\t\t<Property key=\"sfx_dlg_appear\">sfx_dlg_appear</Property>\n\t</Properties>\n"
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += '\t<Text name="title" x="0" y="%d" width="%d" height="40" font="big" align="C" color="%s" text="SHOP_BONUS_TITLE"/>\n' % (
        16 if a["portrait"] else 24, w, TEXT)
    cx, cy, cw, ch = a["reward_content"]
    out += '\t<Widget name="bonus_content" %s>\n' % frame(a["reward_content"])
    size = a["reward_pos"]
    for i in (1, 2, 3):
        out += pos_image("pos_%d" % i, 0, 0, size, cw - size - 8, a["reward_font"], 2, a["shop_amount"])
    unlim = 96 if not a["portrait"] else 72
    out += '\t\t<Image name="pos_unlim" image="/bonus/unlimited.png" x="%d" y="%d" width="%d" height="%d" visible="0"/>\n' % (
        (cw - unlim) // 2, (ch - unlim) // 2, unlim, unlim)
    out += "\t</Widget>\n"
    out += '\t<Text name="message" %s font="%s" align="C" color="%s"/>\n' % (frame(a["reward_message"]), a["font"], TEXT)
    # The box's own caption: the message box clears "middle_text".
    out += button("middle", a["reward_middle"], "MESSAGEBOX_OK", a["font"]).replace("middle_text", "middle_caption")
    out += button("close", a["reward_close"], "", a["font"], image="/message_box/close.png")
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
    return localization_file(TEXTS, language)


def offer_presets():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<AutoOffersPresets>"]
    for offer, period, kind, repeat, product in OFFER_PRESETS:
        lines.append('\t<Offer id="%s" period="%d" bonus_type="%s" repeat="%d" inapp_info_id="%s"/>' % (
            offer, period, kind, repeat, product))
    lines.append("</AutoOffersPresets>")
    return "\n".join(lines) + "\n"


def packs_file(packs):
    """A goods file of bonus packs only: [(name, [(good, amount)])]."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Commodities>"]
    for name, items in packs:
        lines.append('\t<BonusPack name="%s">' % name)
        for good, amount in items:
            lines.append('\t\t<Commodity name="%s" amount="%d"/>' % (good, amount))
        lines.append("\t</BonusPack>")
    lines.append("</Commodities>")
    return "\n".join(lines) + "\n"


def text(name, rect, font, colour=TEXT, key="", extra=""):
    return '\t<Text name="%s" %s font="%s" align="C" color="%s"%s%s/>\n' % (
        name, frame(rect), font, colour, ' text="%s"' % key if key else "", extra)


# The height of a box's title that may take two lines of the big font.
TITLE_HEIGHT = {"1024x768": 72, "320x568": 56}


def title_between_closes(key, folder, w, close_x, y=12):
    """A box's title kept as far from the left edge as the close button
    stands from the right one, 8 units clear of that button: centred, it
    wraps to a second line rather than run under the button."""
    inset = w - close_x + 8
    return text("title", (inset, y, w - 2 * inset, TITLE_HEIGHT[folder]), "big", key=key)


def inapp_bonus_box(folder):
    """Variants "000".."111" (dotted, gray, mana) of the top product's bonus."""
    a = ASPECTS[folder]
    x, y, w, h = a["shop"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="inapp_bonus_box" %s animate="EfxPopup">\n' % frame(a["shop"])
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += title_between_closes("INAPP_BONUS_TITLE", folder, w, a["shop_close"][0])
    for code in range(8):
        name = "%d%d%d" % (code >> 2 & 1, code >> 1 & 1, code & 1)
        out += '\t<Widget name="%s" x="40" y="90" width="%d" height="200" visible="0">\n' % (name, w - 80)
        row = 0
        for good, label, on in (("mana", "mana_amount", name[2]), ("gray", "gray_time", name[1]),
                                ("dotted", "dotted_time", name[0])):
            if on != "1":
                continue
            out += '\t\t<Image name="icon_%s" image="/%s" x="0" y="%d" width="48" height="48"/>\n' % (
                good, good_picture(good), row * 60)
            if good == "mana":
                out += '\t\t<Text name="mana_amount_shadow" x="61" y="%d" width="200" height="48" font="big" align="W" color="%s"/>\n' % (
                    row * 60 + 1, DARK)
            out += '\t\t<Text name="%s" x="60" y="%d" width="200" height="48" font="big" align="W" color="%s"/>\n' % (
                label, row * 60, TEXT)
            row += 1
        out += "\t</Widget>\n"
    # The box's own caption: the message box clears "middle_text".
    out += button("middle", a["shop_middle"], "INAPP_BONUS_GO", a["font"]).replace("middle_text", "middle_caption")
    out += button("close", a["shop_close"], "", a["font"], image="/message_box/close.png")
    return out + "</Dialog>\n"


def x2_box(folder):
    a = ASPECTS[folder]
    x, y, w, h = a["shop"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="x2_box" %s animate="EfxPopup">\n' % frame(a["shop"])
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += text("title", (0, 24, w, 40), "big", key="X2_TITLE")
    out += text("old_price", (0, 100, w, 40), "big", colour="FFB0A080")
    out += '\t<Image name="cross_out" image="/shop/cross_out.png" x="%d" y="119" width="120" height="2"/>\n' % ((w - 120) // 2)
    out += text("new_price_shadow", (1, 161, w, 48), "big", colour=DARK)
    out += text("new_price", (0, 160, w, 48), "big")
    out += text("sale", (0, 230, w, 40), a["font"], colour="FFFFD040")
    out += button("middle", a["shop_middle"], "X2_GO", a["font"]).replace("middle_text", "middle_caption")
    out += button("close", a["shop_close"], "", a["font"], image="/message_box/close.png")
    return out + "</Dialog>\n"


def supersale_box(folder):
    a = ASPECTS[folder]
    x, y, w, h = a["shop"]
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="supersale_box" %s animate="EfxPopup">\n' % frame(a["shop"])
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    for tape, colour in (("bluetape", "FF3060C0"), ("redtape", "FFC03030")):
        out += '\t<Widget name="%s" x="0" y="16" width="%d" height="48">\n' % (tape, w)
        out += '\t\t<ImageScale9 name="%s_band" image="/dialogs/panel.png" width="%d" height="48" color="%s"/>\n' % (
            tape, w, colour)
        out += "\t</Widget>\n"
    out += text("text_name", (0, 20, w, 40), "big")
    out += '\t<Widget name="content_blue" x="0" y="80" width="%d" height="160">\n' % w
    out += '\t\t<Text name="mana_old" x="0" y="0" width="%d" height="40" font="big" align="C" color="FFB0A080"/>\n' % w
    out += '\t\t<Image name="cross_out" image="/shop/cross_out.png" x="%d" y="19" width="100" height="2"/>\n' % ((w - 100) // 2)
    out += '\t\t<Text name="mana_new" x="0" y="48" width="%d" height="48" font="big" align="C" color="%s"/>\n' % (w, TEXT)
    out += '\t\t<Text name="text_info" x="0" y="104" width="%d" height="40" font="%s" align="C" color="%s"/>\n' % (
        w, a["font"], TEXT)
    out += "\t</Widget>\n"
    out += '\t<Widget name="content_red" x="0" y="80" width="%d" height="160">\n' % w
    out += '\t\t<Text name="last_chance" x="0" y="40" width="%d" height="48" font="big" align="C" color="FFFF6040" text="MESSAGEBOX_MINP_NAME_2"/>\n' % w
    out += "\t</Widget>\n"
    out += text("time", (0, 250, w, 32), a["font"], colour="FFFFD040")
    bx, by, bw, bh = a["shop_middle"]
    out += button("ok_button", (bx - bw // 2 - 8, by, bw, bh), "MESSAGEBOX_MINP_BUY", a["font"])
    out += '\t<Button name="close_button" image="/message_box/button.png" %s>\n' % frame((bx + bw // 2 + 8, by, bw, bh))
    out += '\t\t<Text name="text_close_button" width="%d" height="%d" font="%s" align="C" color="%s"/>\n' % (
        bw, bh, a["small"], DARK)
    out += "\t</Button>\n"
    out += '\t<Button name="area_update_button" x="0" y="80" width="%d" height="160"/>\n' % w
    return out + "</Dialog>\n"


def fortune_screen(folder):
    """The wheel: eight slots, each a full-size child per prize kind turned to
    its position, the arrow, the stars and jackpot prices, the spin buttons,
    the countdown and "back"."""
    p = WHEEL_PLACES[folder]
    width, height = (1024, 768) if folder == "1024x768" else (320, 568)
    wx, wy, side = p["wheel"]
    icon = side // 8
    out = '<?xml version="1.0" encoding="UTF-8"?>\n<Layout name="Fortune">\n'
    out += '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n'
    out += text("title", (0, p["title"], width, 40), "big", key="FORTUNE_TITLE")
    out += '\t<Widget name="wheel_table" x="%d" y="%d" width="%d" height="%d">\n' % (wx, wy, side, side)
    out += '\t\t<Image name="wheel" image="/bonus/wheel.png" width="%d" height="%d"/>\n' % (side, side)
    for position in range(8):
        out += '\t\t<Widget name="slot_%d" width="%d" height="%d">\n' % (position, side, side)
        for kind, picture, caption in WHEEL_KINDS:
            out += '\t\t\t<Widget name="%s" width="%d" height="%d" visible="0">\n' % (kind, side, side)
            # A caption stands outermost, where the slot is widest ("Без
            # повторов" on the phone's wheel keeps to its slot), the icon
            # below it.
            icon_y = side // 14 + (WHEEL_CAPTION if caption else 0)
            if caption:
                out += '\t\t\t\t<Text name="caption" x="%d" y="%d" width="%d" height="%d" font="%s" align="C" color="%s" text="%s"/>\n' % (
                    (side - 3 * icon) // 2, side // 14, 3 * icon, WHEEL_CAPTION, p["small"], DARK, caption)
            out += '\t\t\t\t<Image name="icon" image="/%s" x="%d" y="%d" width="%d" height="%d"/>\n' % (
                picture, (side - icon) // 2, icon_y, icon, icon)
            out += '\t\t\t\t<Text name="txt" x="%d" y="%d" width="%d" height="24" font="%s" align="C" color="%s"/>\n' % (
                (side - 2 * icon) // 2, icon_y + icon, 2 * icon, p["small"], DARK)
            out += "\t\t\t</Widget>\n"
        out += ('\t\t\t<AnimController name="win_anim" autoPlay="0">\n'
                '\t\t\t\t<EfxWait duration="0.5"/>\n'
                '\t\t\t</AnimController>\n')
        out += "\t\t</Widget>\n"
    out += "\t</Widget>\n"
    aw = side // 8
    out += '\t<Image name="wheel_arrow" image="/bonus/arrow_wheel.png" x="%d" y="%d" width="%d" height="%d"/>\n' % (
        wx + (side - aw) // 2, wy - aw // 2, aw, aw)
    cx, cy = p["column"]
    out += '\t<Widget name="stars" x="%d" y="%d" width="200" height="150">\n' % (cx, cy)
    for i in (1, 2, 3):
        out += '\t\t<Widget name="star%d" x="0" y="%d" width="40" height="40">\n' % (i, (3 - i) * 48)
        out += '\t\t\t<Image name="star_full" image="/bonus/star.png" width="40" height="40"/>\n'
        out += '\t\t\t<Image name="star_empty" image="/bonus/star.png" width="40" height="40" color="60FFFFFF"/>\n'
        out += "\t\t</Widget>\n"
        out += '\t\t<Widget name="price_%d" x="48" y="%d" width="120" height="40">\n' % (i, (i - 1) * 48)
        out += '\t\t\t<Text name="txt" width="120" height="40" font="%s" align="W" color="%s"/>\n' % (p["font"], TEXT)
        out += "\t\t</Widget>\n"
    out += "\t</Widget>\n"
    sx, sy, sw, sh = p["spin"]
    out += '\t<Button name="spin" image="/message_box/button.png" %s>\n' % frame((sx, sy, sw, sh))
    out += '\t\t<Text name="spin_text" width="%d" height="%d" font="%s" align="W" color="%s" text="FORTUNE_SPIN" x="12"/>\n' % (
        sw // 2, sh, p["font"], DARK)
    out += '\t\t<Text name="price" x="%d" width="%d" height="%d" font="%s" align="E" color="%s"/>\n' % (
        sw // 2, sw // 2 - 12, sh, p["font"], DARK)
    out += "\t</Button>\n"
    out += button("spin_free", (sx, sy, sw, sh), "FORTUNE_SPIN_FREE", p["font"])
    out += button("spin_disabled", (sx, sy, sw, sh), "FORTUNE_SPINNING", p["font"])
    out += '\t<Text name="countdown" x="%d" y="%d" width="%d" height="28" font="%s" align="C" color="%s" text="FORTUNE_COUNTDOWN"/>\n' % (
        sx - 40, sy + sh + 4, sw + 80, p["small"], TEXT)
    bx, by = p["back"]
    out += ('\t<Button name="back" image="/menus/button_back.png" x="%d" y="%d" width="96" height="48">\n'
            '\t\t<Click cmd="back" handler="cur_layout"/>\n'
            '\t\t<Text name="back_text" width="96" height="48" font="small" align="C" color="%s" text="BACK_TITLE"/>\n'
            '\t</Button>\n' % (bx, by, DARK))
    out += ('\t<AnimController name="blink" handler="blink" autoPlay="0">\n'
            '\t\t<EfxWait duration="0.3"/>\n'
            '\t</AnimController>\n')
    return out + "</Layout>\n"


def wheel_picture(scale):
    """Eight alternating sectors in a gold rim."""
    size = 480 * scale
    centre = size / 2.0
    colours = [(240, 200, 120), (250, 235, 190)]

    def pixel(x, y):
        px, py = x + 0.5 - centre, y + 0.5 - centre
        d = math.hypot(px, py)
        if d > size * 0.5:
            return (0, 0, 0, 0)
        if d > size * 0.47:
            return (160, 110, 40, 255)
        sector = int(((math.degrees(math.atan2(px, -py)) + 22.5) % 360) // 45)
        return colours[sector % 2] + (255,)

    return png(size, size, pixel, alpha=True)


def wheel_arrow(scale):
    """A red triangle pointing down."""
    size = 60 * scale

    def pixel(x, y):
        u = (x + 0.5) / size
        v = (y + 0.5) / size
        if v < 0.9 and abs(u - 0.5) < 0.45 * (1 - v / 0.9):
            return (210, 40, 40, 255)
        return (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


def star_picture(scale):
    size = 40 * scale
    centre = size / 2.0

    def pixel(x, y):
        px, py = x + 0.5 - centre, y + 0.5 - centre
        r = math.hypot(px, py) / (size * 0.48)
        a = math.atan2(py, px)
        edge = 0.55 + 0.45 * abs(math.cos(2.5 * a))
        return (255, 210, 40, 255) if r < edge else (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


# ---- the chest, the light box, presents and the surprise chest

# key: (EN, RU)
CHEST_TEXTS = {
    "CHEST_TITLE": ("Treasure chest", "Сундук с сокровищами"),
    "CHEST_DESC": ("Watch a short video and the chest is yours!", "Посмотрите короткое видео, и сундук ваш!"),
    "CHEST_CONTINUE": ("Open", "Открыть"),
    "CHEST_SUCCESS_TITLE": ("You found:", "Вы нашли:"),
    "CHEST_SUCCESS_OK": ("Great!", "Отлично!"),
    "LIGHT_BOX_TITLE": ("Not enough light", "Не хватает света"),
    "LIGHT_BOX_NEXT": ("Next light in:", "Следующий свет через:"),
    "LIGHT_BOX_VIDEO": ("Watch a video", "Смотреть видео"),
    "LIGHT_BOX_BUY": ("Buy light", "Купить свет"),
    "LIGHT_BOX_FULL": ("Full light", "Полный свет"),
    "LIGHT_BOX_WAIT": ("Wait", "Ждать"),
    "SHOP_INAPP_SUCCESS_MESSAGE": ("Your surprise is here!", "Ваш сюрприз здесь!"),
    "PRESENT_HINTS": ("A present: %s for %s!", "Подарок: %s за %s!"),
    "PRESENT_HINTS_TITLE": ("10 hints", "10 подсказок"),
    "PRESENT_HINTS_NAME": ("your discoveries", "ваши открытия"),
    "FIRST_VISIT_PRESENT": ("A welcome present for your first visit!", "Подарок за первый визит!"),
    "SHOP_FREE_BONUSES": ("Free", "Бесплатно"),
    "SHOP_NO_FREE_BONUSES": ("No free bonuses right now", "Сейчас бесплатных бонусов нет"),
    "SHOP_BONUS_BTN_SUBSCRIBE": ("Subscribe", "Подписаться"),
    "SHOP_BONUS_DESC_SUBSCRIBE": ("Subscribe to our news by mail", "Подпишитесь на новости по почте"),
    "SHOP_BONUS_MESSAGEBOX_SUBSCRIBE": ("Thank you for subscribing!", "Спасибо за подписку!"),
    "SHOP_BONUS_BTN_INSTALLOFFERS": ("Install", "Установить"),
    "SHOP_BONUS_MESSAGEBOX_VIEWOFFERS": ("Thank you for installing!", "Спасибо за установку!"),
    "SHOP_BONUS_BTN_LINK": ("Open", "Открыть"),
    "SHOP_BONUS_DESC_LINK": ("Visit our page", "Посетите нашу страницу"),
    "SHOP_BONUS_MESSAGEBOX_LINK": ("Thank you for your visit!", "Спасибо за визит!"),
    "SHOP_BONUS_BTN_FACEBOOK": ("Connect", "Подключить"),
    "SHOP_BONUS_DESC_FACEBOOK": ("Like our page", "Отметьте нашу страницу"),
    "SHOP_BONUS_MESSAGEBOX_FACEBOOK": ("Thank you for your like!", "Спасибо за отметку!"),
    "MESSAGEBOX_FACEBOOK_CONNECT_ERROR": ("Could not connect. Try again?", "Не удалось подключиться. Ещё раз?"),
    "MESSAGEBOX_TWITTER_CONNECT_ERROR": ("Could not connect. Try again?", "Не удалось подключиться. Ещё раз?"),
    "MESSAGEBOX_GOOGLEPLUS_CONNECT_ERROR": ("Could not connect. Try again?", "Не удалось подключиться. Ещё раз?"),
}

# The box frames per aspect folder: (x, y, width, height).
CHEST_BOX = {"1024x768": (272, 164, 480, 440), "320x568": (10, 104, 300, 360)}
LIGHT_BOX = {"1024x768": (232, 124, 560, 520), "320x568": (10, 64, 300, 440)}


def chest_box(folder):
    x, y, w, h = CHEST_BOX[folder]
    small = folder == "320x568"
    picture = 128 if not small else 96
    bw, bh = (180, 56) if not small else (136, 48)
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="chest_box" %s animate="EfxPopup">\n' % frame(CHEST_BOX[folder])
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += title_between_closes("CHEST_TITLE", folder, w, w - 44)
    top = 16 + TITLE_HEIGHT[folder]
    out += '\t<Image name="chest" image="/bonus/chest.png" x="%d" y="%d" width="%d" height="%d"/>\n' % (
        (w - picture) // 2, top, picture, picture)
    out += text("desc", (24, top + picture + 8, w - 48, 64), "medium" if not small else "small", key="CHEST_DESC")
    out += button("continue", ((w - bw) // 2, h - bh - 32, bw, bh), "CHEST_CONTINUE", "medium")
    out += button("close", (w - 44, 4, 40, 40), "", "medium", image="/message_box/close.png")
    return out + "</Dialog>\n"


def chest_success_box(folder):
    x, y, w, h = CHEST_BOX[folder]
    small = folder == "320x568"
    picture = 128 if not small else 96
    bw, bh = (180, 56) if not small else (136, 48)
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="chest_success_box" %s animate="EfxPopup">\n' % frame(CHEST_BOX[folder])
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += text("title", (0, 20, w, 40), "big", key="CHEST_SUCCESS_TITLE")
    out += '\t<Image name="chest_open" image="/bonus/chest_open.png" x="%d" y="64" width="%d" height="%d"/>\n' % (
        (w - picture) // 2, picture, picture)
    icon = 48
    row = 72 + picture
    out += '\t<Image name="img" x="%d" y="%d" width="%d" height="%d"/>\n' % (w // 2 - icon - 8, row, icon, icon)
    out += '\t<Text name="amount" x="%d" y="%d" width="%d" height="%d" font="big" align="W" color="%s"/>\n' % (
        w // 2, row, w // 2 - 16, icon, TEXT)
    out += text("text", (24, row + icon + 8, w - 48, 40), "small")
    out += button("ok", ((w - bw) // 2, h - bh - 24, bw, bh), "CHEST_SUCCESS_OK", "medium")
    return out + "</Dialog>\n"


def pentagram_box(folder):
    x, y, w, h = LIGHT_BOX[folder]
    small = folder == "320x568"
    font = "medium" if not small else "small"
    # Two buttons a row, 24 units from the sides and 12 apart: on the phone
    # room for the Russian "watch the video" with the caption's margins.
    bw, bh = (w - 60) // 2, 64 if not small else 56
    out = '<?xml version="1.0" encoding="UTF-8"?>\n'
    out += '<Dialog name="pentagram_box" %s animate="EfxPopup">\n' % frame(LIGHT_BOX[folder])
    out += '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h)
    out += text("caption", (0, 16, w, 36), "big", key="LIGHT_BOX_TITLE")
    out += '\t<Image name="light" image="/bonus/light.png" x="%d" y="60" width="64" height="64"/>\n' % (w // 2 - 96)
    out += '\t<Text name="title" x="%d" y="60" width="140" height="64" font="big" align="W" color="%s"/>\n' % (
        w // 2 - 24, TEXT)
    out += text("time_caption", (0, 132, w // 2, 32), font, key="LIGHT_BOX_NEXT")
    out += '\t<Text name="time" x="%d" y="132" width="%d" height="32" font="%s" align="W" color="%s"/>\n' % (
        w // 2, w // 2 - 24, font, TEXT)
    rows = []
    top = 180
    for k, (name, caption, with_text, with_desc) in enumerate((
            ("button_1", "LIGHT_BOX_VIDEO", False, True),
            ("button_2", "LIGHT_BOX_BUY", True, True),
            ("button_3", "LIGHT_BOX_FULL", True, False),
            ("button_4", "LIGHT_BOX_WAIT", True, False))):
        bx = 24 + (k % 2) * (bw + 12)
        by = top + (k // 2) * (bh + 56)
        rows.append('\t<Button name="%s" image="/message_box/button.png" %s>\n' % (name, frame((bx, by, bw, bh))))
        rows.append('\t\t<Text name="%s_caption" width="%d" height="%d" font="%s" align="C" color="%s" text="%s"/>\n' % (
            name, bw, bh // 2, font, DARK, caption))
        if with_text:
            rows.append('\t\t<Text name="%s_text" y="%d" width="%d" height="%d" font="%s" align="C" color="%s"/>\n' % (
                name, bh // 2, bw, bh // 2, font, DARK))
        rows.append("\t</Button>\n")
        if with_desc:
            rows.append('\t<Text name="%s_desc" %s font="%s" align="C" color="%s"/>\n' % (
                name, frame((bx, by + bh + 4, bw, 28)), font, TEXT))
    out += "".join(rows)
    bottom_y = h - 64
    out += '\t<Button name="button_bottom" image="/message_box/button.png" %s>\n' % frame((32, bottom_y, 160, 48))
    out += '\t\t<Image name="sign" image="/shop_money/sign_viewads.png" x="4" y="4" width="40" height="40"/>\n'
    out += '\t\t<Text name="button_bottom_desc" x="48" width="108" height="48" font="%s" align="C" color="%s"/>\n' % (
        font, DARK)
    out += "\t</Button>\n"
    out += button("close", (w - 44, 4, 40, 40), "", "medium", image="/message_box/close.png")
    return out + "</Dialog>\n"


def chest_picture(scale, opened):
    size = 128 * scale
    wood, band, gold = (150, 90, 40), (90, 55, 25), (250, 210, 70)

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if opened and 0.12 <= u <= 0.88 and 0.12 <= v <= 0.38:
            return (255, 240, 150, 255) if abs(u - 0.5) + abs(v - 0.3) < 0.12 else wood + (255,)
        if not opened and 0.12 <= u <= 0.88 and 0.22 <= v <= 0.44:
            return gold + (255,) if abs(u - 0.5) < 0.05 else band + (255,)
        if 0.12 <= u <= 0.88 and 0.44 < v <= 0.88:
            if abs(u - 0.5) < 0.06 and 0.5 < v < 0.62:
                return gold + (255,)
            return band + (255,) if abs(v - 0.66) < 0.03 else wood + (255,)
        return (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


def light_picture(scale):
    def inside(u, v):
        r = math.hypot(u, v)
        glow = max(0.0, 1.0 - r)
        return (255, int(200 + 55 * glow), int(90 + 150 * glow))

    return disc_picture(64 * scale, inside)


def sign_viewads(scale):
    def inside(u, v):
        # A play sign on a green disc.
        if -0.3 < u < 0.45 and abs(v) < 0.5 * (0.45 - u) / 0.75 * 1.2:
            return (255, 255, 255)
        return (60, 170, 90)

    return disc_picture(48 * scale, inside)


def sign_link(scale):
    def inside(u, v):
        # An arrow leaving a page, on a blue disc.
        if abs(u + v) < 0.16 and -0.45 < u < 0.4:
            return (255, 255, 255)
        if (0.05 < u < 0.45 and -0.45 < v < -0.3) or (0.3 < u < 0.45 and -0.45 < v < -0.05):
            return (255, 255, 255)
        return (60, 120, 210)

    return disc_picture(48 * scale, inside)


def sign_subscribe(scale):
    def inside(u, v):
        # A letter: its outline and the flap's two lines, on an orange disc.
        if -0.5 < u < 0.5 and -0.32 < v < 0.32:
            on_edge = u < -0.42 or u > 0.42 or v < -0.24 or v > 0.24
            on_flap = abs(v + 0.32 - abs(u) * 0.9) < 0.07 and v < 0.15
            return (255, 255, 255) if on_edge or on_flap else (240, 150, 60)
        return (240, 150, 60)

    return disc_picture(48 * scale, inside)


def sign_social(scale):
    def inside(u, v):
        # A raised thumb, drawn as a fist and its stub, on a dark blue disc.
        if (-0.35 < u < 0.3 and -0.05 < v < 0.45) or (-0.05 < u < 0.12 and -0.5 < v < 0.0):
            return (255, 255, 255)
        return (50, 80, 150)

    return disc_picture(48 * scale, inside)


# The free bonus list's kind icons: the list's property "ICON_" + kind names
# the picture; kinds without one take "sign_viewads.png".
KIND_ICONS = {"LINK": ("sign_link", sign_link), "SUBSCRIBE": ("sign_subscribe", sign_subscribe),
              "FACEBOOK": ("sign_social", sign_social), "TWITTER": ("sign_social", sign_social)}


def energy_slot_free(scale):
    def inside(u, v):
        return (250, 200, 60) if abs(u) < 0.12 or abs(v) < 0.12 else (120, 90, 200)

    return disc_picture(64 * scale, inside)


def presents():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<presents>\n'
            '\t<present>\n\t\t<infoID>PRESENT_HINTS</infoID>\n\t\t<enabled>1</enabled>\n'
            '\t\t<gameType>main</gameType>\n\t\t<format>count</format>\n\t\t<icon>/shop/icon_hint1.png</icon>\n'
            '\t\t<name>PRESENT_HINTS_NAME</name>\n\t\t<title>PRESENT_HINTS_TITLE</title>\n'
            '\t\t<quantity>10</quantity>\n\t\t<rewards>hint1</rewards>\n\t\t<openedNumber>3</openedNumber>\n'
            '\t\t<event>event_element_discovered</event>\n\t</present>\n'
            '\t<present>\n\t\t<enabled>1</enabled>\n\t\t<gameType>quest</gameType>\n\t\t<quantity>5</quantity>\n'
            '\t\t<rewards>hint2</rewards>\n\t\t<gameID>quest_1</gameID>\n\t</present>\n'
            '</presents>\n')


def surprise_commodities():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Commodities>\n'
            '\t<Commodity name="bonuspack" icon="/bonus/chest.png" short_desc="SHOP_INAPP_SUCCESS_MESSAGE"/>\n'
            '\t<BonusPack name="surprise_chest_a" chance="70">\n'
            '\t\t<Commodity name="mana" amount="50"/>\n\t\t<Commodity name="hint1" amount="2"/>\n'
            '\t</BonusPack>\n'
            '\t<BonusPack name="surprise_chest_b" chance="30">\n'
            '\t\t<Commodity name="hint2" amount="3"/>\n'
            '\t</BonusPack>\n'
            # The shop's welcome present at the first visit.
            '\t<BonusPack name="first_visit_shop">\n'
            '\t\t<Commodity name="mana" amount="25"/>\n'
            '\t</BonusPack>\n'
            '</Commodities>\n')


def connect_commodities():
    """The packs granted for connecting a social network."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Commodities>"]
    for network in ("facebook", "googleplus"):
        lines += ['\t<BonusPack name="%s_login">' % network, '\t\t<Commodity name="mana" amount="50"/>',
                  "\t</BonusPack>"]
    lines.append("</Commodities>")
    return "\n".join(lines) + "\n"


def chest_texts(language):
    ru = language == "RU"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Localization>"]
    for key, (en, ru_text) in CHEST_TEXTS.items():
        lines.append('\t<String name="%s">%s</String>' % (key, ru_text if ru else en))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


def write_chest_and_light():
    for folder in CHEST_BOX:
        write("aspect/%s/message_box/message_box_chest.xml" % folder, chest_box(folder))
        write("aspect/%s/message_box/message_box_chest_success.xml" % folder, chest_success_box(folder))
        write("aspect/%s/message_box/message_box_pentagram.xml" % folder, pentagram_box(folder))
    for folder, scale in FOLDERS.items():
        write("resolution/%s/bonus/chest.png" % folder, chest_picture(scale, False))
        write("resolution/%s/bonus/chest_open.png" % folder, chest_picture(scale, True))
        write("resolution/%s/bonus/light.png" % folder, light_picture(scale))
        write("resolution/%s/shop_money/sign_viewads.png" % folder, sign_viewads(scale))
        write("resolution/%s/shop_money/energy_slot_free.png" % folder, energy_slot_free(scale))
        for name, draw in sorted(set(KIND_ICONS.values())):
            write("resolution/%s/shop_money/%s.png" % (folder, name), draw(scale))
    write("data/present.xml", presents())
    write("shop/surprise_commodities.xml", surprise_commodities())
    for language in ("EN", "RU"):
        write("localization/%s/bonus_chest.xml" % language, chest_texts(language))


def main():
    write("data/auto_offers_presets.xml", offer_presets())
    write("shop/offer_commodities.xml", packs_file(OFFER_PACKS))
    write("shop/prize_commodities.xml", packs_file(PRIZE_PACKS))
    for folder in ASPECTS:
        write("aspect/%s/message_box/message_box_inapp_bonus.xml" % folder, inapp_bonus_box(folder))
        write("aspect/%s/message_box/message_box_inapp_bonus2.xml" % folder, x2_box(folder))
        write("aspect/%s/message_box/message_box_supersale.xml" % folder, supersale_box(folder))
        write("aspect/%s/fortune.xml" % folder, fortune_screen(folder))
    for folder, scale in FOLDERS.items():
        write("resolution/%s/bonus/wheel.png" % folder, wheel_picture(scale))
        write("resolution/%s/bonus/arrow_wheel.png" % folder, wheel_arrow(scale))
        write("resolution/%s/bonus/star.png" % folder, star_picture(scale))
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
            # The key's and the luck's icons come from make_shop.py.
            if name in ICON_COLOURS:
                write("resolution/%s/shop/icon_%s.png" % (folder, name), good_icon(name, scale))
    for language in ("EN", "RU"):
        write("localization/%s/bonus.xml" % language, texts(language))
    write_chest_and_light()
    write("shop/connect_commodities.xml", connect_commodities())


if __name__ == "__main__":
    main()
