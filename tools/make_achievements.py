#!/usr/bin/env python3
"""Writes the achievements of the sample bundle.

bundle/data/achievements.xml (every id of the rule set, the discovery streak
and the package entries), bundle/data/achievements.plist (the game network's
identifiers, all ids but two), the texts (localization/EN and RU,
achievements.xml), the pictures of every resolution folder
(achievements/<id>.png, achievements/2x/<id>.png at twice the size, and
achievements/lock_achievement.png) and the achievement box of each aspect
(message_box/message_box_achievement.xml), the reaction share box
(message_box/message_box_share_reaction.xml), the rate box
(message_box/message_box_rate_new.xml: five stars, "rate", "like", "dislike",
"close", the pictures "gray" and "red" and the controller "blink") with its
feedback box (message_box/message_box_rate2_new.xml: "complain" and "close")
and the star pictures (message_box/rate_star_full.png, rate_star_empty.png). The screen "Achievements" and the
main menu's button come from tools/make_screens.py.

Run from anywhere: python3 tools/make_achievements.py. Running it again gives
the same bytes.
"""
import colorsys
import math

from make_bundle import localization_file, png, write

# id -> (English name, Russian name, English description, Russian description)
ACHIEVEMENTS = [
    ("701332", "On a roll", "В ударе", "Discover new elements five times in a row.",
     "Откройте новые элементы пять раз подряд."),
    ("605982", "Follower", "Подписчик", "Share the game with friends.", "Поделитесь игрой с друзьями."),
    ("740512", "First quest", "Первый квест", "Finish the first quest.", "Пройдите первый квест."),
    ("605862", "Second quest", "Второй квест", "Finish the second quest.", "Пройдите второй квест."),
    ("844452", "Third quest", "Третий квест", "Finish the third quest.", "Пройдите третий квест."),
    ("610000", "Anniversary", "Юбилей", "Finish the anniversary quest.", "Пройдите юбилейный квест."),
    ("610001", "Lost and found", "Потерянное", "Finish the lost quest.", "Пройдите потерянный квест."),
    ("605992", "Reviewer", "Критик", "Write a review of the game.", "Напишите отзыв об игре."),
    ("605962", "Fan club member", "Член фан-клуба", "Buy something in the shop.", "Купите что-нибудь в магазине."),
    ("605892", "Narcissus", "Нарцисс", "Combine an element with itself.", "Соедините элемент с самим собой."),
    ("605872", "Third time lucky", "Бог любит троицу", "Make the same element three times.",
     "Получите один элемент три раза."),
    ("605732", "Collector", "Собиратель", "Open more than five elements.", "Откройте больше пяти элементов."),
    ("605742", "Librarian", "Библиотекарь", "Open more than nine groups.", "Откройте больше девяти групп."),
    ("605752", "It's alive", "Оно живое", "Create Life.", "Создайте Жизнь."),
    ("605762", "Mankind", "Человечество", "Create Human.", "Создайте Человека."),
    ("605812", "Player", "Игрок", "Create Games.", "Создайте Игры."),
    ("605772", "Beginning", "Начало", "Complete the first package.", "Завершите первый пакет."),
    ("605822", "On your own", "Своим умом", "Complete the first package with at most one hint.",
     "Завершите первый пакет, взяв не больше одной подсказки."),
    ("605782", "Second step", "Второй шаг", "Complete the second package.", "Завершите второй пакет."),
    ("605792", "Third step", "Третий шаг", "Complete the third package.", "Завершите третий пакет."),
    ("605802", "Creator", "Творец", "Complete the fourth package.", "Завершите четвёртый пакет."),
    ("605942", "Wise creator", "Мудрый творец", "Complete every main package with at most two hints.",
     "Завершите основные пакеты, взяв не больше двух подсказок."),
    ("605852", "Bartender", "Бармен", "Create seven drinks.", "Создайте семь напитков."),
    ("605832", "Dark side", "Тёмная сторона", "Create Chaos, Death and Darkness in the fourth package.",
     "Создайте Хаос, Смерть и Тьму в четвёртом пакете."),
    ("605912", "Alchemist", "Алхимик", "Make every reaction of the Philosopher's Stone.",
     "Проведите все реакции философского камня."),
    ("605842", "Perfectionist", "Перфекционист", "Make every reaction of the main packages.",
     "Проведите все реакции основных пакетов."),
    ("go_to_main_game_2", "Onwards", "Вперёд", "Enter the second package.", "Войдите во второй пакет."),
    ("go_to_main_game_3", "Further", "Дальше", "Enter the third package.", "Войдите в третий пакет."),
    ("go_to_main_game_4", "To the end", "До конца", "Enter the fourth package.", "Войдите в четвёртый пакет."),
    ("go_to_quest_1", "Adventurer", "Искатель", "Enter the first quest.", "Войдите в первый квест."),
]
# The two ids the game network's list leaves out (reported as "grp." + id).
UNLISTED = ("610001", "go_to_quest_1")

