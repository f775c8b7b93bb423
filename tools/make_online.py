#!/usr/bin/env python3
"""Writes the sample bundle's reminder plan and the online texts.

bundle/data/notifications.xml: two intervals and the entries "0" (the package
the player is on), "main_game_2", "quest_1" and the element entry "Steam".
bundle/localization/EN/online.xml and RU/online.xml: the reminder bodies and
their open-button texts, the hint and light notices, the server reward box and
the push switch boxes, the cloud save's boxes and dialog texts.
"""

from make_bundle import localization_file, write

INTERVALS = [86400, 259200]

# (entry name, element flag, [(text prefix, action prefix)])
ENTRIES = [
    ("0", False, [("NOTIFY_CURRENT_", "CONFIRM_NOTIFY_CURRENT_")]),
    ("main_game_2", False, [("NOTIFY_SEASONS_", "CONFIRM_NOTIFY_SEASONS_")]),
    ("quest_1", False, [("NOTIFY_QUEST_", "CONFIRM_NOTIFY_QUEST_")]),
    ("Steam", True, [("NOTIFY_STEAM_", "CONFIRM_NOTIFY_STEAM_")]),
]

TEXTS = {
    "NOTIFY_CURRENT_1": ("{1} and {2} are waiting for you: what do they make?",
                         "{1} и {2} ждут вас: что из них получится?"),
    "CONFIRM_NOTIFY_CURRENT_1": ("Try it", "Попробовать"),
    "NOTIFY_CURRENT_2": ("{1} + {2} = {res}. Come back and see!", "{1} + {2} = {res}. Возвращайтесь и проверьте!"),
    "CONFIRM_NOTIFY_CURRENT_2": ("Play", "Играть"),
    "NOTIFY_SEASONS_1": ("The seasons are turning: new elements wait.", "Времена года сменяются: ждут новые элементы."),
    "CONFIRM_NOTIFY_SEASONS_1": ("Play", "Играть"),
    "NOTIFY_QUEST_1": ("Your quest is not finished yet.", "Ваш квест ещё не закончен."),
    "CONFIRM_NOTIFY_QUEST_1": ("Continue", "Продолжить"),
    "NOTIFY_STEAM_1": ("You made steam. What else can it make?", "Вы получили пар. Что ещё из него выйдет?"),
    "CONFIRM_NOTIFY_STEAM_1": ("Find out", "Узнать"),
    "NOTIFY_HINT_1_A": ("A free hint is ready.", "Бесплатная подсказка готова."),
    "CONFIRM_NOTIFY_HINT_1_A": ("Use it", "Взять"),
    "NOTIFY_HINT_2_A": ("A free element hint is ready.", "Бесплатная подсказка элемента готова."),
    "CONFIRM_NOTIFY_HINT_2_A": ("Use it", "Взять"),
    "NOTIFY_HINT_3_A": ("A free reaction hint is ready.", "Бесплатная подсказка реакции готова."),
    "CONFIRM_NOTIFY_HINT_3_A": ("Use it", "Взять"),
    "NOTIFY_PENTAGRAM_A": ("Your light is full again.", "Ваш свет снова полон."),
    "CONFIRM_NOTIFY_PENTAGRAM_A": ("Play", "Играть"),
    "CONFIRM_NOTIFY_DEFAULT": ("Open", "Открыть"),
    "SERVER_REWARD_BONUS_MESSAGEBOX": ("The game gives you mana!", "Игра дарит вам ману!"),
    "MESSAGEBOX_SET_BONUSES_ON": ("Get bonuses and news by push messages?", "Получать бонусы и новости в уведомлениях?"),
    "OPTIONS_PUSH": ("Bonuses by push", "Push-бонусы"),
    "MESSAGEBOX_FAIL_SET_BONUS": ("Push messages could not be switched on.", "Не удалось включить уведомления."),
    "MESSAGEBOX_SET_BONUSES_OFF": ("Stop bonuses and news by push messages?",
                                   "Больше не получать бонусы и новости в уведомлениях?"),
}

