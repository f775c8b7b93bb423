#!/usr/bin/env python3
"""Writes the social texts of the sample bundle.

bundle/localization/EN/social.xml and RU/social.xml: the reaction share
templates ("SOCIAL_TEMPLATE_0" to "_3" for one result, "_4" for more; "{1}",
"{2}" the sources, "{3}" the results, "%s" the player), the tweet template
(three "%s": sources and results), the player's stand-in name and the
answers of the Facebook and Twitter requests.
"""

from make_bundle import localization_file, write

TEXTS = {
    "SOCIAL_TEMPLATE_0": ("%s mixed {1} and {2} and got {3}!", "%s смешал {1} и {2} и получил {3}!"),
    "SOCIAL_TEMPLATE_1": ("%s made {3} out of {1} and {2}.", "%s создал {3} из {1} и {2}."),
    "SOCIAL_TEMPLATE_2": ("{1} + {2} = {3}: %s found it!", "{1} + {2} = {3}: %s открыл это!"),
    "SOCIAL_TEMPLATE_3": ("%s discovered {3}. Can you?", "%s открыл {3}. А вы сможете?"),
    "SOCIAL_TEMPLATE_4": ("%s mixed {1} and {2} and got {3} at once!",
                          "%s смешал {1} и {2} и получил сразу {3}!"),
    "SOCIAL_TWITTER_TEMPLATE": ("I mixed %s and %s and got %s!", "Я смешал %s и %s и получил %s!"),
    "SOCIAL_USERNAME_DUMMY": ("A player", "Игрок"),
    "FACEBOOK_SENT_SUCCESS": ("Posted to Facebook.", "Опубликовано в Facebook."),
    "FACEBOOK_SENT_FAIL": ("Could not post to Facebook.", "Не удалось опубликовать в Facebook."),
    "TWITTER_SENT_SUCCESS": ("Your tweet was sent.", "Твит отправлен."),
    "TWITTER_SENT_FAIL": ("Could not send the tweet.", "Не удалось отправить твит."),
    "TWITTER_PLEASE_LOGIN": ("Sign in to Twitter first.", "Сначала войдите в Twitter."),
    "OPTIONS_CHECK_TWITTER": ("Share on Twitter", "Делиться в Twitter"),
    "TWITTER_PLEASE_ALLOW": ("Allow the game to use your Twitter account.",
                             "Разрешите игре пользоваться вашей учётной записью Twitter."),
}


def texts(language):
    return localization_file(TEXTS, language)


def main():
    for language in ("EN", "RU"):
        write("localization/%s/social.xml" % language, texts(language))


if __name__ == "__main__":
    main()