TEXTS = {
    "ACHIEVEMENTS_TITLE": ("Achievements", "Достижения"),
    "ACHIEVEMENTS_BUTTON": ("Awards", "Награды"),
    "ACHIEVEMENTS_PROGRESS": ("Done: %s of %s", "Получено: %s из %s"),
    "RESET_ACHIEVEMENTS": ("Reset every achievement?", "Сбросить все достижения?"),
    "RESET_TITLE": ("Reset", "Сброс"),
    "GAME_CENTER_TITLE": ("Network", "Сеть"),
    "SHARE_ACHIEVEMENT": ("Share it?", "Поделиться?"),
    "SHARE_REACTION": ("Share this reaction?", "Поделиться этой реакцией?"),
    "SOCIAL_ACHIEVEMENT_TEMPLATE_0": ("I earned the achievement \"%s\"!", "Я получил достижение «%s»!"),
    "SOCIAL_ACHIEVEMENT_TEMPLATE_1": ("New achievement: %s.", "Новое достижение: %s."),
    "SOCIAL_ACHIEVEMENT_TWITTER_TEMPLATE_0": ("Achievement \"%s\" earned!", "Достижение «%s» получено!"),
    "RATE_GAME_STARS": ("How do you like the game?", "Как вам игра?"),
    "RATE_BUTTON": ("Rate", "Оценить"),
    "RATE_LIKE": ("I like it", "Нравится"),
    "RATE_DISLIKE": ("Not really", "Не очень"),
    "RATE_FEEDBACK_MESSAGE": ("Sorry to hear that. Tell us what to make better?",
                              "Жаль. Расскажете, что нам улучшить?"),
    "RATE_COMPLAIN": ("Write to us", "Написать нам"),
}

# Entry picture side at scale 1.
ICON = 64


def name_key(achievement_id):
    return "ACH_%s_NAME" % achievement_id.upper()


def desc_key(achievement_id):
    return "ACH_%s_DESC" % achievement_id.upper()


def definitions():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Achievements>"]
    for achievement_id, *_ in ACHIEVEMENTS:
        lines.append('\t<Achievement points="10" name="%s" desc="%s" openfeintid="%s" image="/achievements/%s.png"/>'
                     % (name_key(achievement_id), desc_key(achievement_id), achievement_id, achievement_id))
    lines.append("</Achievements>")
    return "\n".join(lines) + "\n"


def id_list():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for achievement_id, *_ in ACHIEVEMENTS:
        if achievement_id not in UNLISTED:
            lines.append("\t<key>%s</key>" % achievement_id)
            lines.append("\t<string>zo.achievement.%s</string>" % achievement_id)
    lines += ["</dict>", "</plist>"]
    return "\n".join(lines) + "\n"


def texts():
    table = dict(TEXTS)
    for achievement_id, en, ru, en_desc, ru_desc in ACHIEVEMENTS:
        table[name_key(achievement_id)] = (en, ru)
        table[desc_key(achievement_id)] = (en_desc, ru_desc)
    return table