# The cloud save: its boxes, its dialog and the plural forms of "ELEMENTS"
# (a digit before the key for that last digit, "x" and a digit for the teens,
# "1x" for every other count).
CLOUD_TEXTS = {
    "MESSAGEBOX_CLOUD_TITLE": ("Cloud save", "Облачное сохранение"),
    "MESSAGEBOX_CLOUD_LOCAL": ("On this device", "На этом устройстве"),
    "MESSAGEBOX_CLOUD_REMOTE": ("In the cloud", "В облаке"),
    "MESSAGEBOX_CLOUD_UNKNOWN": ("Sign in to see your cloud save.", "Войдите, чтобы увидеть сохранение в облаке."),
    "MESSAGEBOX_CLOUD_UPLOAD": ("Upload", "Загрузить"),
    "MESSAGEBOX_CLOUD_DOWNLOAD": ("Restore", "Восстановить"),
    "MESSAGEBOX_CLOUD_SIGN_IN": ("Sign in with Facebook", "Войти через Facebook"),
    "MESSAGEBOX_CLOUD_ELEMENTS": ("elements", "элементов"),
    "MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS": ("in the main game", "в основной игре"),
    "MESSAGEBOX_CLOUD_QUESTS_ELEMENTS": ("in quests", "в квестах"),
    "MESSAGEBOX_CLOUD_PUZZLES_ELEMENTS": ("in puzzles", "в головоломках"),
    "ELEMENTS": ("elements", "элементов"),
    "1ELEMENTS": ("element", "элемент"),
    "2ELEMENTS": ("elements", "элемента"),
    "3ELEMENTS": ("elements", "элемента"),
    "4ELEMENTS": ("elements", "элемента"),
    "x1ELEMENTS": ("elements", "элементов"),
    "1xELEMENTS": ("elements", "элементов"),
    "MESSAGEBOX_CLOUD_UPLOAD_SUCCESS": ("Your progress is saved in the cloud.", "Ваш прогресс сохранён в облаке."),
    "MESSAGEBOX_CLOUD_UPLOAD_ERROR": ("The progress could not be saved in the cloud. Try again?",
                                      "Не удалось сохранить прогресс в облаке. Попробовать ещё раз?"),
    "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR": ("The cloud save could not be read. Try again?",
                                        "Не удалось прочитать сохранение из облака. Попробовать ещё раз?"),
    "MESSAGEBOX_CLOUD_REPLACE_SUCCESS": ("Your progress was restored from the cloud.",
                                         "Ваш прогресс восстановлен из облака."),
    "MESSAGEBOX_CLOUD_UPLOAD_WARNING": ("Replace the cloud save with the progress on this device?",
                                        "Заменить сохранение в облаке прогрессом с этого устройства?"),
    "MESSAGEBOX_CLOUD_DOWNLOAD_WARNING": ("Replace the progress on this device with the cloud save?",
                                          "Заменить прогресс на этом устройстве сохранением из облака?"),
    "MESSAGEBOX_CLOUD_FACEBOOK": ("Sign in with Facebook to use the cloud save.",
                                  "Войдите через Facebook, чтобы пользоваться облачным сохранением."),
    "MESSAGEBOX_CLOUD_NO_SIGN_IN": ("The cloud save needs a sign-in, which this device does not offer.",
                                    "Для облачного сохранения нужен вход, а на этом устройстве его нет."),
    "MESSAGEBOX_CLOUD_STEAM": ("Sign in to Steam to use the cloud save.",
                               "Войдите в Steam, чтобы пользоваться облачным сохранением."),
    "MESSAGEBOX_FACEBOOK_CONNECT_ERROR": ("Could not sign in with Facebook. Try again?",
                                          "Не удалось войти через Facebook. Попробовать ещё раз?"),
}


def plan():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Notifications>"]
    for seconds in INTERVALS:
        lines.append('\t<Interval value="%d"/>' % seconds)
    for name, element, notes in ENTRIES:
        lines.append('\t<Episode name="%s"%s>' % (name, ' element="1"' if element else ""))
        for text, action in notes:
            lines.append('\t\t<Notification text="%s" action="%s"/>' % (text, action))
        lines.append("\t</Episode>")
    lines.append("</Notifications>")
    return "\n".join(lines) + "\n"


def texts(language):
    return localization_file(dict(TEXTS, **CLOUD_TEXTS), language)


def main():
    write("data/notifications.xml", plan())
    for language in ("EN", "RU"):
        write("localization/%s/online.xml" % language, texts(language))


if __name__ == "__main__":
    main()