def medal(size, index):
    """A round medal in a colour of its own with a lighter star-like centre."""
    hue = (index * 0.137) % 1.0
    r, g, b = (int(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.65, 0.85))
    light = tuple(min(255, c + 70) for c in (r, g, b))
    c = (size - 1) / 2.0
    outer = size / 2.0 - 1

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if d > outer:
            return (0, 0, 0, 0)
        if d > outer - max(2, size // 16):
            return (60, 40, 20, 255)
        angle = math.atan2(y - c, x - c)
        star = outer * (0.35 + 0.12 * math.cos(5 * angle))
        return light + (255,) if d < star else (r, g, b, 255)
    return png(size, size, pixel, alpha=True)


def lock(size):
    """A grey padlock on a dark disc."""
    c = (size - 1) / 2.0
    outer = size / 2.0 - 1

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if d > outer:
            return (0, 0, 0, 0)
        bx, by = x / size, y / size
        body = 0.3 <= bx <= 0.7 and 0.45 <= by <= 0.75
        ring = 0.36 <= bx <= 0.64 and 0.22 <= by <= 0.47 and not (0.43 <= bx <= 0.57 and by >= 0.3)
        if body or ring:
            return (190, 190, 190, 255)
        return (70, 70, 80, 255)
    return png(size, size, pixel, alpha=True)


def achievement_box(landscape):
    """The details of one achievement: its picture, name and description, the
    sharing row (Facebook and Twitter checks) and the box's buttons."""
    w, h = (480, 400) if landscape else (300, 380)
    x, y = ((1024 - w) // 2, (768 - h) // 2) if landscape else ((320 - w) // 2, (568 - h) // 2)
    icon = 96
    row_y = h - 140
    button_w = 160 if landscape else 120
    checks = ""
    for index, network in enumerate(("facebook", "twitter")):
        checks += ('\t\t<SocialCheck name="%s" social_id="%s" x="%d" y="0" width="48" height="48">\n'
                   '\t\t\t<State name="ON" image="/menus/button_menu.png"/>\n'
                   '\t\t\t<State name="OFF" image="/menus/button_back.png"/>\n'
                   '\t\t\t<Text name="%s_text" width="48" height="48" font="small" align="C" color="FF302010" '
                   'text="%s"/>\n'
                   '\t\t</SocialCheck>\n' % (network, network, index * 56, network, network[0].upper()))
    buttons = ""
    for name, bx in (("left", w // 2 - button_w - 8), ("middle", (w - button_w) // 2), ("right", w // 2 + 8)):
        buttons += ('\t<Button name="%s" image="button.png" x="%d" y="%d" width="%d" height="48">\n'
                    '\t\t<Text name="%s_text" width="%d" height="48" font="medium" align="C" color="FF3A2A14"/>\n'
                    '\t</Button>\n' % (name, bx, h - 64, button_w, name, button_w))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="achievement_box" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n' % (x, y, w, h) +
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            '\t<Image name="icon" x="%d" y="24" width="%d" height="%d"/>\n' % ((w - icon) // 2, icon, icon) +
            '\t<Text name="caption" x="16" y="%d" width="%d" height="32" font="medium" align="C" color="FFF4E6B0"/>\n'
            % (24 + icon + 8, w - 32) +
            '\t<Text name="desc" x="24" y="%d" width="%d" height="48" font="small" align="C" color="FFE0D8C0"/>\n'
            % (24 + icon + 44, w - 48) +
            '\t<SocialSelector name="sharing" x="16" y="%d" width="%d" height="48">\n' % (row_y, w - 32) +
            checks +
            '\t</SocialSelector>\n' +
            buttons +
            '\t<Button name="close" image="close.png" x="%d" y="8" width="40" height="40"/>\n' % (w - 48) +
            '\t<AnimController name="move_back" autoPlay="0">\n'
            '\t\t<EfxAlpha path="../sharing" duration="0.2" from="0" to="1"/>\n'
            '\t</AnimController>\n'
            '\t<AnimController name="move_icon" autoPlay="0">\n'
            '\t\t<EfxAlpha path="../icon" duration="0.2" from="0" to="1"/>\n'
            '\t</AnimController>\n'
            '</Dialog>\n')


def share_reaction_box(landscape):
    """The reaction share box: the reaction line (a log item, its touches
    off) centred on "reaction_line_center", the four network switches (each
    with its "ON" and "OFF" picture) and yes and no."""
    w, h = (480, 340) if landscape else (300, 320)
    x, y = ((1024 - w) // 2, (768 - h) // 2) if landscape else ((320 - w) // 2, (568 - h) // 2)
    button_w = 160 if landscape else 120
    slots = ""
    for slot, sx in (("1", 0), ("2", 60), ("3", 120), ("4", 180), ("5", 240)):
        slots += '\t\t<Widget name="%s" x="%d" y="4" width="48" height="48" visible="0"/>\n' % (slot, sx)
    switches = ""
    for index, (name, letter) in enumerate((("facebook_button", "F"), ("twitter_button", "T"),
                                            ("googleplus_button", "G"), ("winshare_button", "W"))):
        sx = (w - 4 * 48 - 3 * 8) // 2 + index * 56
        switches += ('\t<Button name="%s" x="%d" y="%d" width="48" height="48">\n' % (name, sx, h - 150) +
                     '\t\t<Image name="ON" image="/menus/button_menu.png" width="48" height="48"/>\n'
                     '\t\t<Image name="OFF" image="/menus/button_back.png" width="48" height="48" visible="0"/>\n'
                     '\t\t<Text name="%s_text" width="48" height="48" font="small" align="C" color="FF302010" '
                     'text="%s"/>\n' % (name, letter) +
                     '\t</Button>\n')
    buttons = ""
    for name, bx in (("left", w // 2 - button_w - 8), ("right", w // 2 + 8)):
        buttons += ('\t<Button name="%s" image="button.png" x="%d" y="%d" width="%d" height="48">\n'
                    '\t\t<Text name="%s_text" width="%d" height="48" font="medium" align="C" color="FF3A2A14"/>\n'
                    '\t</Button>\n' % (name, bx, h - 72, button_w, name, button_w))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="share_reaction_box" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            % (x, y, w, h) +
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            # The question as far from the left edge as the close button from
            # the right, clear of it: centred, it takes two lines if need be.
            '\t<Text name="message" x="56" y="12" width="%d" height="48" font="medium" align="C" color="FFF4E6B0" '
            'text="SHARE_REACTION"/>\n' % (w - 112) +
            '\t<Widget name="reaction_line_center" x="%d" y="%d" width="0" height="0"/>\n' % (w // 2, 100) +
            '\t<ReactionLogItem name="reaction_line" width="300" height="56">\n' + slots +
            '\t</ReactionLogItem>\n' +
            switches + buttons +
            '\t<Button name="close" image="close.png" x="%d" y="8" width="40" height="40"/>\n' % (w - 48) +
            '</Dialog>\n')


def star(size, filled):
    """A five-pointed star: golden when filled, a grey outline otherwise."""
    c = (size - 1) / 2.0
    outer = size / 2.0 - 1

    def inside(x, y, shrink):
        d = math.hypot(x - c, y - c)
        angle = math.atan2(y - c, x - c) + math.pi / 2
        sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
        # Radius of the star's edge along this angle: tips at outer, notches at 0.45 of it.
        edge = outer * (1 - 0.55 * (1 - abs(2 * sector - 1))) - shrink
        return d <= edge

    def pixel(x, y):
        if not inside(x, y, 0):
            return (0, 0, 0, 0)
        if filled:
            return (250, 196, 40, 255)
        return (70, 60, 50, 255) if inside(x, y, max(2, size // 12)) else (190, 180, 160, 255)
    return png(size, size, pixel, alpha=True)


def rate_caption(name, w, h, key, font):
    return ('\t\t<Text name="%s_text" width="%d" height="%d" font="%s" align="C" color="FF3A2A14" text="%s"/>\n'
            % (name, w, h, font, key))


def rate_box(landscape):
    """Five star buttons (each "star_full" over "star_empty") that blink when
    "rate" is tapped without a rating, "dislike", "rate" (grey until a star is
    chosen, then red) and "like", and "close"."""
    w, h = (480, 300) if landscape else (300, 300)
    x, y = ((1024 - w) // 2, (768 - h) // 2) if landscape else ((320 - w) // 2, (568 - h) // 2)
    star_size, step = (48, 56) if landscape else (44, 50)
    stars_w = 4 * step + star_size
    stars = ""
    for i in range(1, 6):
        stars += ('\t\t<Button name="star%d" x="%d" y="0" width="%d" height="%d">\n' % (i, (i - 1) * step, star_size,
                                                                                         star_size) +
                  '\t\t\t<Image name="star_empty" image="/message_box/rate_star_empty.png" width="%d" height="%d"/>\n'
                  % (star_size, star_size) +
                  '\t\t\t<Image name="star_full" image="/message_box/rate_star_full.png" width="%d" height="%d" '
                  'visible="0"/>\n' % (star_size, star_size) +
                  '\t\t</Button>\n')
    button_w = 136 if landscape else 88
    font = "medium" if landscape else "small"
    left = (w - 3 * button_w - 16) // 2
    buttons = ""
    for index, (name, key) in enumerate((("dislike", "RATE_DISLIKE"), ("rate", "RATE_BUTTON"), ("like", "RATE_LIKE"))):
        bx = left + index * (button_w + 8)
        if name == "rate":
            buttons += ('\t<Button name="rate" x="%d" y="%d" width="%d" height="48">\n' % (bx, h - 72, button_w) +
                        '\t\t<Image name="gray" image="/message_box/button_gray.png" width="%d" height="48"/>\n'
                        % button_w +
                        '\t\t<Image name="red" image="/message_box/button.png" width="%d" height="48" visible="0"/>\n'
                        % button_w +
                        rate_caption(name, button_w, 48, key, font) + '\t</Button>\n')
        else:
            buttons += ('\t<Button name="%s" image="button.png" x="%d" y="%d" width="%d" height="48">\n'
                        % (name, bx, h - 72, button_w) + rate_caption(name, button_w, 48, key, font) + '\t</Button>\n')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="rate_box" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n' % (x, y, w, h) +
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            '\t<Text name="message" x="24" y="40" width="%d" height="72" font="medium" align="C" color="FFF4E6B0" '
            'text="RATE_GAME_STARS"/>\n' % (w - 48) +
            '\t<Widget name="stars" x="%d" y="128" width="%d" height="%d">\n' % ((w - stars_w) // 2, stars_w, star_size) +
            stars +
            '\t\t<AnimController name="blink" autoPlay="0">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxAlpha duration="0.15" from="1" to="0.3"/>\n'
            '\t\t\t\t<EfxAlpha duration="0.15" from="0.3" to="1"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t</Widget>\n' +
            buttons +
            '\t<Button name="close" image="close.png" x="%d" y="8" width="40" height="40"/>\n' % (w - 48) +
            '</Dialog>\n')


def rate_feedback_box(landscape):
    """The feedback box: a word of regret, "complain" (the support page) and
    "close"."""
    w, h = (480, 260) if landscape else (300, 260)
    x, y = ((1024 - w) // 2, (768 - h) // 2) if landscape else ((320 - w) // 2, (568 - h) // 2)
    button_w = 200 if landscape else 160
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="rate_feedback_box" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            % (x, y, w, h) +
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            '\t<Text name="message" x="24" y="48" width="%d" height="112" font="medium" align="C" color="FFF4E6B0" '
            'text="RATE_FEEDBACK_MESSAGE"/>\n' % (w - 48) +
            '\t<Button name="complain" image="button.png" x="%d" y="%d" width="%d" height="48">\n'
            % ((w - button_w) // 2, h - 72, button_w) +
            rate_caption("complain", button_w, 48, "RATE_COMPLAIN", "medium") +
            '\t</Button>\n'
            '\t<Button name="close" image="close.png" x="%d" y="8" width="40" height="40"/>\n' % (w - 48) +
            '</Dialog>\n')


def main():
    write("data/achievements.xml", definitions())
    write("data/achievements.plist", id_list())
    for language in ("EN", "RU"):
        write("localization/%s/achievements.xml" % language, localization_file(texts(), language))
    for folder, scale in (("1024x768", 1), ("2048x1536", 2), ("640x1136", 2)):
        base = "resolution/%s/achievements/" % folder
        for index, (achievement_id, *_) in enumerate(ACHIEVEMENTS):
            write(base + achievement_id + ".png", medal(ICON * scale, index))
            write(base + "2x/" + achievement_id + ".png", medal(2 * ICON * scale, index))
        write(base + "lock_achievement.png", lock(ICON * scale))
        write("resolution/%s/message_box/rate_star_full.png" % folder, star(48 * scale, True))
        write("resolution/%s/message_box/rate_star_empty.png" % folder, star(48 * scale, False))
    for folder, landscape in (("1024x768", True), ("320x568", False)):
        write("aspect/%s/message_box/message_box_achievement.xml" % folder, achievement_box(landscape))
        write("aspect/%s/message_box/message_box_share_reaction.xml" % folder, share_reaction_box(landscape))
        write("aspect/%s/message_box/message_box_rate_new.xml" % folder, rate_box(landscape))
        write("aspect/%s/message_box/message_box_rate2_new.xml" % folder, rate_feedback_box(landscape))


if __name__ == "__main__":
    main()
