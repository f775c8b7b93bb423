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

import make_menus
import make_showcase

from make_bundle import MANA_PICTURE, png, write
import make_achievements

# The flat colours of the screen backgrounds (tests look for them).
BACKGROUNDS = {
    "bkg_main": (46, 98, 74),
    "bkg_options": (112, 64, 40),
    "bkg_credits": (58, 52, 110),
    "bkg_shop": (36, 78, 96),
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
    ("Credits", "credits.xml", "LayoutCredits"),
    ("QuestsMenu", "quests_menu.xml", "QuestsMenu"),
    ("PuzzlesMenu", "puzzles_menu.xml", "PuzzlesMenu"),
    ("MiniGamesMenu", "minigames_menu.xml", "MiniGamesMenu"),
    ("PinCode", "pin_code.xml", "PinCode"),
    # Drawn by tools/make_bonus.py.
    ("Fortune", "fortune.xml", "Fortune"),
    # Drawn by tools/make_ads.py.
    ("Lootsie", "lootsie.xml", "LootsieLayout"),
    # The achievements list (tools/make_achievements.py makes its data and pictures).
    ("Achievements", "achievements.xml", "LayoutAchievements"),
]


def settings_screens(landscape):
    """The options (with the language choice on the tablet) and the phone's language screen."""
    if landscape:
        return [("Options", "options.xml", "LayoutOptionsLandscape")]
    return [("Options", "options.xml", "LayoutOptions"), ("Language", "language.xml", "LayoutLanguage")]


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


def menu_screens(landscape):
    """The play menu: a page of items beside the episode tree on a tablet, a
    column of entries on a phone."""
    return [("PlayMenu", "play_menu.xml", "PlayMenuLandscape" if landscape else "PlayMenu")]


# The mini-games' screens (their files are written by tools/make_minigames.py).
MINIGAME_SCREENS = [("ZuzavErur", "zuzaverur.xml", "Layout"), ("Zarovuda", "zarovuda.xml", "Layout")]


def layouts_file(landscape):
    aspect = "landscape" if landscape else "portrait"
    rows = "".join('\t<Layout name="%s" xml="%s" class="%s"/>\n' % s
                   for s in SCREENS + settings_screens(landscape) + menu_screens(landscape) + game_screens(landscape) + status_screens(landscape)
                   + MINIGAME_SCREENS + puzzle_screens(landscape) + PLANET_SCREENS
                   + make_showcase.SCREENS)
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
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
            menu_gallery(width > height) +
            '\t<Image name="logo" image="/menus/logo.png" x="%d" y="%d" width="%d" height="%d">\n'
            % (logo_x, logo_y, logo_w, logo_h) +
            LOGO_ANIMATION +
            '\t</Image>\n' +
            sparkle(logo_x + logo_w - SPARKLE_SIZE + 8, logo_y - 8) +
            title("GAME_TITLE", width, height // 6 + logo_h + 24) +
            menu_buttons(width, height // 6 + logo_h + 112) +
            menu_counters(width, height // 6 + logo_h + 112) +
            play_button(width, height // 6 + logo_h + 112 + len(MENU_BUTTONS) * (MENU_BUTTON[1] + 16)) +
            menu_star(width, height) +
            sparks(width, height) +
            toolbar_button(width) +
            fortune_button(width, height) + quest_unlock_button(width, height) +
            encyclopedia_button(width, height) +
            chest_button(width, height) +
            notification_popup(width, height) +
            promo_banner(width, height) +
            featured_banner(width, height) +
            cloud_button(width, height) +
            achievements_button(width, height) +
            make_showcase.showcase_button(width, height) +
            '</Layout>\n')


# ---- the achievements: the main menu's button and the list screen
def achievements_button(width, height):
    """The way to the achievements: left of the fortune button on the tablet
    (the band below the quest buttons stays clear for the menu's sparks); on
    the phone at the left edge between the logo and the menu buttons, left of
    the title (the bottom row is full), narrow enough to leave the title's
    longest form clear."""
    if width > height:
        return small_button("achievements", width - 216, height // 2, "ACHIEVEMENTS_BUTTON",
                            '<Click cmd="layout" param="Achievements"/>')
    return small_button("achievements", 4, 192, "ACHIEVEMENTS_BUTTON",
                        '<Click cmd="layout" param="Achievements"/>', width=72)


def achievements_screen(width, height):
    """Every achievement's entry (picture, name, description, the rewards
    service's points) in a scrolled list, the progress text, "reset" and
    "game_center" beside "back", and the controller "crossfade"."""
    landscape = width > height
    list_x, list_y = (112, 132) if landscape else (8, 114)
    # A phone row holds the name and three lines of description.
    entry_h, icon = (88, 64) if landscape else (90, 56)
    # The list stacks its rows; on the phone it shows four whole ones and
    # the top of the next under the arrow toward more (24 high, 5 above
    # the bottom), too little of it to read beneath the arrow.
    list_w, list_h = (width - 224, height - 132 - 88) if landscape else (width - 16, 4 * entry_h + 29)
    entries = ""
    for index, (achievement_id, *_) in enumerate(make_achievements.ACHIEVEMENTS):
        text_x = icon + 20
        entries += ('		<Button name="a%s" image="/artifacts_menu/slot.png" x="0" y="%d" width="%d" height="%d">\n'
                    % (achievement_id, index * (entry_h + 8), list_w, entry_h) +
                    '\t\t\t<Image name="icon" x="8" y="%d" width="%d" height="%d"/>\n'
                    % ((entry_h - icon) // 2, icon, icon) +
                    '\t\t\t<Text name="atext_name" x="%d" y="6" width="%d" height="30" font="medium" align="W" '
                    'color="FF302010"/>\n' % (text_x, list_w - text_x - 72) +
                    '\t\t\t<Text name="atext" x="%d" y="36" width="%d" height="%d" font="small" align="W" '
                    'color="FF504030"/>\n' % (text_x, list_w - text_x - 72, entry_h - 42) +
                    '\t\t\t<Image name="lootsieRewarded" image="/shop/icon_key.png" x="%d" y="8" width="24" '
                    'height="24" visible="0"/>\n' % (list_w - 64) +
                    '\t\t\t<Text name="lootsiePointAmount" x="%d" y="36" width="60" height="24" font="small" '
                    'align="C" color="FF302010"/>\n' % (list_w - 68) +
                    '\t\t</Button>\n')
    bottom = height - 56
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Achievements">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
            title("ACHIEVEMENTS_TITLE", width, 24 if landscape else 20) +
            '\t<Text name="achi_percent" x="0" y="%d" width="%d" height="32" font="medium" align="C" '
            'color="FFFFFFFF"/>\n' % (80 if landscape else 76, width) +
            '\t<ScrollView name="list" x="%d" y="%d" width="%d" height="%d" slider="/interface/scroller.png" '
            'sliderx="%d">\n' % (list_x, list_y, list_w, list_h, list_w - 12) +
            entries +
            '\t</ScrollView>\n' +
            small_button("back", 8, bottom, "BACK_TITLE", '<Click cmd="layout" param="back"/>') +
            small_button("reset", width - 104, bottom, "RESET_TITLE",
                         '<Click cmd="reset" handler="cur_layout" param="1"/>') +
            small_button("game_center", (width - 96) // 2, bottom, "GAME_CENTER_TITLE",
                         '<Click cmd="goto_game_center" handler="cur_layout"/>') +
            '\t<AnimController name="crossfade" autoPlay="0">\n'
            '\t\t<EfxAlpha path="../list" duration="0.3" from="0" to="1"/>\n'
            '\t</AnimController>\n'
            '</Layout>\n')


# The cross-promotion banner of the main menu: left of the logo on the phone,
# under the gallery on the tablet, clear of every button.
def promo_banner(width, height):
    x, y, w, h = (112, 600, 240, 120) if width > height else (4, 104, 56, 72)
    return ('\t<MainMenuPromoWidget name="promo" show_animation="SlideFromRight" x="%d" y="%d" width="%d" '
            'height="%d" z="150">\n'
            '\t\t<Image name="promo_image" x="0" y="0" width="%d" height="%d"/>\n'
            '\t</MainMenuPromoWidget>\n' % (x, y, w, h, w, h))


# The featured banners of the main menu: the widget takes its picture's size
# (240 x 120 in the sample), drawn at full size left of the title on the
# tablet (clear of the corner (40, 40), above the gallery) and at a quarter
# on the phone in the gap between the mana counter and the logo. Each banner
# slides in from beyond the screen's left edge.
def featured_banner(width, height):
    x, y, scale = (40, 140, 1) if width > height else (150, 58, 0.25)
    return ('\t<FeaturedImage name="featured" x="%d" y="%d" width="240" height="120" center_x="0" center_y="0"%s '
            'z="150"/>\n' % (x, y, '' if scale == 1 else ' scale="%g"' % scale))


# ---- the notification popup (entries of the notification log, one at a time)
def notification_popup(width, height):
    """Over free space covering no button: the band above the logo on the
    tablet, left of the bank button, the lower half of the logo on the phone (the band under the title
    holds the showcase's entry and button).
    Hidden until "show_achi" plays it: it shows for three seconds, then
    reports the end of its animation; the screen allows popups half a second
    after it appears."""
    x, y, w, h = (188, 20, 432, 80) if width > height else (16, 150, 240, 36)
    side = h - 8
    # The message keeps 12 units from the panel's right edge, clear of its
    # rim: on the phone the panel, lower than its picture's corners, is drawn
    # stretched whole, its rim 7.5 units wide. The longest message ("Открыт
    # новый эпизод: Остров сокровищ") takes two lines on the phone; on the
    # tablet it and the present's ("Подарок: 10 подсказок за ваши открытия!",
    # 323 units) each stay on one line within the message's width.
    msg_w = w - side - 24
    # On the phone it is drawn over the logo.
    z = 90 if width > height else 160
    return ('\t<Notification name="notification" x="%d" y="%d" width="%d" height="%d" z="%d" visible="0">\n'
            % (x, y, w, h, z) +
            '\t\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            '\t\t<Button name="clicker" width="%d" height="%d"/>\n' % (w, h) +
            '\t\t<Image name="icon" x="4" y="4" width="%d" height="%d" visible="0"/>\n' % (side, side) +
            '\t\t<Text name="msg" x="%d" y="0" width="%d" height="%d" font="small" align="W" color="FFF4E6B0"/>\n'
            % (side + 12, msg_w, h) +
            '\t\t<AnimController name="notification_show" autoPlay="0" events="show_achi">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxVisible path=".." visible="1"/>\n'
            '\t\t\t\t<EfxAlpha path=".." duration="0.25" from="0" to="1"/>\n'
            '\t\t\t\t<EfxWait duration="3"/>\n'
            '\t\t\t\t<EfxAlpha path=".." duration="0.25" from="1" to="0"/>\n'
            '\t\t\t\t<EfxVisible path=".." visible="0"/>\n'
            '\t\t\t\t<EfxSendEvent event="event_achievement_animation_end"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t</Notification>\n'
            '\t<AnimController name="notification_allow">\n'
            '\t\t<EfxSendEvent event="e_notification_can_show" delay="0.5"/>\n'
            '\t</AnimController>\n')


# ---- the chest offer's button (tools/make_bonus.py makes its boxes and pictures)
def chest_button(width, height):
    """Hidden until an offer window opens: above the fortune button on the
    tablet, right of the title above the menu buttons on the phone; its
    countdown under the chest, shown for as long as the window runs. A
    controller on "chest_hide" hides it again."""
    # The countdown is centred under the chest, wide enough for days and hours.
    timer_w, timer_h = 80, 20
    if width > height:
        x, y, side = width - 104, height // 2 - 136, 80
        timer_y = side
    else:
        # On the phone the right end of the band under the title (from 258)
        # shows the showcase's button for half a minute at a time, over the
        # screen (tools/make_showcase.py): the countdown ends above it, its
        # ink (15 high, from half a unit below the label's top) 3 units clear
        # of the button. The countdown starts on the clear bottom rim of the
        # chest's picture and the chest's clear top rim lies under the
        # cloud button's last units (146..194; tools/make_bonus.py draws the
        # chest between 0.22 and 0.88 of its height).
        side = 56
        timer_y, timer_h = side - 6, 16
        x, y = width - 68, 258 - 3 - (timer_y + timer_h)
    return ('\t<ChestButton name="chest" image="/bonus/chest.png" x="%d" y="%d" width="%d" height="%d" visible="0">\n'
            '\t\t<Text name="timer_text" x="%d" y="%d" width="%d" height="%d" font="small" align="C" '
            'color="FFF4E6B0"/>\n'
            '\t\t<AnimController name="chest_hider" autoPlay="0" events="chest_hide">\n'
            '\t\t\t<EfxVisible path=".." visible="0"/>\n'
            '\t\t</AnimController>\n'
            '\t</ChestButton>\n' % (x, y, side, side, (side - timer_w) // 2, timer_y, timer_w, timer_h))


def fortune_button(width, height):
    """The way to the fortune wheel: a captioned button at the right edge on the
    tablet (away from the sparks' strip), in the bottom left corner on the phone."""
    x, y = (width - 112, height // 2) if width > height else (8, height - 56)
    return small_button("fortune", x, y, "FORTUNE_BUTTON",
                        '<Click cmd="layout" param="Fortune"/>')


def encyclopedia_button(width, height):
    """The way to the encyclopedia: under the fortune button on the tablet, in
    the bottom right corner on the phone."""
    x, y = (width - 112, height // 2 + 64) if width > height else (width - 104, height - 56)
    return small_button("encyclopedia", x, y, "ENCYCLOPEDIA_BUTTON",
                        '<Click cmd="layout" param="Encyclopedia"/>', inset=8)


# ---- the main menu's starry carousel
# A box in free space: on the tablet the left column beside the buttons, below
# the title band and above the sparks' height (its row of dots on top, the
# carousel under it); on the phone the top-left corner beside the mana
# counter. The box comes first in the screen, so every other widget draws
# over its star field.
GALLERY_BOX = {True: (40, 336, 260, 224), False: (0, 0, 96, 92)}
GALLERY_ITEMS = 5
GALLERY_REPLACEABLE = (2, 3)
# Item pictures: pale blues and violets, no warm colour (the sparks' tests
# look for warm pixels beside the sparks).
GALLERY_COLOURS = [(120, 160, 230), (150, 130, 220), (110, 200, 220), (170, 180, 240), (130, 120, 200)]
STAR_PICTURES = 6
STAR_SIDE = 10


def menu_gallery(landscape):
    x, y, w, h = GALLERY_BOX[landscape]
    item = 112 if landscape else 44
    rays = item + item // 3
    top = 44 if landscape else 0
    gallery_h = h - top if landscape else h - 20
    items = ""
    for k in range(GALLERY_ITEMS):
        items += ('\t\t\t<Image name="item_%d" image="/play_menu/item_%d.png" width="%d" height="%d"%s>\n'
                  '\t\t\t\t<Image name="rays" image="/play_menu/rays.png" x="%d" y="%d" width="%d" height="%d" '
                  'z="50"/>\n'
                  '\t\t\t</Image>\n'
                  % (k, k, item, item, ' replaceable="1"' if k in GALLERY_REPLACEABLE else "",
                     (item - rays) // 2, (item - rays) // 2, rays, rays))
    control_y = 0 if landscape else h - 18
    arrows = (' prev="interface/gallery_prev.xml" next="interface/gallery_next.xml"' if landscape else "")
    moon = 24 if landscape else 12
    return ('\t<Widget name="gallery_box" x="%d" y="%d" width="%d" height="%d" z="10">\n' % (x, y, w, h) +
            '\t\t<Image name="moon" image="/play_menu/moon.png" x="4" y="%d" width="%d" height="%d"/>\n'
            % (top + 4, moon, moon) +
            '\t\t<MainMenuGallery name="gallery" y="%d" width="%d" height="%d" stars="150">\n' % (top, w, gallery_h) +
            items +
            '\t\t</MainMenuGallery>\n'
            '\t\t<GalleryControl name="gallery_control" y="%d" scroll="../gallery" offset="2" '
            'dot="interface/gallery_dot.xml"%s/>\n' % (control_y, arrows) +
            '\t\t<ParallaxController name="gallery_parallax">\n'
            '\t\t\t<Item path="../moon" from_x="4" to_x="%d" mode="x"/>\n'
            '\t\t\t<Source path="../gallery"/>\n'
            '\t\t</ParallaxController>\n'
            '\t</Widget>\n' % (w - moon - 4))


def gallery_item(size, colour):
    """A planet: a shaded disc with a lighter band."""
    c = (size - 1) / 2.0
    def pixel(x, y):
        d = math.hypot(x - c, y - c) / (size / 2.0)
        if d > 1.0:
            return (0, 0, 0, 0)
        shade = 1.0 - 0.4 * d
        band = 30 if abs(y - c * 0.8) < size / 10.0 else 0
        return tuple(min(255, int(v * shade) + band) for v in colour) + (255,)
    return png(size, size, pixel, alpha=True)


def gallery_star(size, points):
    """A pale star on transparency: a soft core with `points` thin rays."""
    c = (size - 1) / 2.0
    def pixel(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy) / (size / 2.0)
        if d > 1.0:
            return (0, 0, 0, 0)
        angle = math.atan2(dy, dx) * points / 2.0
        ray = max(0.0, math.cos(angle)) ** 8 * (1.0 - d)
        core = max(0.0, 1.0 - d * 3.0)
        a = min(255, int(255 * max(core, ray)))
        return (210, 225, 255, a)
    return png(size, size, pixel, alpha=True)


def write_gallery_pictures(base, scale, landscape_sizes):
    item = 112 if landscape_sizes else 44
    for k, colour in enumerate(GALLERY_COLOURS):
        write(base + "play_menu/item_%d.png" % k, gallery_item(item * scale, colour))
    rays = item + item // 3
    write(base + "play_menu/rays.png", disc(rays * scale, (190, 210, 255), soft=True))
    write(base + "play_menu/moon.png", disc((24 if landscape_sizes else 12) * scale, (220, 225, 240)))
    for k in range(STAR_PICTURES):
        write(base + "play_menu/star_%02d.png" % (k + 1), gallery_star(STAR_SIDE * scale, 4 + k % 3 * 2))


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


def blink(x, y, size=BLINK_SIZE):
    """A light that blinks once after random pauses of 2 to 4 seconds."""
    frames = "".join('\t\t<Frame image="/menus/blink_%d.png"/>\n' % i for i in range(BLINK_FRAMES))
    return ('\t<PeriodicAnimation name="blink" x="%d" y="%d" width="%d" height="%d" period="3,1">\n%s'
            '\t</PeriodicAnimation>\n' % (x, y, size, size, frames))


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


def sparks(width, height):
    """Rising sparks (tools/make_particles.py) below the buttons, over plain
    background: they rise at most 80 units (40 on the phone) from a strip 120
    units wide."""
    return ('\t<Particles name="sparks" file="/particles/sparks.ps" x="%d" y="%d"/>\n'
            % (width // 2, height - 24 if width < height else height - 118))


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


# Counters, progress bars and badges: pictures in design units.
BADGE = 24
MANA_ICON = 24
MANA_GLOW = 40
BAR_HEIGHT = 24
# The colours of the badge pictures for 1, 2 and 3 (and more).
BADGE_COLOURS = {
    "badge": [(220, 60, 50), (230, 130, 40), (200, 40, 160)],
    "progress_badge": [(60, 160, 220), (40, 190, 120), (120, 90, 230)],
}
BAR_COLOURS = {"bar_bkg": (50, 48, 70), "bar_fill": (240, 170, 40)}


def badge_files(kind):
    return "".join("\t\t<File>menus/%s_%d.png</File>\n" % (kind, n) for n in (1, 2, 3))


def menu_counters(width, top):
    """The main menu's package percentage (under the title, clear of the menu
    buttons), the progress badge on the
    options button, the mana counter and, beside it, the button "bank" (the
    bank screen "ShopMoney"). The counter stands left of the toolbar button in
    the top right corner; on the phone it is narrower and a narrow bank button
    sits below it, between the carousel in the top left corner, the featured
    banner and the logo."""
    landscape = width > 400
    left = (width - MENU_BUTTON[0]) // 2
    progress_w = 200 if landscape else 100
    progress_y = top - 48
    mana_w = 200 if landscape else 136
    mana_x = width - TOOLBAR - 16 - 8 - mana_w if landscape else GALLERY_BOX[False][2] + 4
    mana_y = 16 if landscape else 4
    bank_x, bank_y, bank_w = (mana_x - 100, 12, 96) if landscape else (mana_x - 2, mana_y + 42, 50)
    # The badge on the options button's left end: on the tablet at its top
    # corner; on the phone, where the showcase entry stands just above the
    # button, halfway down its edge, on that button only.
    badge_y = top - BADGE // 2 if landscape else top + (MENU_BUTTON[1] - BADGE) // 2
    return ('\t<GameProgressWidget name="progress" game="main_game_1" x="%d" y="%d" width="%d" height="32">\n'
            '\t\t<Text name="value" width="%d" height="32" font="medium" align="C" color="%s"/>\n'
            '\t</GameProgressWidget>\n'
            % ((width - progress_w) // 2, progress_y, progress_w, progress_w, TITLE_COLOR) +
            '\t<QuestProgressBadge name="progress_badge" x="%d" y="%d" z="200">\n'
            % (left - BADGE // 2, badge_y) + badge_files("progress_badge") +
            '\t</QuestProgressBadge>\n'
            '\t<ManaWidget name="mana" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t<Image name="glow" image="/menus/mana_glow.png" x="0" y="0" width="%d" height="%d" z="90"/>\n'
            '\t\t<Image name="icon" image="/%s" x="0" y="8" width="%d" height="%d"/>\n'
            '\t\t<Text name="value" x="40" y="8" width="%d" height="24" font="medium" align="E"/>\n'
            '\t</ManaWidget>\n'
            % (mana_x, mana_y, mana_w, MANA_GLOW, MANA_GLOW, MANA_GLOW, MANA_PICTURE, MANA_ICON, MANA_ICON,
               mana_w - 50) +
            small_button("bank", bank_x, bank_y, "BANK_TITLE", '<Click cmd="show_bank"/>', bank_w))


def credits_counters(width, height):
    """The credits screen's score, which a short scale follows, and its bar,
    above and below the spinner in the middle."""
    bar_width = 400 if width > height else 240
    place = CREDITS_PLACES[width > height]
    return ('\t<ScoreWidget name="score" catch="e_credits_score" send="e_credits_score_play" two="1" '
            'x="%d" y="%d" width="%d" height="48">\n'
            '\t\t<Text name="value" width="%d" height="48" font="big" align="C" color="%s"/>\n'
            '\t\t<AnimController name="score_play" autoPlay="0" events="e_credits_score_play">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxScaleXY from_x="1" from_y="1" to_x="1.2" to_y="1.2" duration="0.1"/>\n'
            '\t\t\t\t<EfxScaleXY from_x="1.2" from_y="1.2" to_x="1" to_y="1" duration="0.1"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t</ScoreWidget>\n'
            % (place["score"] + (place["score"][2], TITLE_COLOR)) +
            '\t<ProgressBarWidget name="bar" event="e_credits_bar" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t<Properties>\n'
            '\t\t\t<Property key="dir">E</Property>\n'
            '\t\t\t<Property key="val">0.6</Property>\n'
            '\t\t</Properties>\n'
            '\t\t<Image name="bkg" image="/menus/bar_bkg.png" width="%d" height="%d"/>\n'
            '\t\t<Image name="bar" image="/menus/bar_fill.png" width="%d" height="%d"/>\n'
            '\t</ProgressBarWidget>\n'
            % ((width - bar_width) // 2, place["bar_y"], bar_width,
               BAR_HEIGHT, bar_width, BAR_HEIGHT, bar_width, BAR_HEIGHT))


def badge_disc(size, colour, rim=(250, 250, 250), dots=0):
    """A round badge face with a light rim and `dots` white dots across it."""
    c = (size - 1) / 2.0
    r = size / 2.0
    def pixel(x, y):
        d = math.hypot(x - c, y - c) / r
        if d > 1.0:
            return (0, 0, 0, 0)
        if d > 0.8:
            return rim + (255,)
        for i in range(dots):
            dx = c + (i - (dots - 1) / 2.0) * size * 0.22
            if math.hypot(x - dx, y - c) < size * 0.08:
                return (255, 255, 255, 255)
        return colour + (255,)
    return png(size, size, pixel, alpha=True)


def glow(size):
    """A soft yellow halo fading out from the centre."""
    c = (size - 1) / 2.0
    def pixel(x, y):
        d = math.hypot(x - c, y - c) / (size / 2.0)
        return (255, 230, 120, max(0, int(160 * (1.0 - d))))
    return png(size, size, pixel, alpha=True)


def bar(width, height, colour):
    """A flat bar face with a darker one-pixel edge."""
    edge = tuple(c // 2 for c in colour)
    def pixel(x, y):
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return edge
        return colour
    return png(width, height, pixel)


def counter_pictures(base, scale, width, height):
    for kind, colours in BADGE_COLOURS.items():
        for n, colour in enumerate(colours, 1):
            write(base + "%s_%d.png" % (kind, n), badge_disc(BADGE * scale, colour, dots=n))
    write(base + "mana_glow.png", glow(MANA_GLOW * scale))
    bar_width = 400 if width > height else 240
    for name, colour in BAR_COLOURS.items():
        write(base + name + ".png", bar(bar_width * scale, BAR_HEIGHT * scale, colour))


# The Credits list: a scrolling "credits_list" of nine lines (keys
# CREDITS_LINE_1 ... CREDITS_LINE_9 in the string tables), with its slider,
# which shows that more lines follow.
CREDITS_LINES = 9
CREDITS_LINE_HEIGHT = 50
CREDITS_LIST_HEIGHT = 150


def credits_list(width, height):
    list_w = min(600, width - 20)
    x = (width - list_w) // 2
    # Three lines show on the tablet, two on the phone: the credits show's
    # stage stands below the list.
    y, list_h = (180, CREDITS_LIST_HEIGHT) if width > height else (120, 2 * CREDITS_LINE_HEIGHT)
    # No arrow toward more lines: the view draws it in its middle, over a line.
    text = ('\t<ScrollView name="credits_list" x="%d" y="%d" width="%d" height="%d" '
            'slider="/interface/scroller.png" sliderx="%d" arrow_vertical_show="0">\n'
            % (x, y, list_w, list_h, list_w - 12))
    for line in range(1, CREDITS_LINES + 1):
        text += ('\t\t<Text name="credits_line_%d" width="%d" height="%d" font="big" align="C" '
                 'color="%s" text="CREDITS_LINE_%d"/>\n' % (line, list_w, CREDITS_LINE_HEIGHT, TITLE_COLOR, line))
    return text + '\t</ScrollView>\n'


# Below the Credits list: a grid of six sparkles, a row of offer slots flowed
# by "WidgetArrange", and a switchboard that answers "e_credits_shown" (sent
# 0.5 s after the screen appears) with a glow of the grid.
def credits_extras(width, height):
    place = CREDITS_PLACES[width > height]
    grid_x, grid_y, cell = place["grid"]
    text = ('\t<Grid name="credits_grid" x="%d" y="%d" width="%d" height="%d" cell_width="%d" cell_height="%d">\n'
            % (grid_x, grid_y, 3 * cell, 2 * cell, cell, cell))
    for index in range(6):
        text += ('\t\t<Image name="credits_cell_%d" image="/menus/sparkle_%d.png" width="%d" height="%d"/>\n'
                 % (index, index % SPARKLE_FRAMES, cell, cell))
    text += ('\t\t<AnimController name="credits_glow" events="e_credits_glow" autoPlay="0">\n'
             '\t\t\t<ActionChain>\n'
             '\t\t\t\t<EfxScaleXY duration="0.2" from_x="1" from_y="1" to_x="1.15" to_y="1.15"/>\n'
             '\t\t\t\t<EfxScaleXY duration="0.2" from_x="1.15" from_y="1.15" to_x="1" to_y="1"/>\n'
             '\t\t\t</ActionChain>\n'
             '\t\t</AnimController>\n'
             '\t</Grid>\n')
    offers_x, offers_y, slot_size, spring = place["offers"]
    offers_w = 3 * slot_size + 2 * spring
    text += ('\t<Widget name="credits_offers_panel" x="%d" y="%d" width="%d" height="%d">\n'
             % (offers_x, offers_y, offers_w, slot_size))
    text += '\t\t<Widget name="offers" width="%d" height="%d">\n' % (offers_w, slot_size)
    for slot in ("inappStarterKit", "inapp1", "inapp3"):
        text += ('\t\t\t<Widget name="%s">\n'
                 '\t\t\t\t<Image name="is_action" image="/menus/blink_1.png" width="%d" height="%d"/>\n'
                 '\t\t\t\t<Image name="default" image="/menus/blink_0.png" width="%d" height="%d"/>\n'
                 '\t\t\t</Widget>\n' % (slot, slot_size, slot_size, slot_size, slot_size))
    text += ('\t\t</Widget>\n'
             '\t\t<WidgetArrange name="credits_arrange" container="offers" spring="%d,8"/>\n'
             '\t</Widget>\n' % spring)
    text += ('\t<AnimController name="credits_shown">\n'
             '\t\t<EfxSendEvent event="e_credits_shown" delay="0.5"/>\n'
             '\t</AnimController>\n'
             '\t<EventSwitchWidget name="credits_switch" enable="1">\n'
             '\t\t<Case id="e_credits_shown" group="glow"/>\n'
             '\t\t<Group id="glow"><Event id="e_credits_glow">{"cmd":"play"}</Event></Group>\n'
             '\t</EventSwitchWidget>\n')
    return text


def slider(width, height):
    def pixel(x, y):
        edge = min(x, width - 1 - x, y, height - 1 - y)
        return (240, 228, 176, 220 if edge > 0 else 120)
    return png(width, height, pixel, alpha=True)


def shop_arrow(size, down):
    def pixel(x, y):
        depth = y if down else size - 1 - y
        half = (size - 1 - depth) / 2.0
        inside = abs(x - (size - 1) / 2.0) <= half and depth >= size // 4
        return (240, 228, 176, 230) if inside else (0, 0, 0, 0)
    return png(size, size, pixel, alpha=True)


# ---- the main menu's star and its keyframe player

def star_place(width, height):
    """The star's layout frame (x, y, size): beside the logo, clear of the
    corner (40, 40) and of the title band, on its whole path in from the left."""
    if width > height:
        return (700, 150, 64)
    return (260, 100, 48)


def menu_star_picture(size):
    """A five-pointed pale blue star with a darker rim, on transparency (cool,
    so it never reads as one of the warm sparks of the menu's particles)."""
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
        return (60, 90, 160, 255) if rim else (150, 200, 255, 255)
    return png(size, size, pixel, alpha=True)


def menu_star(width, height):
    """The star and "menu_anim": "intro" slides the star in from the left and
    fades it in over 0.8 s, then restarts the logo's animation at 1 s; "idle"
    rocks it once. The main menu tells no widget of its own that it appeared,
    so both stand in the pane "intro" of the pane controller "menu_panes"
    (which also reads the menu's "collapse"), whose switch tells its pane; the
    band of panes reaches no button."""
    x, y, size = star_place(width, height)
    band = y + size + 16
    t = "\t\t\t"
    return ('\t<PaneController name="menu_panes" events="collapse" width="%d" height="%d">\n' % (width, band) +
            '\t\t<Widget name="intro" width="%d" height="%d">\n' % (width, band) +
            t + '<Image name="star" image="/menus/star.png" x="%d" y="%d" width="%d" height="%d"/>\n'
            % (x, y, size, size) +
            t + '<AnimPlayer name="menu_anim" auto="intro" event="e_menu_anim">\n' +
            t + '\t<Anim name="intro">\n' +
            t + '\t\t<Target name="star">\n' +
            t + '\t\t\t<PositionFrame time="0" pos="%d, %d"/>\n' % (-size - 16, y) +
            t + '\t\t\t<PositionFrame time="0.8" pos="%d, %d"/>\n' % (x, y) +
            t + '\t\t</Target>\n' +
            t + '\t\t<Target name="star">\n' +
            t + '\t\t\t<ColorFrame time="0" color="00ffffff"/>\n' +
            t + '\t\t\t<ColorFrame time="0.8" color="ffffffff"/>\n' +
            t + '\t\t</Target>\n' +
            t + '\t\t<Target>\n' +
            t + '\t\t\t<EventFrame time="1" id="e_logo_anim">{"cmd":"play","force":true}</EventFrame>\n' +
            t + '\t\t</Target>\n' +
            t + '\t</Anim>\n' +
            t + '\t<Anim name="idle">\n' +
            t + '\t\t<Target name="star">\n' +
            t + '\t\t\t<RotateFrame time="0" angle="0"/>\n' +
            t + '\t\t\t<RotateFrame time="0.5" angle="10"/>\n' +
            t + '\t\t\t<RotateFrame time="1.5" angle="-10"/>\n' +
            t + '\t\t\t<RotateFrame time="2" angle="0"/>\n' +
            t + '\t\t</Target>\n' +
            t + '\t</Anim>\n' +
            t + '</AnimPlayer>\n' +
            '\t\t</Widget>\n'
            '\t</PaneController>\n')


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


def spinner_file(blade_size=BLADE, hub_size=HUB):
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
                   % (index, matrix(index * 22.5, 0, 0), matrix(0, 0, -blade_size[1] // 2),
                      matrix(180, 0, blade_size[1] // 2), matrix(0, -hub_size // 2, -hub_size // 2)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Animation>\n\t<FPS>%d</FPS>\n\t<Frames>\n%s\t</Frames>\n'
            '</Animation>\n' % (SPINNER_FPS, frames))


def credits_spinner(width, height):
    return ('\t<SWFAnim name="spinner" ani="anim/spinner.xml" x="%d" y="%d">\n'
            '\t\t<Event id="e_swf_half" percent="0.5"/>\n'
            '\t</SWFAnim>\n' % CREDITS_PLACES[width > height]["spinner"])


# ---------------------------------------------------------------- options: rewards and clips
# Beside "back", below the panes: the rewards screen and the intro clip's
# screen (both drawn by tools/make_ads.py, texts there too).
def options_ad_buttons(height):
    y = height - 64
    rows = [("rewards", 120, '\t\t<Event id="event_lootsie_show"/>\n', "OPTIONS_REWARDS"),
            ("intro", 216, '\t\t<Click cmd="layout" param="videoad_intro_layout"/>\n', "OPTIONS_INTRO")]
    return "".join('\t<Button name="%s" image="/menus/button_back.png" x="%d" y="%d" width="88" height="48">\n%s'
                   '\t\t<Text name="%s_text" width="88" height="48" font="small" align="C" color="FF302010" '
                   'text="%s"/>\n\t</Button>\n' % (name, x, y, action, name, key)
                   for name, x, action, key in rows)


def plain_screen(name, picture, key, width, height, back, extra="", back_y=None, back_h=48):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="%s">\n'
            '\t<BkgImage name="background" image="/menus/%s.png" z="0"/>\n' % (name, picture) +
            title(key, width, height // 8) + extra)
    if back:
        text += ('\t<Button name="back" image="/menus/button_back.png" x="16" y="%d" width="96" height="%d">\n'
                 '\t\t<Click cmd="layout" param="back"/>\n'
                 '\t\t<Text name="back_text" width="96" height="%d" font="medium" align="C" color="FF302010" '
                 'text="BACK_TITLE"/>\n'
                 '\t</Button>\n' % (height - 64 if back_y is None else back_y, back_h, back_h))
    return text + '</Layout>\n'


# ---------------------------------------------------------------- play screens
# The screens of a package: the groups screen, the reaction and its result.
# The sample keeps "game" and "field" at the screen origin without scale, so
# drawn and touched places agree. One element cell is 48 design units.
CELL = 48
PLAY_BACKGROUNDS = {
    "bkg_groups": (34, 40, 64),
    "reaction_bkg_groups": (20, 24, 44),
    "bkg_result": (40, 58, 90),
}


def game_screens(landscape):
    result_class = "LayoutReactionResultLandscape" if landscape else "LayoutReactionResultPortrait"
    groups_class = "LayoutGroupsLandscape" if landscape else "LayoutGroups"
    alphabet = [] if landscape else [("AlphabetPortrait", "alphabet_portrait.xml", "LayoutAlphabetViewPortrait")]
    return alphabet + [
        ("Teaser", "teasers/main_game_1_intro.xml", "Teaser"),
        ("Groups", "groups.xml", groups_class),
        ("Encyclopedia", "encyclopedia.xml", "LayoutEncyclopedia"),
        ("Reaction", "reaction.xml", "LayoutReaction"),
        ("ReactionResult", "reaction_result.xml", result_class),
        ("Hint1", "hint1.xml", "LayoutHint1"),
        ("Shop", "shop.xml", "LayoutShop"),
    ]


def play_button(width, top):
    """The main menu's way into the game."""
    return ('\t<Button name="play" image="/menus/button_menu.png" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t<Properties>\n'
            '\t\t\t<Property key="sfx_btn_hover">hover</Property>\n'
            '\t\t</Properties>\n'
            '\t\t<Click cmd="main_menu_play"/>\n'
            '\t\t<Text name="play_text" width="%d" height="%d" font="big" align="C" color="FF302010" text="PLAY_TITLE"/>\n'
            '\t</Button>\n'
            % ((width - MENU_BUTTON[0]) // 2, top, MENU_BUTTON[0], MENU_BUTTON[1], MENU_BUTTON[0], MENU_BUTTON[1]))


def small_button(name, x, y, key, click, width=96, inset=0, properties=()):
    """A 48 high button with a small caption; `inset` keeps the caption that far
    clear of the button's rounded ends, so a long word breaks at its soft
    hyphen ("|" in the string tables) instead of filling the button.
    `properties` are (key, value) pairs of its "Properties"."""
    place = ' x="%d"' % inset if inset else ""
    props = ''.join('\t\t\t<Property key="%s">%s</Property>\n' % p for p in properties)
    return ('\t<Button name="%s" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="48">\n'
            '%s'
            '\t\t%s\n'
            '\t\t<Text name="%s_text"%s width="%d" height="48" font="small" align="C" color="FF302010" text="%s"/>\n'
            '\t</Button>\n' % (name, x, y, width,
                                 '\t\t<Properties>\n%s\t\t</Properties>\n' % props if props else '',
                                 click, name, place, width - 2 * inset, key))


# The hint tutorial points down at the hints button, its plate above it: at
# the top edge of the screen (the phone's and the tablet's) that plate would
# stand above the screen. The
# button's properties turn the arrow up from just inside the button's bottom
# edge (the pointing shift puts the tip h/2.2 above the centre, the offset 42
# units lower) with the plate below, leaning left, away from the screen's
# right edge.
TOP_EDGE_HINT_ARROW = (("tutorial_file", "tutorial/tutorial_arrow_up_right.xml"), ("tut_offset", "0,42"))
# On the phone the button stands in the top right corner above the right
# pane's header column: the arrow points up from 28 units right of the
# button's middle, over that column's outer half, clear of the column's first
# picture, its plate below that picture (tutorial/tutorial_arrow_hint.xml,
# written by tools/make_tutorial_content.py).
PHONE_HINT_ARROW = (("tutorial_file", "tutorial/tutorial_arrow_hint.xml"), ("tut_offset", "28,42"))


# The phone's game screen keeps its element panes (six rows of the phone's
# 64-unit cells, centred in the field) above the row of buttons under the
# field: "alphabet", the planet (or the puzzle's undo) and the offer's
# countdown, left of the shop.
PHONE_FIELD_Y = 72
PHONE_LOWER_ROW = 108       # the lower row's top, from the screen's bottom
PHONE_ALPHABET_W = 72
PHONE_ROW_SECOND_X = 84     # the planet button or the puzzle's undo panel
PHONE_ACTION = (184, 80)    # the offer countdown: x and width


def groups_screen(width, height):
    portrait = width < height
    field_y = PHONE_FIELD_Y if portrait else 72
    field_h = height - field_y - (PHONE_LOWER_ROW + 4 if portrait else 72)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Groups">\n'
            '\t<BkgImage name="bkg" image="/interface/bkg_groups.png" z="0"/>\n'
            '\t<Widget name="game" x="0" y="0" width="%d" height="%d">\n'
            '\t\t<Widget name="field" x="%d" y="%d" width="%d" height="%d"/>\n'
            '\t</Widget>\n' % (width, height, CELL, field_y, width - 2 * CELL, field_h) +
            small_button("pause", 8, 12, "PAUSE_TITLE", '<Click cmd="layout" param="MainMenu"/>') +
            small_button("back", 8, 12, "BACK_TITLE", '<Click cmd="back" handler="cur_layout"/>') +
            groups_toolbar(width, height) +
            (groups_status_bar(width, height) if width < height else '') + GROUPS_REWARD +
            (small_button("alphabet", 8, height - PHONE_LOWER_ROW, "ALPHABET_TITLE",
                          '<Click cmd="layout" param="AlphabetPortrait"/>', width=PHONE_ALPHABET_W)
             if width < height else '') +
            '</Layout>\n')


def groups_toolbar(width, height):
    """The hints button and the toolbar with the log and the shop at the
    bottom. On the phone the hints button sits in the next-package panel at
    the top, and the toolbar spans the whole screen to hold that panel too (the
    tutorial finds the hints button in the toolbar); its places on screen are
    those of the top row and the bottom row."""
    portrait = width < height
    hints = small_button("hints", width - 104, 12, "HINTS_TITLE", '<Click cmd="show_hints" handler="cur_layout"/>',
                         properties=PHONE_HINT_ARROW if portrait else ())
    row = height - 120
    top = 0 if portrait else row
    inner = row - top
    panel = ''.join('\t' + line for line in next_episode_panel(hints, width).splitlines(True)) if portrait else ''
    return ((hints if not portrait else '') +
            '\t<Widget name="toolbar" x="0" y="%d" width="%d" height="%d">\n' % (top, width, height - top) +
            panel +
            '\t\t%s name="log" x="%d" y="%d" width="48" height="48">\n'
            '%s'
            '\t\t\t<Image name="badge" x="28" y="0" width="20" height="20"/>\n'
            '\t\t%s>\n' % groups_log_button(width, height, inner + 64) +
            shop_toolbar_button(width - 52, inner + 8, 48, "\t\t") +
            '\t</Widget>\n')


def groups_log_button(width, height, y):
    """The toolbar's log: on the phone a button that opens the screen "Log"."""
    if width < height:
        return ('<Button image="/interface/log.png"', width - 64, y,
                '\t\t\t<Click cmd="layout" param="Log"/>\n', '</Button')
    return ('<Widget', width - 64, y, '', '</Widget')


# ---------------------------------------------------------------- landscape play
# The tablet's groups screen: the field "game" with two sides ("left",
# "right"), each a pane controller whose pane "game" holds the groups list and
# the element page. Field, panes and pages stay unscaled at whole design units,
# so dumped and touched places agree.
SIDE_Y = 72
SIDE_BOTTOM = 72
PAGE_COLUMNS = 6
PAGE_ROWS = 5
SLOT = (64, 80)
SLOT_STEP = (76, 92)


def sample_group_count():
    import csv
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "content", "groups.csv")
    with open(path, encoding="utf-8") as f:
        return sum(1 for _ in csv.DictReader(f))


def closed_groups_widget(count):
    """The grid templates of the groups list: for N groups, N places four to a
    row, one and a half cells apart (column and row in cells)."""
    text = '<?xml version="1.0" encoding="UTF-8"?>\n<Widget name="closed_groups">\n'
    for n in range(1, count + 1):
        text += '\t<Widget name="%d">\n' % n
        for i in range(n):
            text += ('\t\t<Widget name="%d" x="%g" y="%g" width="1" height="1"/>\n'
                     % (i, (i % 4) * 1.5, (i // 4) * 1.5))
        text += '\t</Widget>\n'
    return text + '</Widget>\n'


def element_page(width, height):
    slots_w = (PAGE_COLUMNS - 1) * SLOT_STEP[0] + SLOT[0]
    slots_x = (width - slots_w) // 2
    text = ('\t\t\t\t<GroupLandscapeWidgetElements name="elements" x="0" y="0" width="%d" height="%d">\n'
            '\t\t\t\t\t<Widget name="group_placeholder" x="16" y="8" width="96" height="96"/>\n'
            '\t\t\t\t\t<Image name="group_sketch" x="%d" y="8" width="96" height="96"/>\n'
            '\t\t\t\t\t<Widget name="group_frame" x="8" y="112" width="%d" height="%d"/>\n'
            '\t\t\t\t\t<Widget name="elements_placeholder" x="%d" y="120" width="%d" height="%d">\n'
            % (width, height, width - 112, width - 16, height - 120, slots_x, slots_w, height - 128))
    for i in range(PAGE_COLUMNS * PAGE_ROWS):
        text += ('\t\t\t\t\t\t<Widget name="%d" x="%d" y="%d" width="%d" height="%d"/>\n'
                 % (i, (i % PAGE_COLUMNS) * SLOT_STEP[0], (i // PAGE_COLUMNS) * SLOT_STEP[1], SLOT[0], SLOT[1]))
    text += ('\t\t\t\t\t</Widget>\n'
             '\t\t\t\t\t<Image name="empty" image="/interface/empty_element.png" visible="0" width="%d" height="%d"/>\n'
             '\t\t\t\t</GroupLandscapeWidgetElements>\n' % (CELL, CELL))
    return text


def field_side(name, x, width, height):
    text = ('\t\t<PaneController name="%s" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t\t<Widget name="game" width="%d" height="%d">\n'
            '\t\t\t\t<GroupLandscapeWidgetGroups name="groups" x="0" y="0" width="%d" height="%d"/>\n'
            % (name, x, SIDE_Y, width, height, width, height, width, height))
    text += element_page(width, height)
    text += '\t\t\t</Widget>\n'
    for pane in ("hint1", "hints", "log_panel", "search_panel"):
        if pane == "hint1":
            text += hint1_pane(width, height)
        elif pane == "log_panel":
            text += log_panel(width, height)
        elif pane == "hints":
            text += hints_pane(width, height)
        else:
            text += make_menus.alphabet_panel("search_panel", width, height, "\t\t\t", clip=True)
    return text + '\t\t</PaneController>\n'


HINT_PANE_ITEM = 176


def hint_goods_item(level, y, width):
    """One kind of hint goods in the tablet's hint pane: count, recharge timer
    and bar, use, buy and the ad offer."""
    bx = width - 112
    tw = bx - 96
    return ('\t\t\t\t<HintItem name="%d" commodity="hint%d" price="price_shop_hint%d" qty="3" '
            'msg_buy="HINT_ITEM_BUY" msg_no_mana="HINT_ITEM_NO_MANA" desc="SHOP_DESC_HINT%d" x="16" y="%d" '
            'width="%d" height="%d">\n' % (level, level, level, level, y, width, HINT_PANE_ITEM - 8) +
            '\t\t\t\t\t<ImageScale9 name="border_enable" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
            '\t\t\t\t\t<ImageScale9 name="border_disable" image="/dialogs/panel.png" width="%d" height="%d" '
            'color="FF707070"/>\n' % (width, HINT_PANE_ITEM - 8, width, HINT_PANE_ITEM - 8) +
            '\t\t\t\t\t<Image name="icon" image="/hint/icon_on_%d.png" x="20" y="20" width="48" height="48"/>\n'
            '\t\t\t\t\t<Text name="remain" x="12" y="72" width="64" height="28" font="medium" align="C" '
            'color="%s"/>\n' % (level, HINT_TEXT) +
            '\t\t\t\t\t<Text name="text" x="88" y="14" width="%d" height="28" font="medium" align="W" color="%s" '
            'text="SHOP_TITLE_HINT%d"/>\n' % (tw, HINT_TEXT, level) +
            '\t\t\t\t\t<Text name="desc" x="88" y="44" width="%d" height="48" font="verysmall" align="NW" '
            'color="%s"/>\n' % (tw, HINT_TEXT) +
            '\t\t\t\t\t<Text name="timer" x="88" y="100" width="%d" height="20" font="small" align="W" '
            'color="%s" visible="0"/>\n' % (tw, HINT_TEXT) +
            '\t\t\t\t\t<ProgressBarWidget name="bar" x="88" y="128" width="%d" height="6">\n'
            '\t\t\t\t\t\t<Properties>\n'
            '\t\t\t\t\t\t\t<Property key="bar">bar_fill</Property>\n'
            '\t\t\t\t\t\t\t<Property key="bkg">bar_back</Property>\n'
            '\t\t\t\t\t\t\t<Property key="dir">E</Property>\n'
            '\t\t\t\t\t\t</Properties>\n'
            '\t\t\t\t\t\t<Image name="bar_back" image="/hint/bar_back.png" width="%d" height="6"/>\n'
            '\t\t\t\t\t\t<Image name="bar_fill" image="/hint/bar_fill.png" width="%d" height="6"/>\n'
            '\t\t\t\t\t</ProgressBarWidget>\n' % (tw, tw, tw) +
            '\t\t\t\t\t<Button name="use" image="/hint/use.png" x="%d" y="16" width="96" height="40">\n'
            '\t\t\t\t\t\t<Text name="use_text" width="96" height="40" font="small" align="C" color="FF302010" '
            'text="HINT_USE"/>\n'
            '\t\t\t\t\t</Button>\n'
            '\t\t\t\t\t<Button name="use_d" image="/hint/use_off.png" x="%d" y="16" width="96" height="40">\n'
            '\t\t\t\t\t\t<Text name="use_d_text" width="96" height="40" font="small" align="C" color="FF302010" '
            'text="HINT_GET"/>\n'
            '\t\t\t\t\t</Button>\n'
            '\t\t\t\t\t<Widget name="use_disable" x="%d" y="16" width="96" height="40"/>\n'
            '\t\t\t\t\t<Widget name="hint_for_ad_%d" x="%d" y="16" width="96" height="40">\n'
            '\t\t\t\t\t\t<Button name="ad_button" image="/hint/use.png" width="96" height="40">\n'
            '\t\t\t\t\t\t\t<Text name="ad_text" width="96" height="40" font="small" align="C" color="FF302010" '
            'text="HINT_AD"/>\n'
            '\t\t\t\t\t\t</Button>\n'
            '\t\t\t\t\t</Widget>\n'
            '\t\t\t\t\t<Button name="buy" image="/menus/button_back.png" x="%d" y="72" width="96" height="40">\n'
            '\t\t\t\t\t\t<Text name="buy_text" width="96" height="40" font="small" align="C" color="FF302010" '
            'text="SHOP_BUY"/>\n'
            '\t\t\t\t\t</Button>\n'
            '\t\t\t\t</HintItem>\n' % (bx, bx, bx, level, bx, bx))


def hints_pane(width, height):
    """A side's hint goods: one item per kind of hint."""
    text = ('\t\t\t<Widget name="hints" width="%d" height="%d">\n'
            '\t\t\t\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
            '\t\t\t\t<Text name="title" x="0" y="8" width="%d" height="48" font="big" align="C" '
            'color="%s" text="HINTS_TITLE"/>\n' % (width, height, width, height, width, TITLE_COLOR))
    for level in (1, 2, 3):
        text += hint_goods_item(level, 64 + (level - 1) * HINT_PANE_ITEM, width - 32)
    return text + '\t\t\t</Widget>\n'


def log_panel(width, height):
    """A side's log: the package's reactions and notifications on a panel,
    with the phone's item layouts. Asked for again, it closes ("toggle")."""
    inset = 16
    return ('\t\t\t<Widget name="log_panel" width="%d" height="%d">\n'
            '\t\t\t\t<Properties>\n'
            '\t\t\t\t\t<Property key="toggle">1</Property>\n'
            '\t\t\t\t</Properties>\n'
            '\t\t\t\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
            '\t\t\t\t<Text name="title" x="0" y="8" width="%d" height="48" font="big" align="C" '
            'color="%s" text="LOG_TITLE"/>\n'
            '\t\t\t\t<ReactionLogWidget name="reaction_log" x="%d" y="64" width="%d" height="%d" '
            'reaction_item_xml="log/reaction_item.xml" notification_item_xml="log/notification_item.xml"/>\n'
            '\t\t\t</Widget>\n'
            % (width, height, width, height, width, TITLE_COLOR, inset, width - 2 * inset, height - 64 - inset))


def search_button(side, x, y):
    return ('\t\t<Button name="search_button_%s" image="/interface/search.png" x="%d" y="%d" width="96" height="48">\n'
            '\t\t\t<State name="close" image="/interface/search_close.png"/>\n'
            '\t\t</Button>\n' % (side, x, y))


def toolbar_buttons(width):
    text = '\t<Widget name="toolbar" x="0" y="0" width="%d" height="64">\n' % width
    for name, x, key, click in (
            ("pause", 8, "PAUSE_TITLE", '<Click cmd="layout" param="MainMenu"/>'),
            ("back", 8, "BACK_TITLE", '<Click cmd="close_groups" handler="layout_groups"/>'),
            ("next_episode", width - 216, "NEXT_TITLE", '<Click cmd="next_episode" handler="layout_groups"/>'),
            ("hint", width - 216, "HINTS_TITLE", '<Click cmd="right_pane" handler="layout_groups" param="hints"/>')):
        props = TOP_EDGE_HINT_ARROW if name == "hint" else ()
        text += '\t' + small_button(name, x, 8, key, click, properties=props).replace('\n\t', '\n\t\t')
    text += shop_toolbar_button(width - 328, 8, 96, "\t\t")
    text += ('\t\t<Button name="log" image="/menus/button_back.png" x="%d" y="8" width="96" height="48">\n'
             '\t\t\t<Click cmd="right_pane" handler="layout_groups" param="log_panel"/>\n'
             '\t\t\t<Text name="log_text" width="96" height="48" font="small" align="C" color="FF302010" text="LOG_TITLE"/>\n'
             '\t\t\t<Image name="badge" x="76" y="0" width="20" height="20"/>\n'
             '\t\t</Button>\n'
             '\t</Widget>\n' % (width - 104))
    return text


def shop_toolbar_button(x, y, width, indent):
    """The way to the shop, showing the player's mana in its own tag."""
    picture = "/toolbar/shop.png" if width == 48 else "/menus/button_back.png"
    return ('%s<ShopToolbarButton name="shop" image="%s" x="%d" y="%d" width="%d" height="48">\n'
            '%s\t<Click cmd="layout" param="Shop"><Param value="crossfade"/></Click>\n'
            '%s\t<PriceTag name="price_tag" x="0" y="%d" width="%d" height="20" font="small" align="C" '
            'color="%s"/>\n'
            '%s</ShopToolbarButton>\n' % (indent, picture, x, y, width, indent, indent, 28 if width == 48 else 14,
                                          width, "FFFFFFFF" if width == 48 else "FF302010", indent))


def landscape_groups_screen(width, height):
    side_w = width // 2 - 16
    side_h = height - SIDE_Y - SIDE_BOTTOM
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Groups">\n'
            '\t<BkgImage name="bkg" image="/interface/bkg_groups.png" z="0"/>\n'
            '\t<GroupLandscapeGameWidget name="game" x="0" y="0" width="%d" height="%d">\n' % (width, height) +
            field_side("left", 8, side_w, side_h) + field_side("right", width // 2 + 8, side_w, side_h) +
            search_button("left", 16, height - 60) + search_button("right", width - 112, height - 60) +
            '\t</GroupLandscapeGameWidget>\n' +
            toolbar_buttons(width) + landscape_groups_goal(width) + GROUPS_REWARD +
            '</Layout>\n')


def landscape_groups_goal(width):
    """The count of opened elements in the top row, where the first-reaction
    tutorial's goal arrow points."""
    return status_counter("StatusBarElements", "status_bar_elements", "STATUSBAR_ELEMENTS", width // 2 - 70, 21, 140)


def empty_element(size):
    """The place of an element not found yet: a dim rounded outline."""
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 2:
            return (120, 130, 150, 200)
        return (60, 66, 90, 90)
    return png(size, size, pixel, alpha=True)


def search_face(width, height, close):
    """The search button: a lens, crossed out in the "close" state."""
    cx, cy, r = width / 2 - 4, height / 2 - 2, height / 4

    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        if edge < 2:
            return (30, 30, 30, 255)
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) < 2 or (d > r and abs((x - cx) - (y - cy)) < 2 and x > cx and x < cx + 2 * r):
            return (40, 40, 60, 255)
        if close and abs((x - width / 2) - (y - height / 2) * 2) < 2 and edge > 6:
            return (180, 40, 40, 255)
        return (220, 210, 190, 255)
    return png(width, height, pixel, alpha=True)


# The screens a reaction passes through ("Reaction", "ReactionResult", the
# puzzle's "UndoLayout") are marked intermediate: they stay out of the back
# history, so back from the game leads where the game was entered from.
def reaction_screen(width, height):
    size = 4 * CELL
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Reaction" intermediate="1">\n'
            '\t<Properties>\n'
            '\t\t<Property key="particleSystemName">particles/sparks.ps</Property>\n'
            '\t</Properties>\n'
            '\t<BkgImage name="background" image="/interface/reaction_bkg_groups.png" z="0"/>\n'
            '\t<Image name="reaction_pentagram" x="%d" y="%d" width="%d" height="%d"/>\n'
            % ((width - size) // 2, (height - size) // 2, size, size) +
            '\t<Widget name="elements" x="0" y="0" width="%d" height="%d"/>\n' % (width, height) +
            '\t<Widget name="center" x="%d" y="%d" width="1" height="1"/>\n' % (width // 2, height // 2) +
            '\t<Text name="power" x="0" y="%d" width="%d" height="40" font="big" align="C" color="FFFFFFFF" text="%%s">\n'
            '\t\t<Properties>\n'
            '\t\t\t<Property key="format">REACTION_POWER</Property>\n'
            '\t\t</Properties>\n'
            '\t</Text>\n' % (height - 80, width) +
            '\t<Widget name="reaction" x="0" y="0" width="%d" height="%d"/>\n' % (width, height) +
            # Embers trail the two flying sources; the centre burst (the sparks
            # above) is made beside them.
            '\t<Particles name="ps_left_element" file="/particles/embers.ps" x="%d" y="%d"/>\n'
            '\t<Particles name="ps_right_element" file="/particles/embers.ps" x="%d" y="%d"/>\n'
            % (width // 2, height // 2, width // 2, height // 2) +
            reaction_status_bar(width) +
            '</Layout>\n')


# How far the result screen's quote sways to either side.
QUOTE_SWAY = 15


def result_screen(width, height, landscape):
    middle = height // 2
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="ReactionResult" intermediate="1">\n'
            '\t<Properties>\n'
            '\t\t<Property key="particleSystemName">particles/sparks.ps</Property>\n'
            '\t</Properties>\n'
            '\t<BkgImage name="background" image="/interface/bkg_result.png" z="0"/>\n')
    if landscape:
        text += ('\t<Image name="rainbow" image="/interface/rainbow.png" x="%d" y="%d" width="512" height="256"/>\n'
                 '\t<Image name="light" image="/interface/light.png" x="%d" y="%d" width="256" height="256"/>\n'
                 % ((width - 512) // 2, middle - 240, (width - 256) // 2, middle - 128))
    else:
        text += '\t<Widget name="field" x="0" y="0" width="%d" height="%d"/>\n' % (width, height)
    text += ('\t<Widget name="groups" x="0" y="%d" width="%d" height="%d"/>\n'
             '\t<Widget name="elements" x="0" y="%d" width="%d" height="%d"/>\n'
             % (middle - 2 * CELL, width, CELL + 8, middle + 8, width, 2 * CELL))
    text += ('\t<Text name="title_element" x="0" y="%d" width="%d" height="40" font="big" align="C" '
             'color="%s" text=""/>\n' % (middle - 3 * CELL - 24, width, TITLE_COLOR))
    # The "new" mark of a single new result stands above the title; on the
    # phone, between the status bar and the title, it is smaller.
    mark, mark_y = (96, 40) if landscape else (64, 56)
    text += ('\t<Image name="new_element" image="/interface/new_element.png" x="%d" y="%d" width="%d" height="%d"/>\n'
             '\t<Text name="new_elements" x="0" y="%d" width="%d" height="32" font="big" align="C" color="%s" '
             'text="NEW_ELEMENTS"/>\n' % ((width - mark) // 2, mark_y, mark, mark, 140, width, TITLE_COLOR))
    # The quote of the pair or of a result, between the results and the light.
    power_top = height - 120 if landscape else height - 100
    # On the tablet the new result's picture is larger and its caption reaches
    # below the results' row: the quote starts under it.
    quote_top = middle + 8 + 2 * CELL + (48 if landscape else 4)
    quote_height = power_top - 4 - quote_top
    # The quote's lines are as wide as the block less its sway at each side,
    # so that the sway keeps them on the screen.
    line_w = width - 16 - 2 * QUOTE_SWAY
    text += ('\t<Quote name="quote" x="8" y="%d" width="%d" height="%d">\n'
             '\t\t<Widget name="quote_container" width="%d" height="%d"/>\n'
             '\t\t<Text name="quote_text" x="%d" width="%d" height="16" font="small" align="C" color="%s"/>\n'
             '\t\t<Text name="quote_author" x="%d" width="%d" height="12" font="small" align="C" '
             'color="FFFFFFFF"/>\n'
             '\t</Quote>\n' % (quote_top, width - 16, quote_height, width - 16, quote_height, QUOTE_SWAY, line_w,
                               TITLE_COLOR, QUOTE_SWAY, line_w))
    text += ('\t<Text name="power" x="0" y="%d" width="%d" height="32" font="big" align="C" color="FFFFFFFF" '
             'text="REACTION_POWER"/>\n' % (power_top, width))
    # The phone's bottom row narrows "back" and "wiki" to make room for the share row between them.
    corner_w = 96 if landscape else 72
    text += small_button("wiki", width - 8 - corner_w, height - 64, "WIKI_TITLE",
                         '<Click cmd="wiki" handler="cur_layout"/>', corner_w)
    text += small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="back" handler="cur_layout"/>', corner_w)
    text += result_promo_button(width - 8 - corner_w, height - 64, corner_w)
    text += result_share_row(width, height - 64, landscape)
    text += reaction_status_bar(width)
    return text + '</Layout>\n'


# The cross-promotion button of the result screens, in the place of "wiki"
# while it shows a promotion.
def result_promo_button(x, y, width):
    return ('\t<ReactionResultPromoWidget name="promo_button" image="/menus/button_back.png" x="%d" y="%d" '
            'width="%d" height="48" replace_button_with_name="wiki" visible="0">\n'
            '\t\t<Image name="promo_image" x="0" y="0" width="%d" height="48"/>\n'
            '\t</ReactionResultPromoWidget>\n' % (x, y, width, width))


# The share buttons of the result screens (and the networks' colours of every
# share button), one per network, each opening the share box with its network
# switched on; the screen hides the row for an undone reaction and the buttons
# of networks the device cannot reach.
RESULT_SHARE_NETWORKS = [("facebook_button", "facebook", "F", (60, 90, 160)),
                         ("twitter_button", "twitter", "T", (80, 170, 230)),
                         ("googleplus_button", "googleplus", "G", (200, 70, 50)),
                         ("winshare_button", "ms_share", "W", (90, 90, 90))]
RESULT_SHARE_SIDE = {True: (40, 8), False: (36, 4)}  # button side and gap by aspect (landscape or not)


def result_share_row(width, row_y, landscape):
    """The "share_container" centred in the bottom row, between "back" and "wiki"."""
    side, gap = RESULT_SHARE_SIDE[landscape]
    row_w = len(RESULT_SHARE_NETWORKS) * side + (len(RESULT_SHARE_NETWORKS) - 1) * gap
    text = '\t<Widget name="share_container" x="%d" y="%d" width="%d" height="%d">\n' % (
        (width - row_w) // 2, row_y + (48 - side) // 2, row_w, side)
    for index, (name, network, letter, _colour) in enumerate(RESULT_SHARE_NETWORKS):
        text += ('\t\t<Button name="%s" image="/interface/share_%s.png" x="%d" y="0" width="%d" height="%d">\n'
                 '\t\t\t<Click cmd="share" param="%s" handler="cur_layout"/>\n'
                 '\t\t\t<Text name="%s_text" width="%d" height="%d" font="small" align="C" color="FFFFFFFF" '
                 'text="%s"/>\n'
                 '\t\t</Button>\n' % (name, network, index * (side + gap), side, side, network, name, side, side,
                                        letter))
    return text + '\t</Widget>\n'


def flat(width, height, colour):
    return png(width, height, lambda x, y: colour + (255,), alpha=True)


def pentagram(size, level):
    """A five-pointed star outline whose brightness falls with the light level."""
    bright = (255, 240, 160) if level == 1 else (220, 180, 90) if level == 2 else (160, 90, 60)
    points = []
    for k in range(5):
        angle = -math.pi / 2 + k * 4 * math.pi / 5
        points.append((size / 2 + size * 0.45 * math.cos(angle), size / 2 + size * 0.45 * math.sin(angle)))

    def near(x, y):
        for i in range(5):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % 5]
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - (ax + t * dx), y - (ay + t * dy)) < size * 0.02 + 1:
                return True
        return False

    return png(size, size, lambda x, y: bright + (255,) if near(x, y) else (0, 0, 0, 0), alpha=True)


def ray(size):
    def pixel(x, y):
        dx, dy = x - size / 2, y - size / 2
        angle = math.atan2(dy, dx)
        r = math.hypot(dx, dy) / (size / 2)
        if r > 1 or math.cos(angle * 8) < 0.3:
            return (0, 0, 0, 0)
        return (255, 230, 120, int(200 * (1 - r)))
    return png(size, size, pixel, alpha=True)


def rainbow(width, height):
    colours = [(230, 60, 60), (240, 150, 40), (240, 220, 60), (80, 190, 80), (60, 120, 230), (140, 80, 200)]

    def pixel(x, y):
        r = math.hypot(x - width / 2, y - height) / (height / 1.0)
        band = int((1 - r) * 12)
        if r > 1 or band >= len(colours) or band < 0:
            return (0, 0, 0, 0)
        return colours[band] + (200,)
    return png(width, height, pixel, alpha=True)


def write_play_screens():
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        if landscape:
            write(base + "groups.xml", with_planet_button(landscape_groups_screen(width, height), width, height))
            write(base + "interface/closed_groups_widget.xml", closed_groups_widget(sample_group_count()))
        else:
            write(base + "groups.xml", with_planet_button(groups_screen(width, height), width, height))
        write(base + "reaction.xml", reaction_screen(width, height))
        write(base + "reaction_result.xml", result_screen(width, height, landscape))
    for folder, (scale, width, height) in RESOLUTIONS.items():
        base = "resolution/%s/interface/" % folder
        for name, colour in PLAY_BACKGROUNDS.items():
            write(base + name + ".png", flat(width * scale // 8, height * scale // 8, colour))
        for light_type in (1, 2, 3):
            for level in (1, 2, 3):
                write(base + "pentagram_0%d_%d.png" % (light_type, level), pentagram(96 * scale, level))
        write(base + "new_element.png", ray(96 * scale))
        write(base + "empty_element.png", empty_element(CELL * scale))
        write(base + "search.png", search_face(96 * scale, 48 * scale, False))
        write(base + "search_close.png", search_face(96 * scale, 48 * scale, True))
        write(base + "rainbow.png", rainbow(256 * scale, 128 * scale))
        write(base + "light.png", ray(128 * scale))
        for _name, network, _letter, colour in RESULT_SHARE_NETWORKS:
            write(base + "share_%s.png" % network, art_disc(40 * scale, colour))
# ---- Toggles, toolbar, gallery, parallax, element and reset widgets

TOOLBAR = 64      # the toolbar button's side
TAP = 80          # the highlight's side
TAB = (160, 48)
TOGGLE = 40       # check and radio faces
PANE_W = 300
# The width of the progress pane's reset toggle.
RESET_TOGGLE_W = 112
KNOB = (40, 40)
TARGET = (100, 40)
PAGE = {True: (320, 160), False: (192, 96)}
DOT = 16
ARROW = 40
DECORATION = {True: (160, 80), False: (96, 48)}


def toolbar_button(width):
    """A toolbar button in the main menu's top right corner leading to the credits."""
    return ('\t<ToolbarButton name="credits_toolbar" image="/menus/toolbar_credits.png" x="%d" y="16" '
            'width="%d" height="%d">\n'
            '\t\t<Click cmd="layout" param="Credits"><Param value="crossfade"/></Click>\n'
            '\t</ToolbarButton>\n' % (width - TOOLBAR - 16, TOOLBAR, TOOLBAR))


def faces(prefix, size):
    return ('\t\t\t\t<Image name="on" image="/options/%s_on.png" width="%d" height="%d"/>\n'
            '\t\t\t\t<Image name="off" image="/options/%s_off.png" width="%d" height="%d"/>\n'
            % (prefix, size, size, prefix, size, size))


def tab(name, x, width, key, font):
    return ('\t\t<Button name="tab_%s" image="/options/tab.png" x="%d" y="0" width="%d" height="%d">\n'
            '\t\t\t<State name="selected" image="/options/tab_selected.png"/>\n'
            '\t\t\t<Click cmd="change" param="%s" handler="options_panes"><Param value="crossfade"/></Click>\n'
            '\t\t\t<Text name="tab_%s_text" width="%d" height="%d" font="%s" align="C" color="FF302010" text="%s"/>\n'
            '\t\t</Button>\n' % (name, x, width, TAB[1], name, name, width, TAB[1], font, key))


OPTIONS_TABS = [("general", "OPTIONS_TAB_GENERAL"), ("about", "OPTIONS_TAB_ABOUT"),
                ("progress", "OPTIONS_TAB_PROGRESS")]


def options_tab_list(landscape):
    """The tablet chooses the language in a pane of its own."""
    return OPTIONS_TABS + ([("language", "OPTIONS_TAB_LANGUAGE")] if landscape else [])


def options_tabs(width, y, font, landscape):
    """The tab row: one tab for each pane of "options_panes"."""
    tabs = options_tab_list(landscape)
    tab_w = min(TAB[0], (width - 32) // len(tabs))
    row = len(tabs) * tab_w
    text = '\t<TabWidget name="tabs" x="%d" y="%d" width="%d" height="%d">\n' % ((width - row) // 2, y, row, TAB[1])
    for index, (name, key) in enumerate(tabs):
        text += tab(name, index * tab_w, tab_w, key, font)
    return text + '\t</TabWidget>\n'


def caption(name, x, y, width, height, key, font="medium", align="W"):
    return ('\t\t\t<Text name="%s" x="%d" y="%d" width="%d" height="%d" font="%s" align="%s" color="%s" '
            'text="%s"/>\n' % (name, x, y, width, height, font, align, TITLE_COLOR, key))


# Where the general pane's social checks stand: the first one's top and the
# step to the next row (the phone's pane is short, its rows close up).
SOCIAL_ROWS = {True: (10, TOGGLE + 14), False: (4, make_menus.ROW)}


def general_pane(pane_w, pane_h, landscape):
    """The social check buttons, one row each, over two columns of option rows.
    Each caption is part of its check, so it hides with it where the device
    cannot log in to Facebook or cannot tweet."""
    x = (pane_w - PANE_W) // 2
    facebook_y, step = SOCIAL_ROWS[landscape]
    twitter_y = facebook_y + step
    text = '\t\t<Widget name="general" width="%d" height="%d">\n' % (pane_w, pane_h)
    # On the phone the push check stands beside it: the caption keeps to its
    # half, in the small letters of the option rows.
    share_w = PANE_W - TOGGLE - 12 if landscape else pane_w // 2 - x - TOGGLE - 16
    text += ('\t\t\t<CheckButton name="facebook" x="%d" y="%d" width="%d" height="%d">\n'
             % (x, facebook_y, TOGGLE, TOGGLE) + faces("check", TOGGLE) +
             '\t' + caption("facebook_text", TOGGLE + 12, 0, share_w, TOGGLE, "OPTIONS_CHECK_SHARE",
                             "medium" if landscape else "small") +
             '\t\t\t</CheckButton>\n')
    text += ('\t\t\t<CheckButton name="twitter" x="%d" y="%d" width="%d" height="%d" visible="0">\n'
             % (x, twitter_y, TOGGLE, TOGGLE) + faces("check", TOGGLE) +
             '\t' + caption("twitter_text", TOGGLE + 12, 0, PANE_W - TOGGLE - 12, TOGGLE, "OPTIONS_CHECK_TWITTER") +
             '\t\t\t</CheckButton>\n')
    text += make_menus.option_rows(pane_w, twitter_y + step, landscape, facebook_y)
    return text + '\t\t</Widget>\n'


def about_pane(pane_w, pane_h):
    """The game's title over two pages, the second shown by a button; a second
    request for "about" goes back to the pane before it."""
    text = ('\t\t<Widget name="about" width="%d" height="%d">\n'
            '\t\t\t<Properties><Property key="toggle">1</Property></Properties>\n'
            % (pane_w, pane_h))
    text += caption("about_text", 0, 10, pane_w, 48, "GAME_TITLE", "big", "C")
    text += '\t\t\t<PageController name="about_pages" event="e_about_page" y="80" width="%d" height="80">\n' % pane_w
    for name in ("p1", "p2"):
        text += ('\t\t\t\t<Text name="%s" width="%d" height="80" font="medium" align="C" color="%s" '
                 'text="OPTIONS_ABOUT_%s"/>\n' % (name, pane_w, TITLE_COLOR, name.upper()))
    text += ('\t\t\t</PageController>\n'
             '\t\t\t<Button name="about_next" image="/menus/button_back.png" x="%d" y="180" width="96" height="48">\n'
             '\t\t\t\t<Click cmd="play" handler="about_next_anim"/>\n'
             '\t\t\t\t<AnimController name="about_next_anim" handler="about_next_anim" autoPlay="0">\n'
             '\t\t\t\t\t<EfxSendEvent event="e_about_page" param="p2"/>\n'
             '\t\t\t\t</AnimController>\n'
             '\t\t\t\t<Text name="about_next_text" width="96" height="48" font="medium" align="C" color="FF302010" '
             'text="OPTIONS_ABOUT_MORE"/>\n'
             '\t\t\t</Button>\n' % ((pane_w - 96) // 2))
    return text + '\t\t</Widget>\n'


def small_caption(name, width, key):
    return ('\t\t\t\t\t<Text name="%s" width="%d" height="32" font="small" align="C" color="FF302010" text="%s"/>\n'
            % (name, width, key))


# The progress pane's rows, top down: (package, its name's key).
RESET_ROWS = [("puzzle_1", "EPISODE_NAME_PUZZLE_1"), ("quest_1", "EPISODE_NAME_QUEST_1")]


def reset_row(package, key, y):
    """A package's row: its name and its reset button, which asks and then
    resets the package and starts it again (the program's "reset_episode").
    The row is the face "unloced_reset" of the package's episode button, shown
    only while the player has the package unlocked."""
    return ('\t\t\t\t<EpisodeButton name="%s" x="0" y="%d" width="%d" height="36">\n'
            '\t\t\t\t\t<Widget name="unloced_reset" width="%d" height="36">\n'
            '\t\t\t\t\t\t<Text name="%s_text" width="200" height="32" font="small" align="W" color="FFF4E6B0" '
            'text="%s"/>\n'
            '\t\t\t\t\t\t<Button name="reset" image="/options/button_small.png" x="%d" y="2" width="80" height="32">\n'
            '\t\t\t\t\t\t\t<Click cmd="reset_episode" param="%s"/>\n'
            '\t\t' % (package, y, PANE_W, PANE_W, package, key, PANE_W - 80, package) +
            small_caption(package + "_reset_text", 80, "OPTIONS_RESET") +
            '\t\t\t\t\t\t</Button>\n'
            '\t\t\t\t\t</Widget>\n'
            '\t\t\t\t</EpisodeButton>\n')


def reset_animation(name, event, visible):
    """Shows or hides the rows' reset buttons, bracketed by eff_start and eff_finished."""
    text = ('\t\t\t<AnimController name="%s" autoPlay="0" events="%s">\n'
            '\t\t\t\t<ActionChain>\n'
            '\t\t\t\t\t<EfxSendCmd cmd="eff_start" handler="reset"/>\n' % (name, event))
    for package, _ in RESET_ROWS:
        text += '\t\t\t\t\t<EfxVisible path="../reset_rows/%s/unloced_reset/reset" visible="%d"/>\n' % (package, visible)
    return text + ('\t\t\t\t\t<EfxWait duration="0.2"/>\n'
                   '\t\t\t\t\t<EfxSendCmd cmd="eff_finished" handler="reset"/>\n'
                   '\t\t\t\t</ActionChain>\n'
                   '\t\t\t</AnimController>\n')


def progress_pane(pane_w, pane_h):
    """Reset rows under a reset control, their toggle, and the slide-to-reset knob."""
    x = (pane_w - PANE_W) // 2
    text = '\t\t<Widget name="progress" width="%d" height="%d">\n' % (pane_w, pane_h)
    text += ('\t\t\t<ResetControl name="reset_control" handler="reset" container="reset_rows" show="reset_show" '
             'hide="reset_hide"/>\n')
    text += ('\t\t\t<Widget name="reset_rows" x="%d" y="10" width="%d" height="76">\n' % (x, PANE_W) +
             ''.join(reset_row(package, key, 38 * i) for i, (package, key) in enumerate(RESET_ROWS)) +
             '\t\t\t</Widget>\n')
    # Wide enough for the longest caption ("Изменить") with room at its sides.
    text += ('\t\t\t<Button name="reset_toggle" image="/options/button_small.png" x="%d" y="94" width="%d" height="32">\n'
             '\t\t\t\t<Click cmd="toggle" handler="reset"/>\n'
             % (x, RESET_TOGGLE_W) + small_caption("reset_toggle_text", RESET_TOGGLE_W, "OPTIONS_RESET_TOGGLE")[1:] +
             '\t\t\t</Button>\n')
    text += reset_animation("reset_show_anim", "reset_show", 1) + reset_animation("reset_hide_anim", "reset_hide", 0)
    drag_y = 150
    text += caption("drag_reset_text", x, drag_y, PANE_W, 24, "OPTIONS_SLIDE_RESET", "small")
    text += ('\t\t\t<DragResetWidget name="drag_reset" x="%d" y="%d" width="%d" height="60" drag="knob" '
             'target="target" alpha="hint" reset="main_game_1">\n'
             '\t\t\t\t<Image name="target" image="/options/target.png" x="%d" y="10" width="%d" height="%d"/>\n'
             '\t\t\t\t<Image name="hint" image="/options/hint.png" x="%d" y="10" width="%d" height="%d"/>\n'
             '\t\t\t\t<Image name="knob" image="/options/knob.png" x="0" y="10" width="%d" height="%d"/>\n'
             '\t\t\t</DragResetWidget>\n'
             % (x, drag_y + 20, PANE_W, PANE_W - TARGET[0], TARGET[0], TARGET[1], PANE_W - TARGET[0], TARGET[0],
                TARGET[1], KNOB[0], KNOB[1]))
    return text + '\t\t</Widget>\n'


def options_content(width, height, landscape):
    """The options screen: the tab row over the pane controller "options_panes"
    (handler of the same name), whose panes are "general", "about" and
    "progress"; the tabs switch them with a cross-fade. The controller comes
    first: at each appearance the tab row taps its first tab, whose command
    only reaches the controller once the controller has appeared."""
    tab_y = height // 8 + 56
    pane_w = min(600, width - 20)
    # The phone's pane reaches closer to the tabs and to the back button for
    # the rows it holds.
    pane_y = tab_y + TAB[1] + (20 if landscape else 8)
    # Clear of the back button in the bottom left corner.
    pane_h = height - (80 if landscape else 72) - pane_y
    text = ('\t<PaneController name="options_panes" handler="options_panes" x="%d" y="%d" width="%d" height="%d">\n'
            % ((width - pane_w) // 2, pane_y, pane_w, pane_h))
    text += general_pane(pane_w, pane_h, landscape) + about_pane(pane_w, pane_h) + progress_pane(pane_w, pane_h)
    if landscape:
        text += make_menus.language_pane(pane_w, pane_h)
    text += '\t</PaneController>\n'
    return text + options_tabs(width, tab_y, "medium" if landscape else "small", landscape)


# Where the Credits screen's parts stand, so none covers another: on the
# tablet the list in the middle, the element pictures and the grid on its
# left, the score, the spinner and the offers on its right, the gallery and
# its row below it; on the phone the list under the title, the gallery below
# it between the two element pictures, the rest in the bottom band. An
# element picture is drawn at the larger of its frame's scales: the tablet's
# frames are square like its tiles, so that a tile and its name stand inside
# their frame's sides.
CREDITS_PLACES = {
    True: {
        "gallery": (352, 496), "row_y": 664, "decoration": (16, 8, 848),
        "elements": ((16, 190), (116, 190), 80, 80),
        "grid": (34, 390, SPARKLE_SIZE), "offers": (838, 440, BLINK_SIZE, 16),
        "spinner": (918, 330), "score": (822, 180, 192), "bar_y": 722, "blink": (944, 688),
    },
    False: {
        "gallery": (64, 328), "row_y": 428, "decoration": (16, 4, 112),
        "elements": ((6, 334), (262, 334), 48, 60),
        "grid": (124, 496, 24), "offers": (204, 508, 24, 8),
        "spinner": (264, 52), "score": (0, 71, 80), "bar_y": 470, "blink": (288, 470, 24),
    },
}
# The back button of the credits (top, height): the phone's is lower than
# the others, between the bar above it and the two lines of the product
# label along the bottom edge, with room to both.
CREDITS_BACK = {True: (None, 48), False: (497, 44)}
# The spinner's blade (length, width) and cap: half size on the phone.
SPINNER_SIZES = {True: (BLADE, HUB), False: ((BLADE[0] // 2, BLADE[1] // 2), HUB // 2)}


def credits_content(width, height, landscape):
    """A gallery of three pages with its dot row, a decoration sliding with it and two element pictures."""
    place = CREDITS_PLACES[landscape]
    page_w, page_h = PAGE[landscape]
    gx, gy = place["gallery"]
    text = '\t<GalleryWidget name="gallery" x="%d" y="%d" width="%d" height="%d">\n' % (gx, gy, page_w, page_h)
    for index in range(3):
        text += ('\t\t<Image name="page_%d" image="/credits/page_%d.png" width="%d" height="%d"/>\n'
                 % (index + 1, index + 1, page_w, page_h))
    text += '\t</GalleryWidget>\n'
    text += ('\t<GalleryControl name="gallery_control" y="%d" scroll="../gallery" offset="4" '
             'dot="interface/gallery_dot.xml" prev="interface/gallery_prev.xml" next="interface/gallery_next.xml"/>\n'
             % place["row_y"])
    # The cloud drifts along the top of the screen as the pages turn.
    left, deco_y, right = place["decoration"]
    deco_w, deco_h = DECORATION[landscape]
    text += ('\t<Image name="decoration" image="/credits/decoration.png" x="%d" y="%d" width="%d" height="%d"/>\n'
             % (left, deco_y, deco_w, deco_h))
    text += ('\t<ParallaxController name="parallax">\n'
             '\t\t<Item path="../decoration" from_x="%d" to_x="%d" mode="x"/>\n'
             '\t\t<Source path="../gallery"/>\n'
             '\t</ParallaxController>\n' % (left, right))
    water, queued, el_w, el_h = place["elements"]
    text += ('\t<ElementWidget name="element_water" element="Water" frame="solid" x="%d" y="%d" width="%d" '
             'height="%d"/>\n' % (water + (el_w, el_h)))
    text += ('\t<ElementWidget name="element_queued" element="Fire" queue_key="credits_element" x="%d" y="%d" '
             'width="%d" height="%d"/>\n' % (queued + (el_w, el_h)))
    return text


def gallery_row_files():
    """The gallery row's parts: a dot with its two faces and the two arrows."""
    return {
        "interface/gallery_dot.xml":
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Widget width="%d" height="%d">\n'
            '\t<Image name="on" image="/gallery/dot_on.png" width="%d" height="%d"/>\n'
            '\t<Image name="off" image="/gallery/dot_off.png" width="%d" height="%d"/>\n'
            '</Widget>\n' % (DOT, DOT, DOT, DOT, DOT, DOT),
        "interface/gallery_prev.xml":
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Button image="/gallery/prev.png" width="%d" height="%d"/>\n' % (ARROW, ARROW),
        "interface/gallery_next.xml":
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Button image="/gallery/next.png" width="%d" height="%d"/>\n' % (ARROW, ARROW),
    }


def disc(size, colour, ring=None, soft=False):
    """A filled circle on transparency; `soft` fades it to the edge."""
    c = (size - 1) / 2.0
    r = size / 2.0
    def pixel(x, y):
        d = math.hypot(x - c, y - c) / r
        if d > 1.0:
            return (0, 0, 0, 0)
        if soft:
            return colour + (int(200 * (1.0 - d)),)
        if ring is not None and d > 0.8:
            return ring + (255,)
        return colour + (255,)
    return png(size, size, pixel, alpha=True)


def box(width, height, colour, border=(30, 30, 30)):
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        return border + (255,) if edge < 2 else colour + (255,)
    return png(width, height, pixel, alpha=True)


def arrow(size, right):
    """A light triangle pointing left or right on a dark disc."""
    c = (size - 1) / 2.0
    def pixel(x, y):
        if math.hypot(x - c, y - c) > size / 2.0:
            return (0, 0, 0, 0)
        u = (x - c) / c if right else (c - x) / c
        v = abs(y - c) / c
        return (240, 230, 200, 255) if -0.4 < u < 0.5 and v < (0.5 - u) * 0.8 else (60, 50, 90, 255)
    return png(size, size, pixel, alpha=True)


def page(width, height, colour):
    """A page of the credits gallery: a coloured panel with a lighter stripe."""
    def pixel(x, y):
        if min(x, y, width - 1 - x, height - 1 - y) < 3:
            return (250, 240, 210)
        return tuple(min(255, v + 40) for v in colour) if height // 3 < y < height // 2 else colour
    return png(width, height, pixel)


def cloud(width, height):
    def pixel(x, y):
        for cx, cy, r in ((0.3, 0.6, 0.28), (0.55, 0.45, 0.35), (0.75, 0.62, 0.25)):
            if math.hypot(x / width - cx, (y / height - cy) * height / width) < r * height / width:
                return (250, 250, 255, 230)
        return (0, 0, 0, 0)
    return png(width, height, pixel, alpha=True)


def toggle_pictures(base, scale):
    s = scale
    write(base + "toolbar/tap.png", disc(TAP * s, (255, 240, 160), soft=True))
    write(base + "menus/toolbar_credits.png", disc(TOOLBAR * s, (90, 120, 200), ring=(30, 30, 30)))
    write(base + "options/tab.png", box(TAB[0] * s, TAB[1] * s, (200, 190, 170)))
    write(base + "options/tab_selected.png", box(TAB[0] * s, TAB[1] * s, (250, 210, 110)))
    write(base + "options/check_on.png", box(TOGGLE * s, TOGGLE * s, (90, 190, 90)))
    write(base + "options/check_off.png", box(TOGGLE * s, TOGGLE * s, (200, 200, 200)))
    write(base + "options/radio_on.png", disc(TOGGLE * s, (90, 190, 90), ring=(30, 30, 30)))
    write(base + "options/radio_off.png", disc(TOGGLE * s, (200, 200, 200), ring=(30, 30, 30)))
    write(base + "options/button_small.png", button(80 * s, 32 * s))
    write(base + "options/knob.png", disc(KNOB[0] * s, (220, 90, 60), ring=(60, 20, 10)))
    write(base + "options/target.png", box(TARGET[0] * s, TARGET[1] * s, (70, 40, 30), border=(220, 90, 60)))
    write(base + "options/hint.png", box(TARGET[0] * s, TARGET[1] * s, (150, 60, 40), border=(250, 200, 120)))
    for index, colour in enumerate(((120, 60, 60), (60, 120, 60), (60, 60, 140))):
        page_w, page_h = PAGE[True] if base.startswith("resolution/1024") or base.startswith("resolution/2048") \
            else PAGE[False]
        write(base + "credits/page_%d.png" % (index + 1), page(page_w * s, page_h * s, colour))
    write(base + "credits/decoration.png", cloud(DECORATION[True][0] * s, DECORATION[True][1] * s))
    write(base + "gallery/dot_on.png", disc(DOT * s, (250, 220, 120)))
    write(base + "gallery/dot_off.png", disc(DOT * s, (120, 110, 140)))
    write(base + "gallery/prev.png", arrow(ARROW * s, False))
    write(base + "gallery/next.png", arrow(ARROW * s, True))


# ---------------------------------------------------------------- hints
# The hint menu "hint/hint.xml" of the groups screen, the first level's hint
# screen "Hint1" and a placeholder "Shop" holding the hint goods' rows. The
# menu stands below the "hints" button (top right): its anchor lies 62 units
# above it, so that the anchor meets the button's top centre and the tail
# points up at the button.
HINT_MENU = (300, 160)
HINT_ITEM = (96, 150)
HINT_ANCHOR_X = 256
HINT_TEXT = "FFF4E6B0"


def hint_item(level, x):
    w, h = HINT_ITEM
    return ('\t<StaticHintItem name="%d" x="%d" y="6" width="%d" height="%d">\n'
            '\t\t<Image name="icon_off" image="/hint/icon_off_%d.png" x="24" y="4" width="48" height="48"/>\n'
            '\t\t<Image name="icon_on" image="/hint/icon_on_%d.png" x="24" y="4" width="48" height="48"/>\n'
            '\t\t<Button name="buy" image="/hint/buy.png" x="68" y="0" width="28" height="28"/>\n'
            '\t\t<Text name="remain" x="0" y="54" width="%d" height="20" font="medium" align="C" color="%s" text=""/>\n'
            '\t\t<Text name="time" x="0" y="76" width="%d" height="16" font="veryverysmall" align="C" color="%s" text=""/>\n'
            '\t\t<ProgressBarWidget name="bar" x="8" y="94" width="80" height="6">\n'
            '\t\t\t<Properties>\n'
            '\t\t\t\t<Property key="bar">bar_fill</Property>\n'
            '\t\t\t\t<Property key="bkg">bar_back</Property>\n'
            '\t\t\t\t<Property key="dir">E</Property>\n'
            '\t\t\t</Properties>\n'
            '\t\t\t<Image name="bar_back" image="/hint/bar_back.png" width="80" height="6"/>\n'
            '\t\t\t<Image name="bar_fill" image="/hint/bar_fill.png" width="80" height="6"/>\n'
            '\t\t</ProgressBarWidget>\n'
            '\t\t<Button name="use_enable" image="/hint/use.png" x="8" y="106" width="80" height="36">\n'
            '\t\t\t<Text name="use_text" width="80" height="36" font="small" align="C" color="FF302010" text="HINT_USE"/>\n'
            '\t\t</Button>\n'
            '\t\t<Button name="use_disable" image="/hint/use_off.png" x="8" y="106" width="80" height="36">\n'
            '\t\t\t<Text name="text" width="80" height="36" font="small" align="C" color="FF302010" text="HINT_GET"/>\n'
            '\t\t</Button>\n'
            '\t\t<Widget name="hint_for_ad_%d" x="8" y="106" width="80" height="36">\n'
            '\t\t\t<Button name="ad_button" image="/hint/use.png" width="80" height="36">\n'
            '\t\t\t\t<Text name="ad_text" width="80" height="36" font="small" align="C" color="FF302010" text="HINT_AD"/>\n'
            '\t\t\t</Button>\n'
            '\t\t</Widget>\n'
            '\t</StaticHintItem>\n'
            % (level, x, w, h, level, level, w, HINT_TEXT, w, HINT_TEXT, level))


def hint_menu():
    w, h = HINT_MENU
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<HintDialog name="hint_dialog" x="0" y="0" width="%d" height="%d">\n'
            '\t<Image name="bkg" image="/hint/bkg.png" x="0" y="0" width="%d" height="%d" z="0"/>\n'
            '\t<Image name="bkg_tail" image="/hint/tail.png" x="%d" y="-12" width="24" height="12" z="0"/>\n'
            '\t<Widget name="anchor" x="%d" y="-62" width="1" height="1"/>\n'
            % (w, h, w, h, HINT_ANCHOR_X - 12, HINT_ANCHOR_X))
    for level in (1, 2, 3):
        text += hint_item(level, 4 + (level - 1) * (HINT_ITEM[0] + 2))
    return text + '</HintDialog>\n'


def hint1_content(width, height, indent="\t"):
    """What the first hint level shows, centred in a width x height area: the
    turning "glow", the element in "result", the pulsing "e1" and "e2" and the
    question "whatif"."""
    middle = height // 2
    return ('%s<Image name="glow" image="/hint/glow.png" x="%d" y="%d" width="200" height="200"/>\n'
            % (indent, (width - 200) // 2, middle - 160) +
            '%s<Image name="result" x="%d" y="%d" width="%d" height="%d"/>\n'
            % (indent, (width - CELL) // 2, middle - 60 - CELL // 2, CELL, CELL) +
            '%s<Image name="e1" image="/hint/question.png" x="%d" y="%d" width="48" height="48"/>\n'
            '%s<Image name="e2" image="/hint/question.png" x="%d" y="%d" width="48" height="48"/>\n'
            % (indent, width // 2 - 140, middle - 84, indent, width // 2 + 92, middle - 84) +
            '%s<Text name="whatif" x="16" y="%d" width="%d" height="80" font="medium" align="C" color="%s" '
            'text="HINT1_QUESTION"/>\n' % (indent, middle + 60, width - 32, TITLE_COLOR))


def hint1_screen(width, height):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Hint1">\n'
            '\t<BkgImage name="background" image="/interface/bkg_groups.png" z="0"/>\n' +
            hint1_content(width, height) +
            small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="back" handler="cur_layout"/>') +
            '</Layout>\n')


def hint1_pane(width, height):
    """The landscape game screens' pane "hint1": the first hint level's screen
    in a side of the field. The toolbar's "back" closes it."""
    return ('\t\t\t<LayoutHint1 name="hint1" width="%d" height="%d">\n' % (width, height) +
            hint1_content(width, height, "\t\t\t\t") +
            '\t\t\t</LayoutHint1>\n')


# ---------------------------------------------------------------- shop
# The shop "Shop": the mana counter ("mana_amount_label" with the tag
# "mana_amount_tag" after its text), the list "scroll_field" of shop items
# (hint1 .. hint3 with "qty" 3, the frames, the repetition switch, the three
# lights; one row each) and the extra offer, the status bar the bought icons
# fly into, and the buttons "bank" and "back" along the bottom.
SHOP_ROW = 96
SHOP_BUTTON = (84, 40)
SHOP_STATUS = 56
SHOP_TEXT = "FFF4E6B0"
# The small hint and the lights come first: the phone shows them without scrolling.
SHOP_GOODS = [
    ("ShopItem", "hint1", ' qty="3"'),
    ("SPentagramItem", "light1", ' qty="100" desc="SHOP_LIGHT_DESC_1"'),
    ("SPentagramItem", "light2", ' qty="100" desc="SHOP_LIGHT_DESC_2"'),
    # No "qty": a sale consumes the quantity, and the endless light resets only on 100.
    ("SPentagramItem", "light3", ' desc="SHOP_LIGHT_DESC_3"'),
    # Luck on the first screen of the tablet, after the lights.
    ("ShopItem", "luck", ""),
    ("ShopItem", "hint2", ' qty="3"'), ("ShopItem", "hint3", ' qty="3"'),
    ("ShopItem", "dotted", ""), ("ShopItem", "gray", ""), ("ShopItem", "disable_repetitions", ""),
    ("ShopItem", "key", ""),
]
# The goods' text key stems (as tools/make_shop.py names them).
SHOP_TEXT_STEMS = {"hint1": "HINT1", "hint2": "HINT2", "hint3": "HINT3", "dotted": "DOTTED", "gray": "GRAY",
                   "disable_repetitions": "NO_REPEAT", "light1": "LIGHT1", "light2": "LIGHT2", "light3": "LIGHT3",
                   "key": "KEY", "luck": "LUCK"}
# Button name, picture, caption key.
SHOP_BUTTONS = [("buy", "btn_buy", "SHOP_BUY"), ("sell", "btn_sell", "SHOP_SELL"),
                ("timer", "btn_timer", "SHOP_TIMER"), ("disabled", "btn_disabled", "SHOP_BUY")]
SHOP_PICTURES = {"btn_buy": (90, 170, 80), "btn_sell": (200, 150, 60), "btn_timer": (90, 110, 160),
                 "btn_disabled": (110, 110, 110)}


# Where a shop row puts its texts and buttons (y and height of each): on a
# wide row the title and the description stand beside the buttons; on the
# phone's narrow row the title takes the row's whole width above them (a
# Russian title takes more than the room beside the buttons) and the
# description five lines.
SHOP_ROW_PARTS = {
    "wide": {"title": (6, 28), "description": (36, 52), "buttons": 10, "price": (56, 26), "old_price": (4, 20),
             "timer": (80, 16)},
    "narrow": {"title": (1, 21), "description": (24, 64), "buttons": 24, "price": (64, 18), "old_price": (1, 16),
               "timer": (82, 14)},
}


def shop_item(tag, good, extra, width):
    bx = width - SHOP_BUTTON[0] - 8
    tw = bx - 72
    # The texts are measured a little narrower than they are drawn: a margin
    # keeps them clear of the buttons.
    tw -= 14
    narrow = width < 400
    parts = SHOP_ROW_PARTS["narrow" if narrow else "wide"]
    title_w = bx + SHOP_BUTTON[0] - 68 if narrow else tw
    text = ('\t\t<%s name="%s" commodity="%s" title="SHOP_TITLE_%s" width="%d" height="%d" '
            'buy_message="SHOP_BUY_MESSAGE" sell_message="SHOP_SELL_MESSAGE"%s>\n'
            % (tag, good, good, SHOP_TEXT_STEMS[good], width, SHOP_ROW, extra) +
            '\t\t\t<Image name="glow" image="/shop/glow.png" x="0" y="8" width="64" height="64" visible="0"/>\n'
            '\t\t\t<Button name="icon" x="8" y="16" width="48" height="48"/>\n'
            '\t\t\t<Image name="anim_icon" x="8" y="16" width="48" height="48"/>\n'
            '\t\t\t<Text name="qty" x="0" y="66" width="64" height="22" font="small" align="C" color="%s"/>\n'
            '\t\t\t<Text name="title" x="68" y="%d" width="%d" height="%d" font="medium" align="W" color="%s"/>\n'
            '\t\t\t<Text name="description" x="68" y="%d" width="%d" height="%d" font="verysmall" align="NW" '
            'color="%s"/>\n' % (SHOP_TEXT, parts["title"][0], title_w, parts["title"][1], SHOP_TEXT,
                                 parts["description"][0], tw, parts["description"][1], SHOP_TEXT))
    for name, picture, key in SHOP_BUTTONS:
        text += ('\t\t\t<Button name="%s" image="/shop/%s.png" x="%d" y="%d" width="%d" height="%d">\n'
                 '\t\t\t\t<Text name="%s_caption" width="%d" height="%d" font="small" align="C" color="FFFFFFFF" '
                 'text="%s"/>\n'
                 '\t\t\t</Button>\n' % (name, picture, bx, parts["buttons"], SHOP_BUTTON[0], SHOP_BUTTON[1], name,
                                          SHOP_BUTTON[0], SHOP_BUTTON[1], key))
    py, ph = parts["price"]
    oy, oh = parts["old_price"]
    text += ('\t\t\t<Text name="price" x="%d" y="%d" width="%d" height="%d" font="medium" align="C" color="%s"/>\n'
             '\t\t\t<Widget name="discount" x="%d" y="%d" width="%d" height="%d" visible="0">\n'
             '\t\t\t\t<Text name="d_price" x="0" y="0" width="%d" height="%d" font="medium" align="C" '
             'color="FFFFE080"/>\n'
             '\t\t\t\t<Text name="d_old_price" x="%d" y="%d" width="%d" height="%d" font="small" align="C" '
             'color="FFB0A090"/>\n'
             '\t\t\t</Widget>\n' % (bx, py, SHOP_BUTTON[0], ph, SHOP_TEXT, bx, py, SHOP_BUTTON[0], ph,
                                       SHOP_BUTTON[0] // 2, ph, SHOP_BUTTON[0] // 2, oy, SHOP_BUTTON[0] // 2, oh) +
             shop_item_extras(good, bx, parts["timer"]) +
             '\t\t</%s>\n' % tag)
    return text


def shop_offer(width):
    """The extra offer: one of three rows, chosen by the configuration."""
    text = '\t\t<AdditionalControll name="additional" width="%d" height="56">\n' % width
    for name, key, click in (("add_pentagram_rm", "SHOP_ADD_LIGHT", '<Click cmd="buy_energy" param="inapp_pentagram"/>'),
                             ("add_bonuspack_rm", "SHOP_ADD_BONUSPACK", '<Click cmd="show_bank" param="crossfade"/>'),
                             ("add_bonuspack", "SHOP_ADD_BONUSPACK", '<Click cmd="show_bank" param="crossfade"/>')):
        text += ('\t\t\t<Button name="%s" image="/menus/button_menu.png" x="%d" y="4" width="%d" height="48" '
                 'visible="0">\n'
                 '\t\t\t\t%s\n'
                 '\t\t\t\t<Text name="%s_text" width="%d" height="48" font="small" align="C" color="FF302010" '
                 'text="%s"/>\n'
                 '\t\t\t</Button>\n' % (name, (width - 256) // 2, 256, click, name, 256, key))
    return text + '\t\t</AdditionalControll>\n'


def shop_free_bonuses(width):
    """The free bonus list's rows at the end of the shop's list: slots "free0" ..
    "free3" (icon, description, a button captioned with the offer) that the
    "BonusList" fills from the "shop_bonus_N" entries, and the line shown when
    none is on offer."""
    # The offer's button is wider than the items' (its right edge in line with
    # theirs): the Russian "Offers" takes one whole line in it.
    bw = SHOP_BUTTON[0] + 36
    bx = width - bw - 8
    text = ('\t\t<Text name="stub_image" width="%d" height="48" font="small" align="C" color="%s" '
            'text="SHOP_NO_FREE_BONUSES"/>\n' % (width, SHOP_TEXT))
    for slot in range(FREE_BONUS_SLOTS):
        text += ('\t\t<Widget name="free%d" width="%d" height="64">\n'
                 '\t\t\t<Image name="free_icon" x="8" y="8" width="48" height="48"/>\n'
                 '\t\t\t<Text name="desc" x="68" y="8" width="%d" height="48" font="small" align="W" color="%s"/>\n'
                 '\t\t\t<Button name="btn" image="/shop/btn_buy.png" x="%d" y="12" width="%d" height="%d">\n'
                 '\t\t\t\t<Text name="price" width="%d" height="%d" font="small" align="C" color="FFFFFFFF"/>\n'
                 '\t\t\t</Button>\n'
                 '\t\t</Widget>\n' % (slot, width, bx - 80, SHOP_TEXT, bx, bw, SHOP_BUTTON[1], bw, SHOP_BUTTON[1]))
    return text


FREE_BONUS_SLOTS = 4


def shop_status_bar(width, y):
    """The light, the goods with a time frame and the repetition switch; the
    wah that plays where a bought icon lands."""
    left = (width - 296) // 2
    text = '\t<Widget name="status_bar" x="%d" y="%d" width="296" height="%d">\n' % (left, y, SHOP_STATUS)
    text += status_pentagram(0, 6, "\t\t")
    for index, (name, on, off) in enumerate((
            ("dotted", "/shop/icon_dotted.png", "/shop/icon_off.png"),
            ("gray", "/shop/icon_gray.png", "/shop/icon_off.png"),
            ("disable_repetitions", "/interface/no_repeat_on.png", "/interface/no_repeat_off.png"))):
        text += ('\t\t<StatusBarItem name="%s" commodity="%s" x="%d" y="8" width="%d" height="%d">\n'
                 '\t\t\t<Image name="icon_on" image="%s" width="%d" height="%d"/>\n'
                 '\t\t\t<Image name="icon_off" image="%s" width="%d" height="%d"/>\n'
                 '\t\t</StatusBarItem>\n'
                 % (name, name, 160 + index * 46, ITEM_SIDE, ITEM_SIDE, on, ITEM_SIDE, ITEM_SIDE, off, ITEM_SIDE,
                    ITEM_SIDE))
    text += ('\t\t<Image name="wah" image="/shop/wah.png" x="0" y="0" width="56" height="56" z="5" color="00FFFFFF">\n'
             '\t\t\t<AnimController name="wah_anim" autoPlay="0" events="play_wah_anim">\n'
             '\t\t\t\t<ActionChain>\n'
             '\t\t\t\t\t<EfxAlpha duration="0.01" from="0" to="1"/>\n'
             '\t\t\t\t\t<EfxScaleXY duration="0.2" from_x="0.5" from_y="0.5" to_x="1.2" to_y="1.2"/>\n'
             '\t\t\t\t\t<EfxAlpha duration="0.15" from="1" to="0"/>\n'
             '\t\t\t\t</ActionChain>\n'
             '\t\t\t</AnimController>\n'
             '\t\t</Image>\n')
    return text + '\t</Widget>\n'


def shop_screen(width, height):
    list_w = min(width - 16, 640)
    row_w = list_w - 16
    top = height // 8 + 52
    bottom = height - 64 - SHOP_STATUS - 12
    rows = ("".join(shop_item(tag, good, extra, row_w) for tag, good, extra in SHOP_GOODS) + shop_offer(row_w) +
            shop_free_bonuses(row_w))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Shop">\n'
            '\t<BkgImage name="background" image="/menus/bkg_shop.png" z="0"/>\n' +
            # On the phone the title stands at the top, above the free bonuses'
            # and the keys' buttons (its Russian word is as wide as the room
            # between them).
            title("SHOP_TITLE", width, height // 8 if width > height else 16) +
            '\t<Text name="mana_amount_label" x="%d" y="%d" width="%d" height="28" font="medium" align="C" '
            'color="%s" text="SHOP_YOUR_MANA"/>\n' % (width // 4, top - 4, width // 2, SHOP_TEXT) +
            '\t<PriceTag name="mana_amount_tag" x="%d" y="%d" width="96" height="28" font="medium" align="W" '
            'color="FFFFE080"/>\n' % (width // 2, top - 4) +
            '\t<ScrollView name="scroll_field" x="%d" y="%d" width="%d" height="%d" '
            'slider="/interface/scroller.png" sliderx="%d">\n' % ((width - list_w) // 2, top + 32, list_w,
                                                                 bottom - top - 32, list_w - 12) +
            rows + '\t</ScrollView>\n' + shop_screen_extras(width, height) +
            shop_status_bar(width, height - 64 - SHOP_STATUS - 4) +
            '\t<Button name="bank" image="/menus/button_back.png" x="%d" y="%d" width="96" height="48">\n'
            '\t\t<Click cmd="show_bank" param="crossfade"/>\n'
            '\t\t<Text name="bank_text" width="96" height="48" font="medium" align="C" color="FF302010" '
            'text="BANK_TITLE"/>\n'
            '\t</Button>\n' % (width - 112, height - 64) +
            '\t<Button name="back" image="/menus/button_back.png" x="16" y="%d" width="96" height="48">\n'
            '\t\t<Click cmd="layout" param="back"/>\n'
            '\t\t<Text name="back_text" width="96" height="48" font="medium" align="C" color="FF302010" '
            'text="BACK_TITLE"/>\n'
            '\t</Button>\n'
            '</Layout>\n' % (height - 64))
    return text


def shop_pictures(base, scale):
    for name, colour in SHOP_PICTURES.items():
        write(base + "shop/%s.png" % name, box(SHOP_BUTTON[0] * scale, SHOP_BUTTON[1] * scale, colour))
    write(base + "shop/glow.png", disc(64 * scale, (255, 230, 140), soft=True))
    write(base + "shop/wah.png", disc(56 * scale, (255, 250, 220), soft=True))
    write(base + "shop/icon_off.png", disc(ITEM_SIDE * scale, (90, 90, 100), ring=(60, 60, 70)))
    write(base + "toolbar/shop.png", disc(48 * scale, (120, 70, 30), ring=(250, 200, 90)))


def write_hint_screens():
    for folder in ASPECTS:
        width, height, _ = ASPECTS[folder]
        base = "aspect/%s/" % folder
        write(base + "hint/hint.xml", hint_menu())
        write(base + "hint1.xml", hint1_screen(width, height))
        write(base + "shop.xml", shop_screen(width, height))


# ---------------------------------------------------------------- shop extras
# Keys and luck: a frame timer (label "time" under the price) in the luck and
# frame items, the mini shop "mini_shop" (event "e_minishop") with its button
# "buy_keys" and the keys owned above it ("key_quantity", label "value"); the game screens reward every fifth reaction with a key; the main
# menu's "quest_1" offers the locked quest for mana.
FRAME_TIMER_GOODS = ("luck", "dotted", "gray")
GROUPS_REWARD = ('\t<RewardCommodity name="reward_key" commodity="key" event="event_element_reaction" num="5" '
                 'qty="1"/>\n')


def shop_item_extras(good, bx, timer):
    text = ""
    if good in FRAME_TIMER_GOODS:
        text += ('\t\t\t<FrameItemTimer name="frame_timer" commodity="%s" event="commodity_cgf_changed" x="%d" y="%d" '
                 'width="%d" height="%d">\n'
                 '\t\t\t\t<Text name="time" width="%d" height="%d" font="verysmall" align="C" color="FFFFE080" '
                 'visible="0"/>\n'
                 '\t\t\t</FrameItemTimer>\n' % (good, bx, timer[0], SHOP_BUTTON[0], timer[1], SHOP_BUTTON[0],
                                                   timer[1]))
    return text


# The free bonus list's kind icons (pictures from tools/make_bonus.py).
FREE_KIND_ICONS = (("LINK", "sign_link"), ("SUBSCRIBE", "sign_subscribe"), ("FACEBOOK", "sign_social"),
                   ("TWITTER", "sign_social"))


def shop_screen_extras(width, height):
    x, y = (width - 136, height - 64 - SHOP_STATUS - 60) if width > height else (width - 112, height - 64)
    if width < height:
        y = height // 8 - 4
    w = 104 if width < height else 128
    return ('\t<MiniShop name="mini_shop" event="e_minishop"/>\n'
            '\t<BonusList name="bonus_list" container="scroll_field" show_btn="free_show">\n\t\t<Properties>\n' +
            ''.join('\t\t\t<Property key="ICON_%s">/shop_money/%s.png</Property>\n' % kind for kind in FREE_KIND_ICONS) +
            '\t\t</Properties>\n\t</BonusList>\n'
            '\t<FirstVisitBonus name="first_visit">\n\t\t<Properties>\n'
            '\t\t\t<Property key="cfg_id">first_visit_shop</Property>\n'
            '\t\t\t<Property key="pack_id">first_visit_shop</Property>\n'
            '\t\t\t<Property key="desc">FIRST_VISIT_PRESENT</Property>\n'
            '\t\t</Properties>\n\t</FirstVisitBonus>\n'
            '\t<Button name="free_show" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="48">\n'
            '\t\t<Text name="free_show_text" width="%d" height="48" font="small" align="C" color="FF302010" '
            'text="SHOP_FREE_BONUSES"/>\n'
            '\t</Button>\n' % (8 if width < height else 16, y, w, w) +
            '\t<Button name="buy_keys" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="48">\n'
            '\t\t<Event id="e_minishop">{"commodity":"key","qty":2,"msg":"MINISHOP_KEYS"}</Event>\n'
            '\t\t<Text name="buy_keys_text" width="%d" height="48" font="small" align="C" color="FF302010" '
            'text="SHOP_BUY_KEYS"/>\n'
            '\t</Button>\n' % (x, y, w, w) +
            '\t<CommodityQuantity name="key_quantity" commodity="key" x="%d" y="%d" width="%d" height="28">\n'
            '\t\t<Image name="key_icon" image="/shop/icon_key.png" x="%d" y="2" width="24" height="24"/>\n'
            '\t\t<Text name="value" x="%d" y="0" width="40" height="28" font="medium" align="W" color="FFFFE080"/>\n'
            '\t</CommodityQuantity>\n' % (x, y - 32, w, w // 2 - 30, w // 2 - 2))


def quest_unlock_button(width, height):
    """The quest's episode button on the main menu (left of the encyclopedia's
    on the tablet, above the sparks' height): while the package is locked
    "locked" (a key beside the caption) offers it for mana; once unlocked
    "play" asks the main menu to play it (which asks first, once the quest is
    completed, whether to play it again). The quest badge on its top right
    corner counts the quests marked new; on the phone, where the Play button
    ends 10 units above the button, it hangs lower, 4 units over the edge, so
    it lies over this button only."""
    x, y = (width - 216, height // 2 + 64) if width > height else (112, height - 56)
    badge_y = y - BADGE // 2 if width > height else y - 4
    caption = ('\t\t\t<Text name="%s" x="%d" width="%d" height="48" font="small" align="C" color="FF302010" '
               'text="QUEST_1_BUTTON"/>\n')
    return ('\t<EpisodeButton name="quest_1" x="%d" y="%d" width="96" height="48">\n' % (x, y) +
            '\t\t<Button name="play" image="/menus/button_back.png" width="96" height="48">\n'
            '\t\t\t<Click cmd="play_episode" param="quest_1" handler="cur_layout"/>\n' +
            caption % ("quest_1_text", 0, 96) +
            '\t\t</Button>\n'
            '\t\t<Button name="locked" image="/menus/button_back.png" width="96" height="48">\n'
            '\t\t\t<Event id="quest_unlock">{"game":"quest_1"}</Event>\n'
            '\t\t\t<Image name="lock" image="/shop/icon_key.png" x="4" y="12" width="24" height="24"/>\n' +
            caption % ("quest_1_locked_text", 24, 72) +
            '\t\t</Button>\n'
            '\t</EpisodeButton>\n'
            '\t<EpisodeBadge name="quest_badge" game_type="quest" events="e_game_unlocked,e_change_flag_new" x="%d" y="%d" z="200">\n'
            % (x + 96 - BADGE - 2, badge_y) + badge_files("badge") +
            '\t</EpisodeBadge>\n')


# ---------------------------------------------------------------- status bar, log, episode tree
# The game screens' status bar: element and group counters (the key gives the
# format, two "%s"), the light indicator, the good "disable_repetitions", the
# offer countdown; the reaction screens' switchable bar "status_bar" (panes
# "main", "quest", "puzzle"); the log screen "Log" with its item layouts; the
# episode tree "MainGameMenu" and the plain screens it leads to.
STATUS_TEXT = "FFF4E6B0"
LIGHT_BAR = (96, 10)
ITEM_SIDE = 40


def status_screens(landscape=True):
    return [
        ("Log", "log.xml", "Layout"),
        ("MainGameMenu", "main_game_menu.xml", "TreeMainGame"),
        ("GameOver", "game_over.xml", "Layout"),
        ("ShopMoney", "shop_money.xml", "Layout"),
    ] + artifact_screens(landscape)


def status_counter(tag, name, key, x, y, width, indent="\t"):
    return ('%s<%s name="%s" alias="%s" x="%d" y="%d" width="%d" height="22">\n'
            '%s\t<Text name="value" width="%d" height="22" font="small" align="W" color="FFFFFFFF"/>\n'
            '%s</%s>\n' % (indent, tag, name, key, x, y, width, indent, width, indent, tag))


# The phone's bottom row gives the light more room: a shorter bar with the
# units under it, and beside them the time to the next unit on two lines
# ("More light in" / "9m 22s"), which one line of 56 units cannot hold:
# (width, bar width, the countdown's x, width, y, height).
PENTAGRAM_ROW = (194, 48, 98, 96, 2, 40)


def status_pentagram(x, y, indent="\t", row=False):
    """The light: bar, units, time to the next unit, unlimited mark, the button
    whose state is the light type, and the low-light flash; with `row`, the
    phone's bottom row's wider light (PENTAGRAM_ROW)."""
    width, bar_w, more_x, more_w, more_y, more_h = (PENTAGRAM_ROW if row else
                                                    (150, LIGHT_BAR[0], 94, 56, 16, 20))
    states = "".join('%s\t\t<State name="%d" image="/interface/pentagram_0%d_1.png"/>\n' % (indent, t, t)
                     for t in (1, 2, 3))
    return ('%s<StatusBarPentagram name="pentagram" x="%d" y="%d" width="%d" height="44">\n'
            % (indent, x, y, width) +
            '%s\t<Button name="pentagram_btn" image="/interface/pentagram_01_1.png" x="0" y="2" width="40" '
            'height="40">\n' % indent + states +
            '%s\t\t<Click cmd="layout" param="ShopMoney"/>\n'
            '%s\t\t<Text name="label_infinity" x="0" y="10" width="40" height="20" font="small" align="C" '
            'color="%s" text="LIGHT_UNLIMITED" visible="0"/>\n' % (indent, indent, STATUS_TEXT) +
            light_flash(indent + "\t\t") +
            '%s\t</Button>\n' % indent +
            '%s\t<ProgressBarWidget name="pentagram_progress" x="46" y="4" width="%d" height="%d">\n'
            '%s\t\t<Properties>\n%s\t\t\t<Property key="dir">E</Property>\n%s\t\t</Properties>\n'
            '%s\t\t<Image name="bkg" image="/interface/light_bkg.png" width="%d" height="%d"/>\n'
            '%s\t\t<Image name="bar" image="/interface/light_fill.png" width="%d" height="%d"/>\n'
            '%s\t</ProgressBarWidget>\n'
            % (indent, bar_w, LIGHT_BAR[1], indent, indent, indent, indent, bar_w, LIGHT_BAR[1],
               indent, bar_w, LIGHT_BAR[1], indent) +
            '%s\t<Text name="pentagram_stat" x="46" y="16" width="48" height="20" font="small" align="W" '
            'color="FFFFFFFF"/>\n' % indent +
            '%s\t<Text name="pentagram_more" x="%d" y="%d" width="%d" height="%d" font="small" align="W" '
            'color="%s"/>\n' % (indent, more_x, more_y, more_w, more_h, STATUS_TEXT) +
            '%s</StatusBarPentagram>\n' % indent)


def light_flash(indent):
    """The light button pulses while the light is low ("flash_on") and
    settles back ("flash_off")."""
    return ('%s<AnimController name="flash_on" autoPlay="0">\n'
            '%s\t<ActionRepeat>\n'
            '%s\t\t<ActionChain>\n'
            '%s\t\t\t<EfxScaleXY duration="0.4" from_x="1" from_y="1" to_x="1.15" to_y="1.15"/>\n'
            '%s\t\t\t<EfxScaleXY duration="0.4" from_x="1.15" from_y="1.15" to_x="1" to_y="1"/>\n'
            '%s\t\t</ActionChain>\n'
            '%s\t</ActionRepeat>\n'
            '%s</AnimController>\n'
            '%s<AnimController name="flash_off" autoPlay="0">\n'
            '%s\t<EfxScaleXY duration="0.1" from_x="1" from_y="1" to_x="1" to_y="1"/>\n'
            '%s</AnimController>\n' % ((indent,) * 11))


def groups_status_bar(width, height):
    """The phone groups screen: counters between the top buttons, the light,
    the repetition switch, and the offer countdown in the row under the field
    (wide enough for hours, minutes and seconds on one line)."""
    top = height - 64
    return (status_counter("StatusBarElements", "elements", "STATUSBAR_ELEMENTS", 108, 10, 104) +
            status_counter("StatusBarGroups", "groups", "STATUSBAR_GROUPS", 108, 36, 104) +
            status_pentagram(8, top + 10, row=True) +
            '\t<StatusBarItem name="no_repeat" commodity="disable_repetitions" x="%d" y="%d" width="%d" '
            'height="%d">\n'
            '\t\t<Image name="icon_on" image="/interface/no_repeat_on.png" width="%d" height="%d"/>\n'
            '\t\t<Image name="icon_off" image="/interface/no_repeat_off.png" width="%d" height="%d"/>\n'
            '\t\t<AnimController name="flash" autoPlay="0">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxScaleXY from_x="1" from_y="1" to_x="1.3" to_y="1.3" duration="0.15"/>\n'
            '\t\t\t\t<EfxScaleXY from_x="1.3" from_y="1.3" to_x="1" to_y="1" duration="0.15"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t</StatusBarItem>\n'
            % (8 + PENTAGRAM_ROW[0] + 6, top + 12, ITEM_SIDE, ITEM_SIDE, ITEM_SIDE, ITEM_SIDE, ITEM_SIDE,
               ITEM_SIDE) +
            '\t<StatusBarActionBox name="action" x="%d" y="%d" width="%d" height="20">\n'
            '\t\t<Properties>\n\t\t\t<Property key="alias">OFFER_TIME_LEFT</Property>\n\t\t</Properties>\n'
            '\t\t<Text name="timer" width="%d" height="20" font="small" align="C" color="%s"/>\n'
            '\t</StatusBarActionBox>\n' % (PHONE_ACTION[0], height - PHONE_LOWER_ROW + 14, PHONE_ACTION[1],
                                          PHONE_ACTION[1], STATUS_TEXT))


def next_episode_panel(hints_button, width):
    """The hints button and, once the package is completed, the way on."""
    return ('\t<NextEpisodeWidget name="next_panel" x="0" y="0" width="%d" height="72">\n' % width +
            hints_button.replace('\n\t', '\n\t\t').replace('\t<Button', '\t\t<Button', 1) +
            '\t\t<Button name="next_episode" image="/menus/button_back.png" x="%d" y="12" width="96" height="48" '
            'visible="0">\n'
            '\t\t\t<Click cmd="next" handler="next_episode"/>\n'
            '\t\t\t<Text name="next_episode_text" width="96" height="48" font="small" align="C" color="FF302010" '
            'text="NEXT_EPISODE_TITLE"/>\n'
            '\t\t</Button>\n' % (width - 104) +
            '\t</NextEpisodeWidget>\n')


def reaction_status_bar(width):
    """The switchable bar of the reaction screens: "main" with the counters,
    the light and the synergy mask, "quest" with the status text or the
    progress, "puzzle" with the target element."""
    counter_w = 140
    main = (status_counter("StatusBarElements", "elements", "STATUSBAR_ELEMENTS", 8, 4, counter_w, "\t\t\t\t") +
            status_counter("StatusBarGroups", "groups", "STATUSBAR_GROUPS", 8, 28, counter_w, "\t\t\t\t") +
            status_pentagram(width - 206, 4, "\t\t\t\t") +
            '\t\t\t\t<SynergyWidget name="synergy" x="%d" y="4" width="44" height="44">\n'
            '\t\t\t\t\t<Image name="picture" image="/interface/pentagram_01_1.png" width="44" height="44"/>\n'
            '\t\t\t\t\t<ProgressBarWidget name="_mask" width="44" height="44">\n'
            '\t\t\t\t\t\t<Properties>\n\t\t\t\t\t\t\t<Property key="dir">S</Property>\n'
            '\t\t\t\t\t\t</Properties>\n'
            '\t\t\t\t\t\t<Image name="bar" image="/interface/synergy_mask.png" width="44" height="44"/>\n'
            '\t\t\t\t\t</ProgressBarWidget>\n'
            '\t\t\t\t</SynergyWidget>\n' % (width - 52))
    quest = ('\t\t\t\t<StatusBarQuestEndMsg name="quest_msg" x="8" y="4" width="%d" height="48">\n'
             '\t\t\t\t\t<Text name="text" width="%d" height="24" font="small" align="W" color="%s"/>\n'
             '\t\t\t\t\t<StatusBarProgress name="progress" alias="STATUSBAR_PROGRESS" y="24" width="%d" '
             'height="24">\n'
             '\t\t\t\t\t\t<Text name="value" width="%d" height="24" font="small" align="W" color="FFFFFFFF"/>\n'
             '\t\t\t\t\t</StatusBarProgress>\n'
             '\t\t\t\t</StatusBarQuestEndMsg>\n' % (width - 16, width - 16, STATUS_TEXT, width - 16, width - 16))
    puzzle = ('\t\t\t\t<StatusBarGoal name="goal" icon_height="40" x="8" y="4" width="%d" height="48">\n'
              '\t\t\t\t\t<Image name="icon" width="40" height="40"/>\n'
              '\t\t\t\t\t<Text name="text" x="48" y="8" width="%d" height="24" font="small" align="W" '
              'color="%s"/>\n'
              '\t\t\t\t</StatusBarGoal>\n' % (width - 16, width - 64, STATUS_TEXT))
    panes = ""
    for name, content in (("main", main), ("quest", quest), ("puzzle", puzzle)):
        panes += ('\t\t\t<Widget name="%s" width="%d" height="56">\n' % (name, width) + content +
                  '\t\t\t</Widget>\n')
    return ('\t<StatusBarControl name="status_bar" handler="status_bar" events="e_status_bar" x="0" y="0" '
            'width="%d" height="56" z="150">\n' % width +
            '\t\t<PaneController name="controller" width="%d" height="56">\n' % width + panes +
            '\t\t</PaneController>\n'
            '\t</StatusBarControl>\n')


def log_screen(width, height):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Log">\n'
            '\t<BkgImage name="background" image="/interface/bkg_groups.png" z="0"/>\n' +
            title("LOG_TITLE", width, 16) +
            '\t<ReactionLogWidget name="log" x="8" y="72" width="%d" height="%d" '
            'reaction_item_xml="log/reaction_item.xml" notification_item_xml="log/notification_item.xml"/>\n'
            % (width - 16, height - 72 - 72) +
            small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="layout" param="back"/>') +
            '</Layout>\n')


# The gap between two slots of a log entry: as wide as the "+" and "=" signs'
# ink (glyph margins included), so neither touches the tiles beside it.
LOG_SIGN_GAP = 16


# The room a log entry keeps below its slots. The log makes an entry taller
# where a tile or its name reaches lower, keeping this room below them: a
# name stays nearer its own tile than the next entry's.
LOG_ROW_GAP = 12


def log_reaction_item():
    """Slots "1" to "5": sources, then results, with "+" and "=" between."""
    step = 48 + LOG_SIGN_GAP
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<Widget name="reaction_item" width="%d" height="%d">\n'
            % (4 * step + 48, 4 + 48 + LOG_ROW_GAP))
    x = 0
    for k in range(1, 6):
        text += '\t<Widget name="%d" x="%d" y="4" width="48" height="48" visible="0"/>\n' % (k, x)
        if k == 1:
            text += ('\t<Text name="plus" x="%d" y="16" width="%d" height="24" font="small" align="C" '
                     'color="FFFFFFFF" text="+"/>\n' % (x + 48, LOG_SIGN_GAP))
        if k == 2:
            text += ('\t<Text name="equals" x="%d" y="16" width="%d" height="24" font="small" align="C" '
                     'color="FFFFFFFF" text="="/>\n' % (x + 48, LOG_SIGN_GAP))
        x += step
    return text + '</Widget>\n'


def log_notification_item():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Widget name="notification_item" width="300" height="56">\n'
            '\t<Button name="clicker" width="300" height="56"/>\n'
            '\t<Image name="1" x="4" y="4" width="48" height="48"/>\n'
            '\t<Text name="2" x="60" y="4" width="236" height="48" font="small" align="W" color="%s"/>\n'
            '</Widget>\n' % STATUS_TEXT)


# The episode tree: one episode button per main package in a column laid out
# for the play menu's right area (640 wide on the tablet), so it reads the same
# there and as a screen of its own; the reset control with its toggle; back.
# Its buttons send each command to "cur_layout" and to "cur_sublayout": only
# the tree answers, under whichever name it has.
EPISODE = (300, 64)
EPISODE_ICON = 48
RESET_BUTTON = 40
# The marker of an episode under way, where the done mark of a finished one
# stands (the right end of the title line; the mana picture is below it).
PROGRESS_MARK = 16


def tree_click(cmd, param):
    return ''.join('<Click cmd="%s" param="%s" handler="%s"/>' % (cmd, param, handler)
                   for handler in ("cur_layout", "cur_sublayout"))


def episode_button(k, x, y, indent, width=EPISODE[0]):
    name = "main_game_%d" % k
    play_w = width - EPISODE_ICON - 8
    t = indent
    return (
        '%s<EpisodeButton name="%s" x="%d" y="%d" width="%d" height="%d">\n' % (t, name, x, y, width + 56,
                                                                                    EPISODE[1]) +
        '%s\t<Image name="icon" image="/play_menu/episode_icon.png" x="0" y="8" width="%d" height="%d"/>\n'
        % (t, EPISODE_ICON, EPISODE_ICON) +
        '%s\t<Image name="icon_locked" image="/play_menu/episode_locked.png" x="0" y="8" width="%d" height="%d"/>\n'
        % (t, EPISODE_ICON, EPISODE_ICON) +
        '%s\t<Button name="play" image="/play_menu/episode_play.png" x="%d" y="0" width="%d" height="%d">\n'
        % (t, EPISODE_ICON + 8, play_w, EPISODE[1]) +
        '%s\t\t<State name="ready" image="/play_menu/episode_ready.png"/>\n' % t +
        '%s\t\t%s\n' % (t, tree_click("play_episode", name)) +
        '%s\t\t<Text name="title" x="8" y="4" width="%d" height="30" font="medium" align="W" color="FF302010" '
        'text="EPISODE_%d_TITLE"/>\n' % (t, play_w - 40, k) +
        '%s\t\t<Text name="statsElements" x="8" y="34" width="%d" height="26" font="small" align="W" '
        'color="FF302010"/>\n' % (t, play_w - 40) +
        '%s\t</Button>\n' % t +
        '%s\t<Image name="ready" image="/play_menu/episode_done.png" x="%d" y="4" width="20" height="20" z="150"/>\n'
        % (t, width - 24) +
        '%s\t<Widget name="locked" x="%d" y="0" width="%d" height="%d">\n' % (t, EPISODE_ICON + 8, play_w, EPISODE[1]) +
        '%s\t\t<Image name="locked_face" image="/play_menu/episode_closed.png" width="%d" height="%d"/>\n'
        % (t, play_w, EPISODE[1]) +
        '%s\t\t<Text name="locked_text" x="8" y="4" width="%d" height="56" font="medium" align="W" '
        'color="FFF4E6B0" text="EPISODE_LOCKED"/>\n' % (t, play_w - 16) +
        '%s\t</Widget>\n' % t +
        '%s\t<Widget name="unloced_progress" x="%d" y="6" width="%d" height="%d" z="150">\n'
        % (t, width - 22, PROGRESS_MARK, PROGRESS_MARK) +
        '%s\t\t<Image name="progress_mark" image="/play_menu/episode_progress.png" width="%d" height="%d"/>\n'
        % (t, PROGRESS_MARK, PROGRESS_MARK) +
        '%s\t</Widget>\n' % t +
        '%s\t<Widget name="unloced_reset" x="%d" y="%d" width="%d" height="%d">\n'
        % (t, width + 8, (EPISODE[1] - RESET_BUTTON) // 2, RESET_BUTTON, RESET_BUTTON) +
        '%s\t\t<Button name="reset" image="/play_menu/episode_reset.png" width="%d" height="%d">%s</Button>\n'
        % (t, RESET_BUTTON, RESET_BUTTON, tree_click("reset", name)) +
        '%s\t</Widget>\n' % t +
        '%s\t<AnimController name="anim_click_me" autoPlay="0">\n' % t +
        '%s\t\t<ActionRepeat>\n' % t +
        '%s\t\t\t<ActionChain>\n' % t +
        '%s\t\t\t\t<EfxScaleXY path="../icon" duration="0.4" from_x="1" from_y="1" to_x="1.2" to_y="1.2" '
        'modifier="sindiminish"/>\n' % t +
        '%s\t\t\t\t<EfxScaleXY path="../icon" duration="0.4" from_x="1.2" from_y="1.2" to_x="1" to_y="1"/>\n' % t +
        '%s\t\t\t\t<EfxWait duration="0.6"/>\n' % t +
        '%s\t\t\t</ActionChain>\n' % t +
        '%s\t\t</ActionRepeat>\n' % t +
        '%s\t</AnimController>\n' % t +
        '%s\t<Image name="icon_buy" image="/%s" x="%d" y="40" width="20" height="20" z="150"/>\n'
        % (t, MANA_PICTURE, width - 24) +
        '%s</EpisodeButton>\n' % t)


def reset_switch(name, event, visible):
    """Shows or hides the episodes' reset buttons, bracketed by eff_start and eff_finished."""
    paths = "".join('\t\t\t<EfxVisible path="../episodes/main_game_%d/unloced_reset/reset" visible="%d"/>\n'
                    % (k, visible) for k in range(1, 5))
    return ('\t<AnimController name="%s" autoPlay="0" events="%s">\n'
            '\t\t<ActionChain>\n'
            '\t\t\t<EfxSendCmd cmd="eff_start" handler="reset"/>\n' % (name, event) + paths +
            '\t\t\t<EfxWait duration="0.2"/>\n'
            '\t\t\t<EfxSendCmd cmd="eff_finished" handler="reset"/>\n'
            '\t\t</ActionChain>\n'
            '\t</AnimController>\n')


def episode_promo_panel(x, y, w, h):
    """The episode list's promotion panel under the last episode, above the
    bottom buttons: the promoted game's picture, its name and text; a tap
    anywhere on it opens the game's link. Hidden while there is none."""
    h = min(h, 120)
    side = h - 8
    return ('\t<EpisodePromoWidget name="episode_promo" promo_type="episodes_episodes" x="%d" y="%d" width="%d" '
            'height="%d">\n' % (x, y, w, h) +
            '\t\t<ImageScale9 name="promo_panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            '\t\t<Image name="promo_image" x="4" y="4" width="%d" height="%d"/>\n' % (side * 2, side) +
            '\t\t<Text name="promo_header" x="%d" y="4" width="%d" height="%d" font="medium" align="W" '
            'color="FFF4E6B0"/>\n' % (side * 2 + 12, w - side * 2 - 16, side // 2) +
            '\t\t<Text name="promo_body" x="%d" y="%d" width="%d" height="%d" font="small" align="W" '
            'color="FFF4E6B0"/>\n' % (side * 2 + 12, 4 + side // 2, w - side * 2 - 16, side // 2) +
            '\t\t<Button name="promo_button" width="%d" height="%d" z="10"/>\n' % (w, h) +
            '\t</EpisodePromoWidget>\n')


def main_game_menu(width, height):
    """One episode button per main package; the reset buttons come and go."""
    area = min(width, 640)
    episode_w = min(EPISODE[0], area - 64)
    column_x = (area - episode_w - 56) // 2
    top = height // 4
    step = EPISODE[1] + (24 if height > 600 else 12)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="MainGameMenu">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
            '\t<Text name="title" x="0" y="%d" width="%d" height="48" font="big" align="C" color="%s" '
            'text="MAIN_GAME_MENU_TITLE"/>\n' % (height // 10, area, TITLE_COLOR) +
            '\t<ResetControl name="reset_control" handler="reset" container="episodes" show="episodes_reset_show" '
            'hide="episodes_reset_hide"/>\n' +
            '\t<Widget name="episodes" x="%d" y="%d" width="%d" height="%d">\n'
            % (column_x, top, episode_w + 56, 4 * step))
    for k in range(1, 5):
        text += episode_button(k, 0, (k - 1) * step, "\t\t", episode_w)
    text += '\t</Widget>\n'
    text += episode_promo_panel(column_x, top + 3 * step + EPISODE[1] + 8, episode_w + 56,
                                height - 72 - (top + 3 * step + EPISODE[1] + 8))
    text += reset_switch("reset_show_anim", "episodes_reset_show", 1)
    text += reset_switch("reset_hide_anim", "episodes_reset_hide", 0)
    text += ('\t<Button name="show_reset" image="/menus/button_back.png" x="%d" y="%d" width="96" height="48">\n'
             '\t\t%s\n'
             '\t\t<Text name="show_reset_text" width="96" height="48" font="small" align="C" color="FF302010" '
             'text="SHOW_RESET_TITLE"/>\n'
             '\t</Button>\n' % (area - 104, height - 64, tree_click("show_reset", "")))
    text += small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="layout" param="back"/>')
    return text + '</Layout>\n'


# The play menu. Tablet: a left page whose group "button_main" holds the item
# "item_MainGameMenu" (shown by its controller once the page has appeared)
# and the right area "right" that shows the episode tree. Phone: the entry
# "widget_main_game" in "content_widget", whose button asks the menu for the
# tree (or the first package while it is locked).
PLAY_ITEM = (320, 56)
# The package menus the play menu leads to: items of the tablet's left page,
# entries of the phone's column.
PLAY_SUBMENUS = [("QuestsMenu", "QUESTS_MENU_TITLE"), ("PuzzlesMenu", "PUZZLES_MENU_TITLE"),
                 ("MiniGamesMenu", "MINIGAMES_MENU_TITLE")]
PHONE_SUBMENUS = [("quests", "QuestsMenu", "QUESTS_MENU_TITLE"), ("puzzles", "PuzzlesMenu", "PUZZLES_MENU_TITLE"),
                  ("minigames", "MiniGamesMenu", "MINIGAMES_MENU_TITLE")]


def play_menu(width, height, landscape):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="PlayMenu">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n')
    if landscape:
        left = 384
        text += ('\t<Text name="title" x="0" y="%d" width="%d" height="48" font="big" align="C" color="%s" '
                 'text="PLAY_MENU_TITLE"/>\n' % (height // 10, left, TITLE_COLOR))
        items = [("MainGameMenu", "MAIN_GAME_TITLE")] + PLAY_SUBMENUS
        step = PLAY_ITEM[1] + 12
        text += ('\t<Widget name="button_main" x="%d" y="%d" width="%d" height="%d">\n'
                 % ((left - PLAY_ITEM[0]) // 2, height // 4, PLAY_ITEM[0], len(items) * step - 12))
        for index, (screen, key) in enumerate(items):
            text += ('\t\t<Button name="item_%s" image="/play_menu/item_button.png" y="%d" width="%d" height="%d">\n'
                     % (screen, index * step, PLAY_ITEM[0], PLAY_ITEM[1]) +
                     '\t\t\t<State name="selected" image="/play_menu/item_selected.png"/>\n'
                     '\t\t\t<Click cmd="on_right" param="%s" handler="cur_layout"/>\n' % screen +
                     '\t\t\t<Text name="item_%s_text" width="%d" height="%d" font="big" align="C" '
                     'color="FF302010" text="%s"/>\n' % (screen, PLAY_ITEM[0], PLAY_ITEM[1], key) +
                     '\t\t</Button>\n')
        text += '\t</Widget>\n'
        text += play_menu_artifacts_button(left, height // 4 + len(items) * step + 12)
        text += ('\t<AnimController name="show_left_page">\n'
                 '\t\t<EfxVisible path="../button_main" delay="0.05" visible="1"/>\n'
                 '\t</AnimController>\n')
        text += '\t<Widget name="right" x="%d" y="0" width="%d" height="%d"/>\n' % (left, width - left, height)
    else:
        text += title("PLAY_MENU_TITLE", width, height // 10)
        entry_w = MENU_BUTTON[0]
        text += ('\t<Widget name="content_widget" width="%d" height="%d">\n' % (width, height) +
                 '\t\t<Widget name="widget_main_game" x="%d" y="%d" width="%d" height="%d">\n'
                 % ((width - entry_w) // 2, height // 3, entry_w, MENU_BUTTON[1]) +
                 '\t\t\t<Button name="main_game" image="/menus/button_menu.png" width="%d" height="%d">\n'
                 % (entry_w, MENU_BUTTON[1]) +
                 '\t\t\t\t<Click cmd="main_game" param="MainGameMenu" handler="cur_layout"/>\n'
                 '\t\t\t\t<Text name="main_game_text" width="%d" height="%d" font="big" align="C" '
                 'color="FF302010" text="MAIN_GAME_TITLE"/>\n' % (entry_w, MENU_BUTTON[1]) +
                 '\t\t\t</Button>\n'
                 '\t\t</Widget>\n')
        for index, (name, screen, key) in enumerate(PHONE_SUBMENUS):
            y = height // 3 + (index + 1) * (MENU_BUTTON[1] + 8)
            text += ('\t\t<Widget name="widget_%s" x="%d" y="%d" width="%d" height="%d">\n'
                     % (name, (width - entry_w) // 2, y, entry_w, MENU_BUTTON[1]) +
                     '\t\t\t<Button name="%s" image="/menus/button_menu.png" width="%d" height="%d">\n'
                     % (name, entry_w, MENU_BUTTON[1]) +
                     '\t\t\t\t<Click cmd="layout" param="%s"/>\n' % screen +
                     '\t\t\t\t<Text name="%s_text" width="%d" height="%d" font="big" align="C" '
                     'color="FF302010" text="%s"/>\n' % (name, entry_w, MENU_BUTTON[1], key) +
                     '\t\t\t</Button>\n'
                     '\t\t</Widget>\n')
        text += play_menu_artifacts_entry(width, height // 3 + (len(PHONE_SUBMENUS) + 1) * (MENU_BUTTON[1] + 8))
        text += '\t</Widget>\n'
    text += small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="layout" param="back"/>')
    return text + '</Layout>\n'


def episode_face(width, height, colour, border=(30, 30, 30)):
    """A rounded panel."""
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        if edge < 2:
            return border + (255,)
        return colour + (255,)
    return png(width, height, pixel, alpha=True)


def write_play_menu_pictures(base, scale, width):
    play_w = min(EPISODE[0], min(width, 640) - 64) - EPISODE_ICON - 8
    write(base + "play_menu/episode_play.png", episode_face(play_w * scale, EPISODE[1] * scale, (220, 210, 190)))
    write(base + "play_menu/episode_ready.png", episode_face(play_w * scale, EPISODE[1] * scale, (190, 220, 170)))
    write(base + "play_menu/episode_closed.png", episode_face(play_w * scale, EPISODE[1] * scale, (80, 80, 96)))
    write(base + "play_menu/episode_progress.png", disc(PROGRESS_MARK * scale, (90, 170, 230), ring=(30, 40, 70)))
    write(base + "play_menu/episode_icon.png", disc(EPISODE_ICON * scale, (120, 170, 230), ring=(30, 30, 60)))
    write(base + "play_menu/episode_locked.png", disc(EPISODE_ICON * scale, (90, 90, 100), ring=(30, 30, 30)))
    write(base + "play_menu/episode_done.png", disc(20 * scale, (110, 200, 110), ring=(30, 60, 30)))
    write(base + "play_menu/episode_reset.png", disc(RESET_BUTTON * scale, (200, 110, 100), ring=(60, 20, 20)))
    write(base + "play_menu/item_button.png", episode_face(PLAY_ITEM[0] * scale, PLAY_ITEM[1] * scale,
                                                          (220, 210, 190)))
    write(base + "play_menu/item_selected.png", episode_face(PLAY_ITEM[0] * scale, PLAY_ITEM[1] * scale,
                                                            (250, 220, 130), border=(120, 80, 20)))


# The layouts dictionary: stable names the notification log saves in place of
# the screens its entries open.
LAYOUTS_DICTIONARY = [("artifacts", "ArtifactsMenu"), ("achievements", "Achievements"), ("shop", "ShopMoney"),
                      ("tree", "MainGameMenu")]


def layouts_dictionary():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Layouts>\n' +
            "".join('\t<%s>%s</%s>\n' % (key, value, key) for key, value in LAYOUTS_DICTIONARY) + '</Layouts>\n')


def status_plain_screen(name, key, width, height):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="%s">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' % name +
            title(key, width, height // 8) +
            small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="layout" param="back"/>') +
            '</Layout>\n')


def no_repeat_icon(size, on):
    colour = (120, 200, 120) if on else (110, 110, 110)

    def pixel(x, y):
        r = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        if r > 1:
            return (0, 0, 0, 0)
        if abs(x - y) < size * 0.08 and on is False:
            return (200, 60, 60, 255)
        return colour + (255,)
    return png(size, size, pixel, alpha=True)


def log_icon(size):
    """A scroll: a light sheet with three dark lines."""
    def pixel(x, y):
        if x < size * 0.15 or x > size * 0.85 or y < size * 0.1 or y > size * 0.9:
            return (0, 0, 0, 0)
        if int(y / size * 10) in (3, 5, 7) and size * 0.25 < x < size * 0.75:
            return (70, 50, 30, 255)
        return (236, 222, 180, 255)
    return png(size, size, pixel, alpha=True)


# ---------------------------------------------------------------- the bank
# "ShopMoney": one card per store product ("inapp1" … "inapp7", the no-ads
# offer in a "ShowNoAds", the starter kit with its "StarterKitTimer" and
# "inapp1" in a "ShowStarterKit"), each an "InAppWidget" with the mana it gives, the
# store price, an old price with its stroke, a sale star and an "InappTimer"
# "timer" for a running offer; its "buy_btn"
# asks for confirmation ("msg_box_buy_inapp") and buys through "buy_energy".
# Below them "restore" (restore_inapps), the build label and "back".
BANK_PRODUCTS = ["inapp%d" % n for n in range(1, 8)] + ["inappNoAds"]
# Aspect landscape -> (columns, card width, card height, gap, first row's top).
# The phone's grid and title stand high enough for the two-line product line to
# end above the background's bottom band.
BANK_GRID = {True: (4, 224, 200, 16, 160), False: (2, 150, 88, 4, 96)}
BANK_TEXT = "FF302010"
# Aspect landscape -> (the sale star's side, its top in the card). The phone's
# star stands in the card's top corner, its disc ending above the line of the
# old price, which a long old price ("$29.99") fills to below the star.
BANK_STAR = {True: (56, 2), False: (36, 0)}


def bank_card(key, x, y, w, h, landscape):
    big = landscape
    amount_font, price_font = ("big", "big") if big else ("medium", "medium")
    star, star_y = BANK_STAR[landscape]
    buy_h = 40 if big else 26
    price_y = 80 if big else 30
    # The phone's card keeps the old price on the price's line, at its right.
    old_x, old_y = (6, 124) if big else (80, 33)
    old_w = 120 if big else 64
    price_w = w - 12 if big else 72
    lines = ['\t<InAppWidget name="%s" x="%d" y="%d" width="%d" height="%d">' % (key, x, y, w, h),
             '\t\t<Image name="card" image="/shop/card.png" x="0" y="0" width="%d" height="%d"/>' % (w, h)]
    # A pack's name is a word or two ("Без рекламы"): in the medium font it
    # stays on one line of the card.
    if key == "inapp7":
        lines.append('\t\t<Text name="unlimited" x="6" y="4" width="%d" height="24" font="medium" align="W" color="%s" '
                     'text="SHOP_UNLIMITED"/>' % (w - 12, BANK_TEXT))
    elif key == "inappNoAds":
        lines.append('\t\t<Text name="noads" x="6" y="4" width="%d" height="24" font="medium" align="W" color="%s" '
                     'text="SHOP_NO_ADS"/>' % (w - 12, BANK_TEXT))
    else:
        lines.append('\t\t<Text name="manna" x="6" y="4" width="%d" height="%d" font="%s" align="W" color="%s"/>'
                     % (w - star - 12, 40 if big else 24, amount_font, BANK_TEXT))
        lines.append('\t\t<Widget name="stars" x="%d" y="%d" width="%d" height="%d">'
                     % (w - star - 2, star_y, star, star))
        lines.append('\t\t\t<Image name="star" image="/shop/sale_star.png" x="0" y="0" width="%d" height="%d"/>'
                     % (star, star))
        # The sale text carries its own percent sign ("SHOP_BONUS_SALE_PERCENTS").
        lines.append('\t\t\t<Text name="text_star" x="0" y="%d" width="%d" height="%d" font="small" align="C" '
                     'color="FFFFFFFF"/>' % (star // 2 - 12, star, 24))
        lines.append('\t\t</Widget>')
    lines.append('\t\t<Text name="price" x="6" y="%d" width="%d" height="%d" font="%s" align="W" color="%s"/>'
                 % (price_y, price_w, 40 if big else 24, price_font, BANK_TEXT))
    lines.append('\t\t<Text name="old_price" x="%d" y="%d" width="%d" height="%d" font="small" align="W" '
                 'color="FF6A4028" visible="0"/>' % (old_x, old_y, old_w, 24 if big else 20))
    lines.append('\t\t<Image name="cross_out" image="/shop/cross_out.png" x="%d" y="%d" width="%d" height="%d" '
                 'visible="0"/>' % (old_x, old_y + (14 if big else 12) - 1, old_w - 8, 2))
    # The phone's buy button leaves the card's right part to the countdowns.
    phone_timer_w = 56
    button_w = w - 24 if big else w - 12 - phone_timer_w - 2
    button_x = (w - button_w) // 2 if big else 6
    click = ('<Click cmd="msg_box_buy_inapp" handler="msg_box_buy_inapp" param="BUY_INAPP_CONFIRM">'
             '<Param value="\'cmd_buy\':\'buy_energy\'"/><Param value="\'param_buy\':\'%s\'"/>'
             '<Param value="\'param_type\':\'\'"/></Click>' % key)
    lines.append('\t\t<Button name="buy_btn" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="%d">'
                 % (button_x, h - buy_h - 6, button_w, buy_h))
    lines.append('\t\t\t' + click)
    lines.append('\t\t\t<Text name="buy_text" width="%d" height="%d" font="small" align="C" color="%s" '
                 'text="SHOP_SCR_BUY"/>' % (button_w, buy_h, BANK_TEXT))
    lines.append('\t\t</Button>')
    if key == "inapp7":
        lines.append('\t\t<Widget name="bought_btn" x="%d" y="%d" width="%d" height="%d" visible="0">'
                     % (button_x, h - buy_h - 6, button_w, buy_h))
        lines.append('\t\t\t<Text name="bought_text" width="%d" height="%d" font="small" align="C" color="%s" '
                     'text="SHOP_BOUGHT"/>' % (button_w, buy_h, BANK_TEXT))
        lines.append('\t\t</Widget>')
    if key not in ("inapp7", "inappNoAds"):
        # The product's extra pack ("+40" of a timed action) or a doubled
        # offer's extra mana ("+3000"): right of the old price on the tablet;
        # on the phone, whose price line is full with a long price and old
        # price ("229 p.", "11 250 p."), beside the amount of four figures it
        # adds to, up to the sale star: a number of four figures on one line.
        ax, ay, aw = (130, 124, w - 136) if big else (52, 4, w - star - 2 - 52)
        lines.append('\t\t<BonusPackWidget name="abox" x="%d" y="%d" width="%d" height="24" visible="0">'
                     % (ax, ay, aw))
        lines.append('\t\t\t<Widget name="small" width="%d" height="24">' % aw)
        lines.append('\t\t\t\t<Text name="mana" width="%d" height="24" font="small" align="W" color="FF1E7A30"/>'
                     % aw)
        lines.append('\t\t\t</Widget>')
        lines.append('\t\t\t<Widget name="x2box" width="%d" height="24" visible="0">' % aw)
        lines.append('\t\t\t\t<Text name="x2mana" width="%d" height="24" font="small" align="W" color="FF1E7A30"/>'
                     % aw)
        lines.append('\t\t\t</Widget>')
        lines.append('\t\t</BonusPackWidget>')
    # The countdown of an offer on the product (shown while one runs): above
    # the price on the tablet, right of the buy button on the phone.
    tx, ty, tw = ((w // 2, price_y - 20, w // 2 - 6) if big
                  else (w - 6 - phone_timer_w, h - buy_h - 6 + (buy_h - 20) // 2, phone_timer_w))
    lines.append('\t\t<InappTimer name="timer" x="%d" y="%d" width="%d" height="20" visible="0">' % (tx, ty, tw))
    lines.append('\t\t\t<Text name="time" width="%d" height="20" font="verysmall" align="E" color="FFC03020"/>'
                 % tw)
    lines.append('\t\t</InappTimer>')
    if key == "inappStarterKit":
        lines.append('\t\t<StarterKitTimer name="kit_timer" x="%d" y="%d" width="%d" height="20">' % (tx, ty, tw))
        lines.append('\t\t\t<Text name="time" width="%d" height="20" font="verysmall" align="E" color="FFC03020"/>'
                     % tw)
        lines.append('\t\t</StarterKitTimer>')
    lines.append('\t</InAppWidget>')
    return "\n".join(lines) + "\n"


def bank_screen(width, height):
    landscape = width > height
    columns, w, h, gap, top = BANK_GRID[landscape]
    left = (width - columns * w - (columns - 1) * gap) // 2
    cards = ""
    for index, key in enumerate(BANK_PRODUCTS):
        x = left + (index % columns) * (w + gap)
        y = top + (index // columns) * (h + gap)
        if key == "inappNoAds":
            cards += '\t<ShowNoAds name="noads_offer" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, w, h)
            cards += bank_card(key, 0, 0, w, h, landscape).replace("\n\t", "\n\t\t").replace("\t<InAppWidget",
                                                                                              "\t\t<InAppWidget", 1)
            cards += '\t</ShowNoAds>\n'
        elif key == "inapp1":
            # The starter kit in the first card's place while its window is
            # open, the first card once it has closed.
            cards += '\t<ShowStarterKit name="starter_kit" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, w, h)
            for shown in ("inappStarterKit", key):
                cards += bank_card(shown, 0, 0, w, h, landscape).replace("\n\t", "\n\t\t").replace(
                    "\t<InAppWidget", "\t\t<InAppWidget", 1)
            cards += '\t</ShowStarterKit>\n'
        else:
            cards += bank_card(key, x, y, w, h, landscape)
    rows = (len(BANK_PRODUCTS) + columns - 1) // columns
    label_y = top + rows * (h + gap)
    back = ('\t<Button name="back" image="/menus/button_back.png" x="8" y="%d" width="96" height="48">\n'
            '\t\t<Click cmd="layout" param="back"/>\n'
            '\t\t<Event id="event_bank_finished"/>\n'
            '\t\t<Text name="back_text" width="96" height="48" font="small" align="C" color="%s" '
            'text="BACK_TITLE"/>\n'
            '\t</Button>\n' % (height - 58, BANK_TEXT))
    restore = ('\t<Button name="restore" image="/menus/button_back.png" x="%d" y="%d" width="128" height="48">\n'
               '\t\t<Click cmd="restore_inapps"/>\n'
               '\t\t<Text name="restore_text" width="128" height="48" font="small" align="C" color="%s" '
               'text="SHOP_RESTORE"/>\n'
               '\t</Button>\n' % (width - 136, height - 58, BANK_TEXT))
    # The product line: on the phone in three lines, narrower than any device
    # id, so that the id always breaks after a hyphen, however wide its
    # letters draw.
    label_w = width - 16 if landscape else 260
    label_h = 16 if landscape else 36
    label = ('\t<ProductID name="build" x="8" y="%d" width="%d" height="%d">\n'
             '\t\t<Text name="value" width="%d" height="%d" font="verysmall" align="W" color="%s"/>\n'
             '\t</ProductID>\n' % (label_y, label_w, label_h, label_w, label_h, TITLE_COLOR))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="ShopMoney">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
            title("SHOP_MONEY_TITLE", width, height // 8 if landscape else 44) + cards + label + restore + back +
            '</Layout>\n')


def card_picture(width, height):
    """A light card with a darker rim and rounded corners."""
    radius = min(width, height) // 8

    def pixel(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        d = math.hypot(x - cx, y - cy)
        if d > radius:
            return (0, 0, 0, 0)
        if d > radius - 2 or x < 2 or y < 2 or x > width - 3 or y > height - 3:
            return (150, 110, 60, 255)
        return (246, 234, 206, 255)
    return png(width, height, pixel, alpha=True)


def sale_star(size):
    """A red-orange disc with a light rim: the sale badge."""
    def pixel(x, y):
        d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
        if d > 1:
            return (0, 0, 0, 0)
        if d > 0.86:
            return (255, 230, 150, 255)
        return (220, 70, 40, 255)
    return png(size, size, pixel, alpha=True)


def write_bank_pictures():
    for folder, (scale, width, height) in RESOLUTIONS.items():
        base = "resolution/%s/shop/" % folder
        landscape = width > height
        _, w, h, _, _ = BANK_GRID[landscape]
        write(base + "card.png", card_picture(w * scale, h * scale))
        write(base + "sale_star.png", sale_star(BANK_STAR[landscape][0] * scale))
        write(base + "cross_out.png", flat(112 * scale, 2 * scale, (200, 40, 40)))


def write_status_screens():
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        write(base + "log.xml", log_screen(width, height))
        write(base + "log/reaction_item.xml", log_reaction_item())
        write(base + "log/notification_item.xml", log_notification_item())
        write(base + "main_game_menu.xml", main_game_menu(width, height))
        write(base + "game_over.xml", status_plain_screen("GameOver", "GAME_OVER_TITLE", width, height))
        write(base + "shop_money.xml", bank_screen(width, height))
    for folder, (scale, width, height) in RESOLUTIONS.items():
        base = "resolution/%s/interface/" % folder
        write(base + "light_bkg.png", bar(LIGHT_BAR[0] * scale, LIGHT_BAR[1] * scale, (40, 40, 60)))
        write(base + "light_fill.png", bar(LIGHT_BAR[0] * scale, LIGHT_BAR[1] * scale, (250, 220, 90)))
        write(base + "synergy_mask.png", flat(44 * scale, 44 * scale, (10, 10, 20)))
        write(base + "no_repeat_on.png", no_repeat_icon(ITEM_SIDE * scale, True))
        write(base + "no_repeat_off.png", no_repeat_icon(ITEM_SIDE * scale, False))
        write(base + "log.png", log_icon(48 * scale))


# ---------------------------------------------------------------- artifacts
# "ArtifactsMenu" lists the artifacts as slot buttons ("artifact" picture,
# "name", "lock"). Tablet: "artifacts" holds the side groups "group_left" and
# "group_right" of two slots each, and the containers "left" and "right" lie
# over them for the description shown beside the list. Phone: "artifacts" is
# a scroll view of four slots. The play menu leads there through a button
# "artifacts" with an "ArtifactsBadge" of the new artifacts ("NEW_ARTIFACTS").
#
# "Artifacts" assembles one artifact ("ArtifactsLandscapeLayout" on the
# tablet, "ArtifactsPortraitLayout" on the phone): "icon" and "enigma", three
# `ElementSlot`s in "slots" ("frame", "element", "click", "clear"), a group
# placeholder per slot in "groups", the attempt counter "right" ("attempts",
# "timer", each with "value"), "submit" ("disabled", "normal", "buy"),
# "reset_all" ("disabled", "normal"), "back", the drag layer "drag", the pane
# controller "left" with the alphabetical list ("alphabet" holding "search")
# and, on the tablet, the hint goods pane "hints", and a status pane
# controller on "bar_pane" ("empty", "mana"). The phone keeps "left" hidden
# until "show_alphabet" and opens its hint panel "artifacts/artifacts_hint.xml"
# from the button "hints". "ArtifactsDesc" shows an opened artifact: its name
# in the header "header" (a `StatusBarArtDescHeader`), "desc", "icon", four
# slots, "share_widget" with the networks' share buttons, "wiki", "back".
# The completion box "artifacts/art_complete_dlg.xml" celebrates an opened
# artifact; the episode box "message_box/message_box_artifact_episode.xml"
# lists the artifacts an episode needs.
def artifact_screens(landscape):
    return [
        ("ArtifactsMenu", "artifacts_menu.xml", "ArtifactsMenu"),
        ("Artifacts", "artifacts.xml", "ArtifactsLandscapeLayout" if landscape else "ArtifactsPortraitLayout"),
        ("ArtifactsDesc", "artifacts_desc.xml", "ArtifactsDesc"),
    ]


ART_SLOT_TABLET = (176, 224)
ART_SLOT_PHONE = (280, 92)
ART_GROUP_TABLET = (400, 272)
ART_PICTURE_TABLET = 96
ART_PICTURE_PHONE = 80
ART_LOCK = 48
# An element's tile with its name as the element pictures draw it: on the
# tablet the name hangs under the 48 unit tile, on the phone it lies inside.
ART_TILE_TABLET = (48, 76)
ART_TILE_PHONE = (48, 64)
ART_TEXT = "FFF4E6B0"
ART_DARK = "FF302010"
# The hint goods of the artifacts screen: (good, price key, icon colour).
ART_HINTS = [("ha_fifty_fifty", "price_fifty_fifty", (220, 120, 60)),
             ("ha_show_group", "price_show_group", (90, 160, 220)),
             ("ha_show_ele", "price_show_ele", (120, 200, 110))]


def art_text(name, x, y, w, h, key="", font="medium", align="C", color=ART_TEXT, indent="\t", extra=""):
    return ('%s<Text name="%s" x="%d" y="%d" width="%d" height="%d" font="%s" align="%s" color="%s"%s%s/>\n'
            % (indent, name, x, y, w, h, font, align, color, (' text="%s"' % key) if key else "", extra))


def art_button(name, x, y, w, h, clicks, key, indent="\t", image="/menus/button_menu.png", extra=""):
    text = '%s<Button name="%s" image="%s" x="%d" y="%d" width="%d" height="%d"%s>\n' % (
        indent, name, image, x, y, w, h, extra)
    for cmd, param, handler in clicks:
        text += '%s\t<Click cmd="%s"%s%s/>\n' % (indent, cmd, (' param="%s"' % param) if param else "",
                                                  (' handler="%s"' % handler) if handler else "")
    if key:
        text += art_text(name + "_text", 0, 0, w, h, key, "small", "C", ART_DARK, indent + "\t")
    return text + '%s</Button>\n' % indent


def art_element_slot(name, x, y, side, tile, indent, clear=True):
    """A slot: its well "back" stays while "frame" (the empty slot's face and
    drop area) goes with an element; the element stands at the top left of
    "element", which centres a tile of the profile's size (`tile`)."""
    return ('%s<ElementSlot name="%s" x="%d" y="%d" width="%d" height="%d">\n' % (indent, name, x, y, side, side) +
            '%s\t<Image name="back" image="/artifacts/slot_back.png" width="%d" height="%d"/>\n'
            % (indent, side, side) +
            '%s\t<Image name="frame" image="/artifacts/slot_frame.png" width="%d" height="%d"/>\n'
            % (indent, side, side) +
            '%s\t<Widget name="element" x="%d" y="%d" width="%d" height="%d"/>\n'
            % (indent, (side - tile[0]) // 2, (side - tile[1]) // 2, tile[0], tile[1]) +
            '%s\t<Button name="click" width="%d" height="%d"/>\n' % (indent, side, side) +
            ('%s\t<Button name="clear" image="/artifacts/slot_clear.png" x="%d" y="-6" width="28" height="28"/>\n'
             % (indent, side - 22) if clear else '%s\t<Button name="clear" width="1" height="1"/>\n' % indent) +
            '%s</ElementSlot>\n' % indent)


def art_hint_item(good, price, x, y, width, indent):
    """One hint good: the count, its use and buy buttons."""
    return ('%s<HintItem name="%s" commodity="%s" price="%s" qty="3" msg_buy="ART_HINT_BUY" '
            'msg_no_mana="ART_HINT_NO_MANA" desc="ART_HINT_DESC_%s" x="%d" y="%d" width="%d" height="64">\n'
            % (indent, good, good, price, good.upper(), x, y, width) +
            '%s\t<ImageScale9 name="border_enable" image="/dialogs/panel.png" width="%d" height="64"/>\n'
            % (indent, width) +
            '%s\t<ImageScale9 name="border_disable" image="/dialogs/panel.png" width="%d" height="64" '
            'color="FF707070"/>\n' % (indent, width) +
            '%s\t<Image name="icon" image="/artifacts/%s.png" x="8" y="8" width="48" height="48"/>\n'
            % (indent, good) +
            art_text("remain", 8, 40, 48, 24, "", "small", "C", ART_TEXT, indent + "\t") +
            art_text("desc", 64, 4, width - 64 - 104, 56, "", "verysmall", "W", ART_TEXT, indent + "\t") +
            art_button("use", width - 100, 4, 92, 28, [], "HINT_USE", indent + "\t") +
            art_button("buy", width - 100, 34, 92, 28, [], "SHOP_BUY", indent + "\t",
                       image="/menus/button_back.png") +
            '%s</HintItem>\n' % indent)


def art_bar_panes(x, y, indent="\t"):
    """The status panes the hint panel switches ("bar_pane"): nothing, or the
    player's mana: the word, then the balance ("mana_balance") after its
    picture."""
    return ('%s<PaneController name="bar_panes" events="bar_pane" x="%d" y="%d" width="160" height="32">\n'
            % (indent, x, y) +
            '%s\t<Widget name="empty" width="160" height="32"/>\n' % indent +
            '%s\t<Widget name="mana" width="160" height="32">\n' % indent +
            art_text("mana_text", 0, 0, 56, 32, "ART_MANA", "small", "E", ART_TEXT, indent + "\t\t") +
            '%s\t\t<ManaWidget name="mana_balance" x="60" width="100" height="32">\n' % indent +
            '%s\t\t\t<Image name="icon" image="/%s" y="4" width="24" height="24"/>\n' % (indent, MANA_PICTURE) +
            art_text("value", 28, 0, 72, 32, "", "small", "W", ART_TEXT, indent + "\t\t\t") +
            '%s\t\t</ManaWidget>\n' % indent +
            '%s\t</Widget>\n%s</PaneController>\n' % (indent, indent))


def art_controllers(target):
    """The screen's animations: the attempt counter fades in on appearance and
    out under the completion box; the slots blink on a miss."""
    return ('\t<AnimController name="right_show" autoPlay="0" events="EFF_ART_RIGHT_SHOW">\n'
            '\t\t<EfxAlpha path="../%s" duration="0.3" from="0" to="1"/>\n'
            '\t</AnimController>\n'
            '\t<AnimController name="right_hide" autoPlay="0" events="EFF_ART_RIGHT_HIDE">\n'
            '\t\t<EfxAlpha path="../%s" duration="0.3" from="1" to="0"/>\n'
            '\t</AnimController>\n'
            '\t<AnimController name="submit_failed" autoPlay="0" events="EFF_SUBMIT_FAILED">\n'
            '\t\t<ActionChain>\n'
            '\t\t\t<EfxAlpha path="../slots" duration="0.1" from="1" to="0.3"/>\n'
            '\t\t\t<EfxAlpha path="../slots" duration="0.1" from="0.3" to="1"/>\n'
            '\t\t\t<EfxAlpha path="../slots" duration="0.1" from="1" to="0.3"/>\n'
            '\t\t\t<EfxAlpha path="../slots" duration="0.1" from="0.3" to="1"/>\n'
            '\t\t</ActionChain>\n'
            '\t</AnimController>\n' % (target, target))


def art_state_buttons(x, y, w, h):
    """"submit" and "reset_all" with their states."""
    gap = 16
    bw = (w - gap) // 2
    return ('\t<Widget name="submit" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, bw, h) +
            art_button("disabled", 0, 0, bw, h, [], "ART_SUBMIT", "\t\t", image="/menus/button_back.png",
                       extra=' color="FF909090"') +
            art_button("normal", 0, 0, bw, h, [("submit", "", "cur_layout")], "ART_SUBMIT", "\t\t") +
            art_button("buy", 0, 0, bw, h, [("buy", "", "submit")], "ART_BUY_ATTEMPTS", "\t\t") +
            '\t</Widget>\n'
            '\t<Widget name="reset_all" x="%d" y="%d" width="%d" height="%d">\n' % (x + bw + gap, y, bw, h) +
            art_button("disabled", 0, 0, bw, h, [], "ART_RESET", "\t\t", image="/menus/button_back.png",
                       extra=' color="FF909090"') +
            art_button("normal", 0, 0, bw, h, [("slot_clear", "", "cur_layout")], "ART_RESET", "\t\t") +
            '\t</Widget>\n')


def art_assembly(x, y, side, gap, group, tile, indent="\t"):
    """The slots and, under each, its group placeholder."""
    width = 3 * side + 2 * gap
    text = '%s<Widget name="slots" x="%d" y="%d" width="%d" height="%d">\n' % (indent, x, y, width, side)
    for i in range(3):
        text += art_element_slot("slot_%d" % (i + 1), i * (side + gap), 0, side, tile, indent + "\t")
    text += '%s</Widget>\n' % indent
    text += '%s<Widget name="groups" x="%d" y="%d" width="%d" height="%d">\n' % (indent, x, y + side + 8, width, group)
    for i in range(3):
        text += '%s\t<Widget name="group_%d" x="%d" y="0" width="%d" height="%d"/>\n' % (
            indent, i + 1, i * (side + gap) + (side - group) // 2, group, group)
    return text + '%s</Widget>\n' % indent


def art_attempts(x, y, w):
    return ('\t<ArtifactSubmit name="right" x="%d" y="%d" width="%d" height="32">\n' % (x, y, w) +
            '\t\t<Widget name="attempts" width="%d" height="32">\n' % w +
            art_text("label", 0, 0, w // 2, 32, "ART_ATTEMPTS", "small", "E", ART_TEXT, "\t\t\t") +
            art_text("value", w // 2 + 8, 0, w // 2 - 8, 32, "", "small", "W", ART_TEXT, "\t\t\t") +
            '\t\t</Widget>\n'
            '\t\t<Widget name="timer" width="%d" height="32" visible="0">\n' % w +
            art_text("label", 0, 0, w // 2, 32, "ART_ATTEMPTS_TIMER", "small", "E", ART_TEXT, "\t\t\t") +
            art_text("value", w // 2 + 8, 0, w // 2 - 8, 32, "", "small", "W", ART_TEXT, "\t\t\t") +
            '\t\t</Widget>\n'
            '\t</ArtifactSubmit>\n')


def artifacts_screen(width, height, landscape):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Artifacts">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
            title("ARTIFACT_SCREEN_TITLE", width, 8))
    if landscape:
        side, gap, left = 112, 24, 64
        text += '\t<Image name="icon" x="%d" y="80" width="128" height="128"/>\n' % left
        text += art_text("enigma", left + 144, 80, 280, 128, "", "medium", "NW")
        text += art_assembly(left, 240, side, gap, 48, ART_TILE_TABLET)
        text += art_attempts(left, 420, 3 * side + 2 * gap)
        text += art_state_buttons(left, 464, 3 * side + 2 * gap, 56)
        text += art_button("hints_button", left, 536, 3 * side + 2 * gap, 48, [("change_pane", "", "cur_layout")],
                           "ART_HINTS")
        text += art_button("back", 8, height - 64, 96, 48, [("back", "", "cur_layout")], "BACK_TITLE",
                           image="/menus/button_back.png")
        # The list ends above the bottom band of the background.
        pane_x, pane_w, pane_h = 560, 440, height * 7 // 8 - 80
        text += '\t<PaneController name="left" x="%d" y="72" width="%d" height="%d">\n' % (pane_x, pane_w, pane_h)
        text += make_menus.alphabet_panel("alphabet", pane_w, pane_h, "\t\t", clip=True)
        text += '\t\t<Widget name="hints" width="%d" height="%d">\n' % (pane_w, pane_h)
        for i, (good, price, _colour) in enumerate(ART_HINTS):
            text += art_hint_item(good, price, 8, 8 + i * 76, pane_w - 16, "\t\t\t")
        text += '\t\t</Widget>\n\t</PaneController>\n'
        text += art_bar_panes(width - 176, 16)
    else:
        side, gap, left = 88, 12, 16
        text += '\t<Image name="icon" x="%d" y="60" width="80" height="80"/>\n' % left
        text += art_text("enigma", left + 92, 60, width - left - 108, 80, "", "small", "NW")
        text += art_assembly(left, 156, side, gap, 36, ART_TILE_PHONE)
        text += art_attempts(left, 300, 3 * side + 2 * gap)
        text += art_state_buttons(left, 340, 3 * side + 2 * gap, 48)
        text += art_button("hints", left, 400, 3 * side + 2 * gap, 44, [("toggle_hint_dlg", "", "cur_layout")],
                           "ART_HINTS")
        text += art_button("back", 8, height - 56, 96, 48, [("back", "", "cur_layout")], "BACK_TITLE",
                           image="/menus/button_back.png")
        pane_h = height - 200
        # The alphabet comes up over the lower part of the screen.
        text += ('\t<Widget name="alphabet_box" x="0" y="%d" width="%d" height="%d" z="300" visible="0">\n'
                 % (height - pane_h, width, pane_h))
        text += '\t\t<ImageScale9 name="alphabet_panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (
            width, pane_h)
        text += '\t\t<PaneController name="left" x="8" y="8" width="%d" height="%d">\n' % (width - 16, pane_h - 16)
        text += make_menus.alphabet_panel("alphabet", width - 16, pane_h - 16, "\t\t\t")
        text += '\t\t</PaneController>\n\t</Widget>\n'
        text += ('\t<AnimController name="alphabet_show" autoPlay="0" events="show_alphabet">\n'
                 '\t\t<EfxVisible path="../alphabet_box" visible="1"/>\n'
                 '\t</AnimController>\n'
                 '\t<AnimController name="alphabet_hide" autoPlay="0" events="hide_alphabet">\n'
                 '\t\t<EfxVisible path="../alphabet_box" visible="0"/>\n'
                 '\t</AnimController>\n')
        text += art_bar_panes(width - 168, height - 48)
    text += art_controllers("right")
    text += '\t<Widget name="drag" width="%d" height="%d" z="500"/>\n' % (width, height)
    return text + '</Layout>\n'


def artifacts_hint_panel():
    """The phone's hint panel: its tail points at the button "hints"."""
    w = 300
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<HintDialog name="hint_dialog" width="%d" height="260">\n' % w +
            '\t<ImageScale9 name="bkg" image="/dialogs/panel.png" width="%d" height="240"/>\n' % w +
            '\t<Image name="bkg_tail" image="/artifacts/hint_tail.png" x="%d" y="236" width="24" height="24"/>\n'
            % (w // 2 - 12) +
            '\t<Widget name="anchor" x="%d" y="260" width="1" height="1"/>\n' % (w // 2))
    for i, (good, price, _colour) in enumerate(ART_HINTS):
        text += art_hint_item(good, price, 8, 8 + i * 76, w - 16, "\t")
    return text + '</HintDialog>\n'


def art_complete_box(width, height):
    """The completion box: the opened artifact's picture and the message. Its
    "show_right" tells the menu where the artifact's description opens: beside
    the list on the tablet (1), as a screen of its own on the phone (0). The
    box is tall enough that "share_facebook" stands above the buttons' row."""
    w, h = (480, 360) if width > height else (300, 360)
    inner = ('\t<Properties>\n\t\t<Property key="show_right">%d</Property>\n\t</Properties>\n'
             % (1 if width > height else 0) +
             '\t<Widget name="artifact" x="%d" y="24" width="128" height="128">\n' % ((w - 128) // 2) +
             '\t\t<Image name="icon" width="128" height="128"/>\n'
             '\t</Widget>\n'
             '\t<Widget name="element" x="%d" y="24" width="128" height="128" visible="0"/>\n' % ((w - 128) // 2) +
             art_text("msg", 24, 164, w - 48, 80, "", "medium", "C") +
             art_button("share_facebook", (w - 120) // 2, 240, 120, 40, [("share", "facebook", "art_complete")],
                        "ART_SHARE", image="/menus/button_back.png"))
    # The box lies in "artifacts/": its buttons take the message box pictures by full path.
    return (make_menus.dialog_box("art_complete_dlg", (width - w) // 2, (height - h) // 2, w, h, inner)
            .replace('image="button.png"', 'image="/message_box/button.png"')
            .replace('image="close.png"', 'image="/message_box/close.png"'))


def artifact_episode_box(width, height):
    """The box of an episode that needs artifacts: a cell per artifact, the
    texts and the skip price row inside the right button."""
    w, h = (480, 360) if width > height else (300, 340)
    strip_w, cell = w - 48, (112 if width > height else 88)
    picture = cell - 32
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="message_box_artifact_episode" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            % ((width - w) // 2, (height - h) // 2, w, h) +
            '\t<Properties>\n\t\t<Property key="sfx_dlg_appear">sfx_dlg_appear</Property>\n\t</Properties>\n'
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            # The first line keeps clear of the close button at the top right
            # (and as far from the left edge, to stay centred).
            art_text("text2", 52, 12, w - 104, 56, "", "small", "C") +
            '\t<Widget name="artifacts_content" x="24" y="72" width="%d" height="%d">\n' % (strip_w, cell))
    for i in range(1, 4):
        text += ('\t\t<Widget name="artifact_%d" x="%d" y="0" width="%d" height="%d" visible="0">\n'
                 % (i, (i - 1) * cell, cell, cell) +
                 '\t\t\t<Image name="img_a" x="16" y="0" width="%d" height="%d"/>\n' % (picture, picture) +
                 art_text("aname", 0, picture, cell, 32, "", "verysmall", "C", ART_TEXT, "\t\t\t") +
                 '\t\t\t<Image name="img_check" image="/artifacts/check.png" x="%d" y="0" width="24" height="24" '
                 'visible="0"/>\n' % (cell - 24) +
                 '\t\t</Widget>\n')
    text += ('\t</Widget>\n' +
             art_text("text3", 24, 72 + cell + 8, w - 48, 40, "", "small", "C") +
             '\t<Widget name="message_field" x="24" y="%d" width="%d" height="1">\n' % (h - 120, w - 48) +
             '\t\t<Text name="message" width="%d" font="small" align="C" color="%s"/>\n' % (w - 48, ART_TEXT) +
             '\t</Widget>\n'
             '\t<Button name="left" image="button.png" x="%d" y="%d" width="120" height="48">\n'
             % (w // 2 - 136, h - 64) +
             art_text("left_text", 0, 0, 120, 48, "", "small", "C", "FF3A2A14", "\t\t") +
             '\t</Button>\n'
             '\t<Button name="middle" image="button.png" x="%d" y="%d" width="120" height="48">\n'
             % ((w - 120) // 2, h - 64) +
             art_text("middle_text", 0, 0, 120, 48, "", "small", "C", "FF3A2A14", "\t\t") +
             '\t</Button>\n'
             # The right button's caption sits above the skip price row, which the
             # box centres in the button; the row's text part stays blank.
             '\t<Button name="right" image="button.png" x="%d" y="%d" width="%d" height="72">\n'
             % (w // 2 + 8, h - 80, w // 2 - 24) +
             art_text("right_text", 0, 2, w // 2 - 24, 26, "", "small", "C", "FF3A2A14", "\t\t") +
             art_text("txt_skip2", 0, 38, w // 2 - 24, 22, "ART_SKIP_PAID", "verysmall", "C", "FF3A2A14", "\t\t",
                      ' visible="0"') +
             '\t\t<Widget name="scip_content" y="34" width="120" height="20" visible="0">\n' +
             art_text("txt_skip", 0, 0, 120, 20, "", "verysmall", "W", "FF3A2A14", "\t\t\t") +
             '\t\t\t<Image name="icon_ligh" image="/%s" width="20" height="20"/>\n' % MANA_PICTURE +
             art_text("txt_mana", 0, 0, 40, 20, "", "verysmall", "W", "FF3A2A14", "\t\t\t") +
             '\t\t</Widget>\n'
             '\t</Button>\n'
             '\t<Button name="close" image="close.png" x="%d" y="8" width="40" height="40"/>\n' % (w - 48) +
             '</Dialog>\n')
    return text


def artifact_slot(name, x, y, size, picture, phone):
    width, height = size
    if phone:
        art = (8, (height - picture) // 2)
        label = (picture + 16, 0, width - picture - 24, height)
        lock = (8 + (picture - ART_LOCK) // 2, (height - ART_LOCK) // 2)
    else:
        art = ((width - picture) // 2, 24)
        label = (4, 24 + picture + 12, width - 8, 48)
        lock = ((width - ART_LOCK) // 2, 24 + (picture - ART_LOCK) // 2)
    return ('%s<Button name="%s" image="/artifacts_menu/slot.png" x="%d" y="%d" width="%d" height="%d">\n'
            % ("\t\t\t", name, x, y, width, height) +
            '\t\t\t\t<Image name="artifact" x="%d" y="%d" width="%d" height="%d"/>\n' % (art + (picture, picture)) +
            '\t\t\t\t<Text name="name" x="%d" y="%d" width="%d" height="%d" font="small" align="C" '
            'color="FF302010"/>\n' % label +
            '\t\t\t\t<Image name="lock" image="/artifacts_menu/lock.png" x="%d" y="%d" width="%d" height="%d"/>\n'
            % (lock + (ART_LOCK, ART_LOCK)) +
            '\t\t\t</Button>\n')


def artifact_promo_cell(landscape):
    """The promotion cell the artifacts menu lays over its promotion slot while
    a promotion is ready: the promoted game's picture where an artifact's
    picture stands and its name where an artifact's name stands."""
    width, height = ART_SLOT_TABLET if landscape else ART_SLOT_PHONE
    if landscape:
        picture = ART_PICTURE_TABLET
        image = ((width - picture) // 2, 24)
        label = (4, 24 + picture + 12, width - 8, 48, "C")
    else:
        picture = ART_PICTURE_PHONE
        image = (8, (height - picture) // 2)
        label = (picture + 16, 0, width - picture - 24, height, "W")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Widget name="artefact_promo" width="%d" height="%d">\n' % (width, height) +
            '\t<Image name="promo_image" x="%d" y="%d" width="%d" height="%d"/>\n' % (image + (picture, picture)) +
            art_text("promo_header", label[0], label[1], label[2], label[3], "", "small", label[4], ART_DARK) +
            '</Widget>\n')


def artifacts_menu(width, height, landscape):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="ArtifactsMenu">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
            title("ARTIFACTS_MENU_TITLE", width, height // 12))
    if landscape:
        group_w, group_h = ART_GROUP_TABLET
        gap = 32
        left_x = (width - 2 * group_w - gap) // 2
        top = height // 12 + 72
        text += '\t<Widget name="artifacts" x="%d" y="%d" width="%d" height="%d">\n' % (
            left_x, top, 2 * group_w + gap, group_h)
        slot_w, slot_h = ART_SLOT_TABLET
        inner = (group_w - 2 * slot_w) // 3
        for index, side in enumerate(("left", "right")):
            text += '\t\t<Widget name="group_%s" x="%d" y="0" width="%d" height="%d">\n' % (
                side, index * (group_w + gap), group_w, group_h)
            for column in range(2):
                text += artifact_slot("slot_%d" % (index * 2 + column), inner + column * (slot_w + inner),
                                      (group_h - slot_h) // 2, ART_SLOT_TABLET, ART_PICTURE_TABLET, False)
            text += '\t\t</Widget>\n'
        text += '\t</Widget>\n'
        for index, side in enumerate(("left", "right")):
            text += '\t<Widget name="%s" x="%d" y="%d" width="%d" height="%d"/>\n' % (
                side, left_x + index * (group_w + gap), top, group_w, height - top - 80)
    else:
        slot_w, slot_h = ART_SLOT_PHONE
        top = height // 12 + 64
        view_h = height - top - 80
        text += ('\t<ScrollView name="artifacts" x="%d" y="%d" width="%d" height="%d">\n'
                 % ((width - slot_w) // 2, top, slot_w, view_h))
        for index in range(4):
            text += artifact_slot("slot_%d" % index, 0, index * (slot_h + 8), ART_SLOT_PHONE, ART_PICTURE_PHONE, True)
        text += '\t</ScrollView>\n'
    text += small_button("back", 8, height - 64, "BACK_TITLE", '<Click cmd="back" handler="cur_layout"/>')
    return text + '</Layout>\n'


def art_desc_header(width):
    """The title of the description: the artifact's name, which the screen
    sends to its header ("set_art_desc_header") each time it shows one."""
    return ('\t<StatusBarArtDescHeader name="header" x="8" y="8" width="%d" height="48">\n' % (width - 16) +
            '\t\t<Properties>\n\t\t\t<Property key="alias">%s</Property>\n\t\t</Properties>\n' +
            '\t\t<Text name="text" width="%d" height="48" font="big" align="C" color="%s"/>\n'
            % (width - 16, TITLE_COLOR) +
            '\t</StatusBarArtDescHeader>\n')


def artifacts_desc(width, height, landscape):
    """The description: on the tablet a panel as wide as a side group, shown
    beside the list (its commands go to the side screen); on the phone a
    screen of its own."""
    if landscape:
        w, h = ART_GROUP_TABLET[0], height - (height // 12 + 72) - 80
        side, picture = 80, 112
        handlers = ["cur_sublayout"]
        text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<Layout name="ArtifactsDesc" width="%d" height="%d">\n' % (w, h) +
                '\t<Image name="panel" image="/artifacts_menu/desc_panel.png" width="%d" height="%d" z="0"/>\n'
                % (w, h) + art_desc_header(w))
        back = art_button("back", (w - 96) // 2, h - 56, 96, 48, [("back", "", "cur_sublayout")], "BACK_TITLE",
                          image="/menus/button_back.png")
    else:
        w, h = width, height
        side, picture = 64, 96
        handlers = ["cur_layout"]
        text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<Layout name="ArtifactsDesc">\n'
                '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' +
                art_desc_header(w))
        back = art_button("back", 8, h - 56, 96, 48, [("layout", "back", "")], "BACK_TITLE",
                          image="/menus/button_back.png")
    top = 60
    text += '\t<Image name="icon" x="%d" y="%d" width="%d" height="%d"/>\n' % ((w - picture) // 2, top, picture,
                                                                               picture)
    # The text keeps a margin inside the panel's or the screen's edges.
    margin = 24 if landscape else 20
    text += art_text("desc", margin, top + picture + 8, w - 2 * margin, 96, "", "small", "NW")
    slots_w = 4 * side + 3 * 8
    text += '\t<Widget name="slots" x="%d" y="%d" width="%d" height="%d">\n' % (
        (w - slots_w) // 2, top + picture + 112, slots_w, side)
    for i in range(4):
        text += art_element_slot("slot_%d" % (i + 1), i * (side + 8), 0, side,
                                 ART_TILE_TABLET if landscape else ART_TILE_PHONE, "\t\t", clear=False)
    text += '\t</Widget>\n'
    share_y = top + picture + 112 + side + 16
    networks = [("facebook_button", "facebook"), ("twitter_button", "twitter"),
                ("googleplus_button", "googleplus"), ("winshare_button", "ms_share")]
    # Each button shows its network's picture; the buttons of the networks
    # the device offers stand together in the middle of the row.
    share_w = 4 * 48
    text += ('\t<Widget name="share_widget" x="%d" y="%d" width="%d" height="48" align_direction="h">\n'
             % ((w - share_w) // 2, share_y, share_w))
    for i, (name, network) in enumerate(networks):
        text += art_button(name, i * 48, 0, 48, 48, [("share", network, handler) for handler in
                                                     ["cur_sublayout", "cur_layout"]],
                           "", "\t\t", image="/artifacts/share_%s.png" % network, extra=' anchor="C"')
    text += '\t</Widget>\n'
    # Wide enough for the Russian "Encyclopedia" and its margins.
    text += art_button("wiki", (w - 128) // 2, share_y + 52, 128, 40,
                       [("wiki", "", handler) for handler in ["cur_sublayout", "cur_layout"]], "ART_WIKI")
    return text + back + '</Layout>\n'


def play_menu_artifacts_button(left, y):
    """The tablet's way to the artifacts, below the left column's items."""
    return ('\t<Button name="artifacts" image="/play_menu/item_button.png" x="%d" y="%d" width="%d" height="%d">\n'
            % ((left - PLAY_ITEM[0]) // 2, y, PLAY_ITEM[0], PLAY_ITEM[1]) +
            '\t\t<Click cmd="layout" param="ArtifactsMenu"/>\n'
            '\t\t<Text name="artifacts_text" width="%d" height="%d" font="big" align="C" color="FF302010" '
            'text="ARTIFACTS_MENU_TITLE"/>\n' % PLAY_ITEM +
            '\t\t<ArtifactsBadge name="artifacts_badge" events="NEW_ARTIFACTS" x="%d" y="%d" z="200">\n'
            % (PLAY_ITEM[0] - BADGE - 8, (PLAY_ITEM[1] - BADGE) // 2) +
            badge_files("badge").replace("\t\t<File>", "\t\t\t<File>") +
            '\t\t</ArtifactsBadge>\n'
            '\t</Button>\n')


def play_menu_artifacts_entry(width, y):
    """The phone's fly-in entry to the artifacts."""
    entry_w = MENU_BUTTON[0]
    return ('\t\t<Widget name="widget_artifacts" x="%d" y="%d" width="%d" height="%d">\n'
            % ((width - entry_w) // 2, y, entry_w, MENU_BUTTON[1]) +
            '\t\t\t<Button name="artifacts" image="/menus/button_menu.png" width="%d" height="%d">\n'
            % (entry_w, MENU_BUTTON[1]) +
            '\t\t\t\t<Click cmd="layout" param="ArtifactsMenu"/>\n'
            '\t\t\t\t<Text name="artifacts_text" width="%d" height="%d" font="big" align="C" '
            'color="FF302010" text="ARTIFACTS_MENU_TITLE"/>\n' % (entry_w, MENU_BUTTON[1]) +
            '\t\t\t\t<ArtifactsBadge name="artifacts_badge" events="NEW_ARTIFACTS" x="%d" y="%d" z="200">\n'
            % (entry_w - BADGE - 8, (MENU_BUTTON[1] - BADGE) // 2) +
            badge_files("badge").replace("\t\t<File>", "\t\t\t\t\t<File>") +
            '\t\t\t\t</ArtifactsBadge>\n'
            '\t\t\t</Button>\n'
            '\t\t</Widget>\n')


def artifact_lock(size):
    """A grey padlock."""
    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        body = 0.22 < u < 0.78 and 0.45 < v < 0.9
        shackle = abs(((u - 0.5) ** 2 + (v - 0.45) ** 2) ** 0.5 - 0.2) < 0.06 and v < 0.47
        return (150, 150, 160, 255) if body or shackle else (0, 0, 0, 0)
    return png(size, size, pixel, alpha=True)


def art_disc(size, colour, mark=None):
    """A round token in the colour; `mark` draws a white tick ("check") or cross ("clear")."""
    def pixel(x, y):
        u, v = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
        r = (u * u + v * v) ** 0.5
        if r > 0.5:
            return (0, 0, 0, 0)
        if mark == "clear" and (abs(u - v) < 0.08 or abs(u + v) < 0.08) and r < 0.32:
            return (255, 255, 255, 255)
        if mark == "check" and ((abs(v - u * 0.9 - 0.08) < 0.07 and -0.3 < u < 0.02) or
                                (abs(v + u * 1.4 - 0.05) < 0.07 and -0.02 < u < 0.3)):
            return (255, 255, 255, 255)
        return colour + (255,)
    return png(size, size, pixel, alpha=True)


# The strokes of the networks' letters on a unit square.
NETWORK_STROKES = {
    "F": [((0.40, 0.26), (0.40, 0.76)), ((0.40, 0.26), (0.66, 0.26)), ((0.40, 0.49), (0.61, 0.49))],
    "T": [((0.32, 0.27), (0.68, 0.27)), ((0.50, 0.27), (0.50, 0.76))],
    "G": [((0.52, 0.52), (0.70, 0.52)), ((0.70, 0.52), (0.70, 0.68))],
    "W": [((0.26, 0.28), (0.37, 0.73)), ((0.37, 0.73), (0.50, 0.42)), ((0.50, 0.42), (0.63, 0.73)),
          ((0.63, 0.73), (0.74, 0.28))],
}


def network_face(size, colour, letter, lit):
    """A network's picture: its colour as a disc with a light rim and its
    letter in white; dimmed (greyed and faint) when `lit` is false, for a
    share toggle that is off."""
    width = 0.055

    def stroke(u, v):
        for (ax, ay), (bx, by) in NETWORK_STROKES[letter]:
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
            if math.hypot(u - ax - t * dx, v - ay - t * dy) <= width:
                return True
        if letter == "G":
            # The open ring of the G, gap to the right above its bar.
            r = math.hypot(u - 0.5, v - 0.5)
            angle = math.degrees(math.atan2(v - 0.5, u - 0.5)) % 360
            return abs(r - 0.22) <= width and not (300 < angle < 360)
        return False

    def pixel(x, y):
        # The disc fills 40 of the picture's 48 units: side by side the
        # buttons keep a gap.
        u, v = ((x + 0.5) / size - 0.5) * 1.2 + 0.5, ((y + 0.5) / size - 0.5) * 1.2 + 0.5
        r = math.hypot(u - 0.5, v - 0.5)
        if r > 0.5:
            return (0, 0, 0, 0)
        if stroke(u, v):
            face = (255, 255, 255)
        elif r > 0.44:
            face = tuple(min(255, c + 70) for c in colour)
        else:
            face = colour
        if lit:
            return face + (255,)
        grey = sum(face) // 3
        return tuple((c + 2 * grey) // 3 for c in face) + (110,)
    return png(size, size, pixel, alpha=True)


def write_artifact_pictures(base, scale):
    write(base + "slot_frame.png", episode_face(112 * scale, 112 * scale, (226, 214, 186), border=(120, 90, 40)))
    # A dark well: the names under the tiles are drawn light.
    write(base + "slot_back.png", episode_face(112 * scale, 112 * scale, (44, 40, 60), border=(120, 90, 40)))
    write(base + "slot_clear.png", art_disc(28 * scale, (180, 60, 50), "clear"))
    write(base + "check.png", art_disc(24 * scale, (60, 160, 70), "check"))
    write(base + "hint_tail.png", art_disc(24 * scale, (60, 52, 80)))
    for good, _price, colour in ART_HINTS:
        write(base + good + ".png", art_disc(48 * scale, colour))
    # The share buttons and the share box's toggles (on, and dimmed off).
    for _name, network, letter, colour in RESULT_SHARE_NETWORKS:
        write(base + "share_%s.png" % network, network_face(48 * scale, colour, letter, True))
        write(base + "share_%s_off.png" % network, network_face(48 * scale, colour, letter, False))


def write_artifact_screens():
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        write(base + "artifacts_menu.xml", artifacts_menu(width, height, landscape))
        write(base + "artifacts.xml", artifacts_screen(width, height, landscape))
        write(base + "artifacts_desc.xml", artifacts_desc(width, height, landscape))
        write(base + "artifacts/artifacts_hint.xml", artifacts_hint_panel())
        write(base + "artifacts/art_complete_dlg.xml", art_complete_box(width, height))
        write(base + "artifacts/artifacts_promo_2_0_widget.xml", artifact_promo_cell(landscape))
        write(base + "message_box/message_box_artifact_episode.xml", artifact_episode_box(width, height))
    for folder, (scale, width, height) in RESOLUTIONS.items():
        base = "resolution/%s/artifacts_menu/" % folder
        slot = ART_SLOT_TABLET if width > height else ART_SLOT_PHONE
        write(base + "slot.png", episode_face(slot[0] * scale, slot[1] * scale, (226, 214, 186)))
        write(base + "lock.png", artifact_lock(ART_LOCK * scale))
        if width > height:
            panel = (ART_GROUP_TABLET[0], height - (height // 12 + 72) - 80)
            write(base + "desc_panel.png", episode_face(panel[0] * scale, panel[1] * scale, (60, 52, 80),
                                                        border=(200, 180, 120)))
        write_artifact_pictures("resolution/%s/artifacts/" % folder, scale)


# ---- Puzzles

def puzzle_screens(landscape):
    """A puzzle is played on the game screen with an undo panel, under the puzzle
    classes; two event progress screens show the current package's progress."""
    return [("Puzzle", "puzzle.xml", "PuzzleLayout" if landscape else "PuzzlePortraitLayout"),
            ("UndoLayout", "undo.xml", "UndoLayout"),
            ("EventCrosses", "event_crosses.xml", "LayoutPrincessProgress"),
            ("EventGauge", "event_gauge.xml", "LayoutOrinVsVaskProgress")] + \
        [(screen, screen_file, cls) for _package, screen, screen_file, cls in make_menus.EVENT_PACKAGES]


EVENT_CROSSES = 4
EVENT_CELL = 64
EVENT_GAUGE = (240, 160)
EVENT_ARROW = (16, 120)


def event_completion(width, y):
    """The two captions every progress screen switches: still to do, or done."""
    return ''.join('\t<Text name="%s" x="0" y="%d" width="%d" height="32" font="medium" align="C" color="%s" '
                   'text="%s"/>\n' % (name, y, width, PUZZLE_TEXT, key)
                   for name, key in (("objectives", "EVENT_OBJECTIVES"), ("complete", "EVENT_COMPLETE")))


def event_screen(name, key, width, height, content, complete=True):
    """A progress screen: its content, then "objectives" and (unless the
    screen shows endings of its own) "complete"."""
    completion = event_completion(width, height // 2 + 140)
    if not complete:
        completion = completion.split("\n")[0] + "\n"
    return plain_screen(name, "bkg_options", key, width, height, True, content + completion)


# The Santa screen's ten objectives: the widget prefix and its caption's key.
SANTA_OBJECTIVES = ["zombie", "dragon", "drakula", "cthulhu", "emperor", "robot", "gulvaster", "ombrecal", "pravinet",
                    "hero"]
SANTA_PRESENT = 56


def event_santa_screen(width, height):
    """Ten objectives, each a wrapped present ("_01") that opens ("_02") when
    its presents are made: five columns on the tablet, two on the phone."""
    landscape = width > height
    columns = 5 if landscape else 2
    cell_w, cell_h = (176, 150) if landscape else (150, 58)
    left = (width - columns * cell_w) // 2
    top = 150 if landscape else 104
    size = SANTA_PRESENT if landscape else 40
    text = ""
    for i, prefix in enumerate(SANTA_OBJECTIVES):
        x, y = left + (i % columns) * cell_w, top + (i // columns) * cell_h
        text += '\t<Widget name="%s" x="%d" y="%d" width="%d" height="%d">\n' % (prefix, x, y, cell_w, cell_h)
        px, py = ((cell_w - size) // 2, 8) if landscape else (4, (cell_h - size) // 2)
        for part, picture in (("01", "present_closed"), ("02", "present_open")):
            text += ('\t\t<Image name="%s_%s" image="/events/%s.png" x="%d" y="%d" width="%d" height="%d"/>\n'
                     % (prefix, part, picture, px, py, size, size))
        tx, ty, tw, align = (0, size + 16, cell_w, "C") if landscape else (size + 12, 0, cell_w - size - 12, "W")
        text += ('\t\t<Text name="%s_name" x="%d" y="%d" width="%d" height="%d" font="small" align="%s" color="%s" '
                 'text="EVENT_SANTA_%s"/>\n' % (prefix, tx, ty, tw, 40 if landscape else cell_h, align, PUZZLE_TEXT,
                                                prefix.upper()))
        text += '\t</Widget>\n'
    return event_screen("EventSanta", "EVENT_SANTA_TITLE", width, height, text)


QAD_FIGURE = (64, 88)
QAD_STEP = 20


# The elements each figure of "EventQAD" climbs by: its count label names
# them, and the screen writes how many of them the package has made.
QAD_SIDES = {"angel": "Heaven,Halo,Angel", "demon": "Hell,Horns,Demon"}


def event_qad_screen(width, height):
    """An angel and a demon climbing from "start_point" by "count_text" units
    for each of their counts ("number_1", "number_2")."""
    landscape = width > height
    ground = 440 if landscape else 352
    fw, fh = QAD_FIGURE if landscape else (48, 66)
    start = ground - fh
    gap = 160 if landscape else 80
    angel_x, demon_x = width // 2 - gap - fw // 2, width // 2 + gap - fw // 2
    text = ('\t<Image name="ground" image="/events/qad_ground.png" x="%d" y="%d" width="%d" height="8"/>\n'
            % (width // 2 - gap - fw, ground, 2 * (gap + fw)))
    text += '\t<Widget name="start_point" x="0" y="%d" width="%d" height="1"/>\n' % (start, width)
    text += ('\t<Text name="count_text" x="0" y="0" width="40" height="20" font="small" text="%d" visible="0"/>\n'
             % QAD_STEP)
    for name, x, number, key in (("angel", angel_x, "number_1", "EVENT_QAD_ANGELS"),
                                 ("demon", demon_x, "number_2", "EVENT_QAD_DEMONS")):
        text += ('\t<Image name="%s" image="/events/%s.png" x="%d" y="%d" width="%d" height="%d"/>\n'
                 % (name, name, x, start, fw, fh))
        cx = x + fw // 2
        text += ('\t<Text name="%s" x="%d" y="%d" width="120" height="28" font="medium" align="C" color="%s" '
                 'text="0/%d">\n' % (number, cx - 60, ground + 12, PUZZLE_TEXT, len(QAD_SIDES[name].split(","))) +
                 '\t\t<Properties>\n'
                 '\t\t\t<Property key="elements">%s</Property>\n'
                 '\t\t</Properties>\n'
                 '\t</Text>\n' % QAD_SIDES[name])
        text += ('\t<Text name="%s_name" x="%d" y="%d" width="120" height="28" font="small" align="C" color="%s" '
                 'text="%s"/>\n' % (name, cx - 60, ground + 42, PUZZLE_TEXT, key))
    return event_screen("EventQAD", "EVENT_QAD_TITLE", width, height, text)


SURVIVOR_MARKERS = 8


def event_survivor_screen(width, height):
    """A trail of eight markers ("progress", "pos_NN"), one of them lit by the
    package's progress, and the three endings in its place once it is done."""
    landscape = width > height
    step = 96 if landscape else 36
    marker = 40 if landscape else 28
    row_w = SURVIVOR_MARKERS * step
    y = height // 2 - 60
    text = '\t<Widget name="progress" x="%d" y="%d" width="%d" height="%d">\n' % ((width - row_w) // 2, y, row_w, marker)
    text += ('\t\t<Image name="trail" image="/events/trail.png" x="0" y="%d" width="%d" height="4"/>\n'
             % (marker // 2 - 2, row_w))
    for i in range(SURVIVOR_MARKERS):
        text += ('\t\t<Image name="pos_%02d" image="/events/marker.png" x="%d" y="0" width="%d" height="%d"/>\n'
                 % (i, i * step + (step - marker) // 2, marker, marker))
    text += '\t</Widget>\n'
    for name, key in (("complete_success", "EVENT_SURVIVOR_SUCCESS"), ("complete_killed", "EVENT_SURVIVOR_KILLED"),
                      ("complete_torture", "EVENT_SURVIVOR_TORTURE")):
        text += ('\t<Text name="%s" x="0" y="%d" width="%d" height="40" font="medium" align="C" color="%s" '
                 'text="%s"/>\n' % (name, y + marker + 40, width, PUZZLE_TEXT, key))
    return event_screen("EventSurvivor", "EVENT_SURVIVOR_TITLE", width, height, text, complete=False)


DECADE_BUTTON = (120, 64)


def event_20th_screen(width, height):
    """Ten decades ("progress", buttons "pos_NN" whose state turns "complete"
    once every element of the decade's group is made)."""
    landscape = width > height
    columns = 5 if landscape else 2
    bw, bh = DECADE_BUTTON if landscape else (130, 48)
    step_x, step_y = bw + 16, bh + (24 if landscape else 8)
    row_w = columns * step_x - 16
    rows = 10 // columns
    top = 176 if landscape else 112
    text = '\t<Widget name="progress" x="%d" y="%d" width="%d" height="%d">\n' % (
        (width - row_w) // 2, top, row_w, rows * step_y)
    for i in range(10):
        x, y = (i % columns) * step_x, (i // columns) * step_y
        text += ('\t\t<Button name="pos_%02d" image="/events/decade.png" x="%d" y="%d" width="%d" height="%d">\n'
                 '\t\t\t<State name="complete" image="/events/decade_done.png"/>\n'
                 '\t\t\t<Text name="pos_%02d_text" width="%d" height="%d" font="medium" align="C" color="FF302010" '
                 'text="EVENT_20TH_%dS"/>\n'
                 '\t\t</Button>\n' % (i, x, y, bw, bh, i, bw, bh, 1900 + 10 * i))
    text += '\t</Widget>\n'
    return event_screen("Event20th", "EVENT_20TH_TITLE", width, height, text)


def event_crosses_screen(width, height):
    """A row of four cells, each an empty box ("_1") or a crossed one ("_2")."""
    row_w = EVENT_CROSSES * EVENT_CELL + (EVENT_CROSSES - 1) * 16
    text = '\t<Widget name="crosses" x="%d" y="%d" width="%d" height="%d">\n' % (
        (width - row_w) // 2, height // 2 - EVENT_CELL // 2, row_w, EVENT_CELL)
    for i in range(EVENT_CROSSES):
        for part in (1, 2):
            text += ('\t\t<Image name="cross_%02d_%d" image="/events/cross_%d.png" x="%d" y="0" width="%d" '
                     'height="%d"/>\n' % (i, part, part, i * (EVENT_CELL + 16), EVENT_CELL, EVENT_CELL))
    return event_screen("EventCrosses", "EVENT_CROSSES_TITLE", width, height, text + '\t</Widget>\n')


def event_gauge_screen(width, height):
    """A dial with an arrow turned by the package's progress."""
    dial_w, dial_h = EVENT_GAUGE
    arrow_w, arrow_h = EVENT_ARROW
    x, y = (width - dial_w) // 2, height // 2 - dial_h
    return event_screen("EventGauge", "EVENT_GAUGE_TITLE", width, height,
                        '\t<Image name="dial" image="/events/dial.png" x="%d" y="%d" width="%d" height="%d"/>\n'
                        '\t<Image name="arrow" image="/events/arrow.png" x="%d" y="%d" width="%d" height="%d" '
                        'center_x="%d" center_y="%d"/>\n'
                        % (x, y, dial_w, dial_h, (width - arrow_w) // 2, y + dial_h - arrow_h, arrow_w, arrow_h,
                           arrow_w // 2, arrow_h))


def cross_picture(size, crossed):
    """A light box; the crossed one has a red cross over it."""
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < max(2, size // 24):
            return (60, 40, 20, 255)
        if crossed and min(abs(x - y), abs(x + y - size + 1)) < max(3, size // 10):
            return (200, 40, 40, 255)
        return (236, 226, 200, 255)
    return png(size, size, pixel, alpha=True)


def dial_picture(width, height):
    """Half a disc, red on the left turning green on the right."""
    def pixel(x, y):
        dx, dy = x + 0.5 - width / 2, height - (y + 0.5)
        if dx * dx + dy * dy > (width / 2) ** 2 or dy < 0:
            return (0, 0, 0, 0)
        share = (dx / (width / 2) + 1) / 2
        return (int(200 * (1 - share)) + 30, int(170 * share) + 30, 50, 255)
    return png(width, height, pixel, alpha=True)


def arrow_picture(width, height):
    return png(width, height, lambda x, y: (30, 30, 40, 255) if abs(x + 0.5 - width / 2) < width / 2 * (1 - y / height / 2) else (0, 0, 0, 0),
               alpha=True)


def present_picture(size, opened):
    """A red parcel with a gold ribbon; the opened one is a green box with a star over it."""
    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if opened:
            if v < 0.45:
                d = math.hypot(u - 0.5, v - 0.25)
                return (250, 210, 60, 255) if d < 0.16 else (0, 0, 0, 0)
            if 0.1 < u < 0.9:
                return (40, 150, 70, 255) if v < 0.92 else (20, 90, 40, 255)
            return (0, 0, 0, 0)
        if not (0.08 < u < 0.92 and 0.2 < v < 0.95):
            return (0, 0, 0, 0)
        if abs(u - 0.5) < 0.07 or abs(v - 0.5) < 0.07:
            return (240, 200, 60, 255)
        return (190, 40, 40, 255)
    return png(size, size, pixel, alpha=True)


def figure_picture(width, height, body, mark):
    """A round-headed figure in `body`; the angel's mark is a halo above the
    head, the demon's two horns."""
    def pixel(x, y):
        u, v = (x + 0.5) / width, (y + 0.5) / height
        head = math.hypot((u - 0.5) * width / height, v - 0.3) < 0.1
        torso = v > 0.42 and abs(u - 0.5) < 0.12 + (v - 0.42) * 0.5
        if mark == "halo" and v < 0.16 and abs(math.hypot((u - 0.5) * 2.2, (v - 0.1) * 4.0) - 0.22) < 0.07:
            return (250, 220, 80, 255)
        if mark == "horns" and v < 0.24 and min(abs(u - 0.34), abs(u - 0.66)) < 0.05 * (v / 0.24 + 0.2):
            return (60, 20, 20, 255)
        return body + (255,) if head or torso else (0, 0, 0, 0)
    return png(width, height, pixel, alpha=True)


def disc_picture(size, colour, rim):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        if d > 1:
            return (0, 0, 0, 0)
        return rim + (255,) if d > 0.75 else colour + (255,)
    return png(size, size, pixel, alpha=True)


def plate_picture(width, height, colour, border):
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        return border if edge < max(2, height // 16) else colour
    return png(width, height, pixel)


def write_event_screens():
    for folder, (width, height, landscape) in ASPECTS.items():
        write("aspect/%s/event_crosses.xml" % folder, event_crosses_screen(width, height))
        write("aspect/%s/event_gauge.xml" % folder, event_gauge_screen(width, height))
        write("aspect/%s/event_santa.xml" % folder, event_santa_screen(width, height))
        write("aspect/%s/event_qad.xml" % folder, event_qad_screen(width, height))
        write("aspect/%s/event_survivor.xml" % folder, event_survivor_screen(width, height))
        write("aspect/%s/event_20th.xml" % folder, event_20th_screen(width, height))
    for folder, (scale, width, height) in RESOLUTIONS.items():
        base = "resolution/%s/events/" % folder
        write(base + "cross_1.png", cross_picture(EVENT_CELL * scale, False))
        write(base + "cross_2.png", cross_picture(EVENT_CELL * scale, True))
        write(base + "dial.png", dial_picture(EVENT_GAUGE[0] * scale, EVENT_GAUGE[1] * scale))
        write(base + "arrow.png", arrow_picture(EVENT_ARROW[0] * scale, EVENT_ARROW[1] * scale))
        write(base + "present_closed.png", present_picture(SANTA_PRESENT * scale, False))
        write(base + "present_open.png", present_picture(SANTA_PRESENT * scale, True))
        write(base + "angel.png", figure_picture(QAD_FIGURE[0] * scale, QAD_FIGURE[1] * scale, (235, 235, 250), "halo"))
        write(base + "demon.png", figure_picture(QAD_FIGURE[0] * scale, QAD_FIGURE[1] * scale, (200, 50, 40), "horns"))
        write(base + "qad_ground.png", plate_picture(64 * scale, 8 * scale, (90, 70, 50), (60, 45, 30)))
        write(base + "marker.png", disc_picture(40 * scale, (240, 150, 40), (90, 50, 20)))
        write(base + "trail.png", plate_picture(64 * scale, 4 * scale, (150, 130, 100), (150, 130, 100)))
        write(base + "decade.png", plate_picture(DECADE_BUTTON[0] * scale, DECADE_BUTTON[1] * scale,
                                                 (200, 196, 186), (110, 100, 90)))
        write(base + "decade_done.png", plate_picture(DECADE_BUTTON[0] * scale, DECADE_BUTTON[1] * scale,
                                                      (240, 200, 80), (150, 110, 30)))
        write(base + "progress_icon.png", disc_picture(40 * scale, (60, 140, 200), (250, 250, 250)))


# The phone puzzle's goal row under the top buttons (64 to 104): the field
# moves down by this much.
PHONE_GOAL_ROW = 36


def puzzle_goal(x, y, width, indent="\t", icon=40):
    """The puzzle's goal in the status bar: the target's picture and PUZ_TARGET_MSG
    beside it, on one line."""
    height = max(icon + 8, PHONE_GOAL_ROW)
    return ('%s<StatusBarGoal name="goal" icon_height="%d" x="%d" y="%d" width="%d" height="%d">\n'
            '%s\t<Image name="icon" y="%d" width="%d" height="%d"/>\n'
            '%s\t<Text name="text" x="%d" width="%d" height="%d" font="small" align="W" color="%s"/>\n'
            '%s</StatusBarGoal>\n' % (indent, icon, x, y, width, height, indent, (height - icon) // 2, icon, icon,
                                       indent, icon + 8, width - icon - 8, height, STATUS_TEXT, indent))


def undo_screen(width, height):
    """The undo screen: a field the undone reaction plays in, a "reaction"
    caption, and the status bar with the puzzle's goal."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="UndoLayout" intermediate="1">\n'
            '\t<Properties>\n'
            '\t\t<Property key="particleSystemName">particles/sparks.ps</Property>\n'
            '\t</Properties>\n'
            '\t<BkgImage name="background" image="/interface/reaction_bkg_groups.png" z="0"/>\n'
            '\t<Widget name="field" x="0" y="%d" width="%d" height="%d"/>\n'
            '\t<Widget name="reaction" x="0" y="64" width="%d" height="48">\n'
            '\t\t<Text name="title" width="%d" height="48" font="medium" align="C" color="%s" text="UNDO_TITLE"/>\n'
            '\t</Widget>\n'
            '\t<PaneController name="status_bar" x="0" y="0" width="%d" height="56" z="150">\n'
            '\t\t<Widget name="puzzle" width="%d" height="56">\n'
            '%s'
            '\t\t</Widget>\n'
            '\t</PaneController>\n'
            '</Layout>\n' % (height // 8, width, height * 3 // 4, width, width, PUZZLE_TEXT, width, width,
                              puzzle_goal(8, 4, min(width - 16, 360), "\t\t\t")))


def undo_button(name, command):
    # The caption keeps its margin from the button's edge (the Russian word
    # is nearly as wide as its part of the button).
    return ('\t\t<Button name="%s" image="/menus/button_back.png" x="0" y="0" width="96" height="48">\n'
            '\t\t\t<Click cmd="%s" handler="undo"/>\n'
            '\t\t\t<Text name="%s_text" x="4" width="64" height="48" font="small" align="C" color="FF302010" '
            'text="UNDO_TITLE"/>\n'
            '\t\t\t<Text name="count" x="68" width="28" height="48" font="small" align="C" color="FF302010"/>\n'
            '\t\t</Button>\n' % (name, command, name))


def undo_panel(width, height, landscape):
    """The undo button and its disabled twin: at the bottom right on the
    tablet; on the phone in the row under the field, where the game screen has
    its planet button (clear of the shop's mana button)."""
    x, y = (width - 112, height - 136) if landscape else (PHONE_ROW_SECOND_X, height - PHONE_LOWER_ROW)
    return ('\t<PuzzleUndoWidget name="undo_panel" x="%d" y="%d" width="96" height="48" price="price_shop_undo" '
            'qty="10" msg_buy="PUZ_UNDO_BUY_MSG" msg_no_mana="PUZ_UNDO_NO_MANA_MSG">\n'
            '%s%s'
            '\t</PuzzleUndoWidget>\n' % (x, y, undo_button("undo", "undo"), undo_button("undo_d", "noting_undo")))


def puzzle_screen(width, height, landscape):
    """The game screen with the puzzle's goal in place of the element counters, and the undo panel."""
    groups = landscape_groups_screen(width, height) if landscape else groups_screen(width, height)
    if landscape:
        counters = landscape_groups_goal(width)
        goal = puzzle_goal(width // 2 - 150, 8, 300)
    else:
        counters = (status_counter("StatusBarElements", "elements", "STATUSBAR_ELEMENTS", 108, 10, 104) +
                    status_counter("StatusBarGroups", "groups", "STATUSBAR_GROUPS", 108, 36, 104))
        # The goal takes a row of its own under the top buttons, where its
        # text has one line; the field starts below it.
        goal = puzzle_goal(8, PHONE_FIELD_Y - 8, width - 16, icon=32)
        field = '<Widget name="field" x="%d" y="%d" ' % (CELL, PHONE_FIELD_Y)
        assert field in groups
        field_h = height - PHONE_FIELD_Y - PHONE_LOWER_ROW - 4
        groups = groups.replace(field + 'width="%d" height="%d"/>' % (width - 2 * CELL, field_h),
                                '<Widget name="field" x="%d" y="%d" width="%d" height="%d"/>' % (
                                    CELL, PHONE_FIELD_Y + PHONE_GOAL_ROW, width - 2 * CELL,
                                    field_h - PHONE_GOAL_ROW))
    assert counters in groups
    groups = groups.replace(counters, goal)
    end = groups.rindex("</Layout>")
    return groups[:end] + undo_panel(width, height, landscape) + groups[end:]


PUZZLE_TEXT = "FFF4E6B0"
PUZZLE_DARK = "FF3A2A14"


def puzzle_win_box(width, height, landscape):
    """The win box: the episode's message above its icon, one button."""
    box_w, box_h = (480, 340) if landscape else (300, 300)
    x, y = (width - box_w) // 2, (height - box_h) // 2
    icon = 64
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="msg_box_puzzle_win" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            '\t<Properties>\n'
            '\t\t<Property key="sfx_dlg_appear">sfx_dlg_appear</Property>\n'
            '\t</Properties>\n'
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
            '\t<Widget name="message_field" x="24" y="32" width="%d" height="%d">\n'
            '\t\t<Text name="message" x="0" y="0" width="%d" font="medium" align="C" color="%s"/>\n'
            '\t</Widget>\n'
            '\t<Widget name="icon" x="%d" y="%d" width="%d" height="%d"/>\n'
            '\t<Button name="middle" image="button.png" x="%d" y="%d" width="136" height="48">\n'
            '\t\t<Text name="middle_text" width="136" height="48" font="medium" align="C" color="%s"/>\n'
            '\t</Button>\n'
            '</Dialog>\n' % (x, y, box_w, box_h, box_w, box_h, box_w - 48, 80, box_w - 48, PUZZLE_TEXT,
                              (box_w - icon) // 2, 128, icon, icon, (box_w - 136) // 2, box_h - 72, PUZZLE_DARK))


def write_puzzle_screens():
    for folder, (width, height, landscape) in ASPECTS.items():
        write("aspect/%s/message_box/msg_box_puzzle_win.xml" % folder, puzzle_win_box(width, height, landscape))
        write("aspect/%s/puzzle.xml" % folder, puzzle_screen(width, height, landscape))
        write("aspect/%s/undo.xml" % folder, undo_screen(width, height))


# ---------------------------------------------------------------- the planet
# The planet screen: two parallax backgrounds, the planet in the middle with
# its clouds, the fog that clears when the screen's opening animation ends,
# the rotate buttons, the toolbar with "back" and the cinema button, the
# cinema's bar (the cinema button brings it, the replay's end or its stop
# button takes it away; on a phone above the rotate buttons, clear of the
# mission row and the card),
# the mission row on the left and the announced element's card.
# The middle of the screen stays free of interface (tests look at the globe's
# centre there). Pictures: tools/make_planet.py.
PLANET_SCREENS = [("Planet", "planet_screen.xml", "PlanetLayout")]
PLANET = 560
PLANET_SLOT = 72
PLANET_TEXT = "FFF4E6B0"


def planet_layer(name, width, height, offset, rotate):
    return ('\t<Image name="%s" image="/planet/%s.png" x="-100" y="-100" width="%d" height="%d">\n'
            '\t\t<Properties>\n'
            '\t\t\t<Property key="offset_factor">%s</Property>\n'
            '\t\t\t<Property key="rotate_factor">%s</Property>\n'
            '\t\t</Properties>\n'
            '\t</Image>\n' % (name, name, width + 200, height + 200, offset, rotate))


def planet_event_button(name, x, y, size, key, cmd, event="e_show_planet_cinema"):
    data = '{"cmd":"%s"}' % cmd if cmd else ''
    return ('\t\t<Button name="%s" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="48">\n'
            '\t\t\t<Event id="%s">%s</Event>\n'
            '\t\t\t<Text name="%s_text" width="%d" height="48" font="small" align="C" color="FF302010" text="%s"/>\n'
            '\t\t</Button>\n' % (name, x, y, size, event, data, name, size, key))


def planet_slot(n, x, y):
    return ('\t\t<Button name="slot_%d" image="/planet/slot.png" x="%d" y="%d" width="%d" height="%d" visible="0">\n'
            '\t\t\t<ElementWidget name="element" x="8" y="4" width="56" height="56"/>\n'
            '\t\t\t<Text name="timer" x="0" y="56" width="%d" height="16" font="verysmall" align="C" color="%s" '
            'visible="0"/>\n'
            '\t\t\t<AnimController name="ani" autoPlay="0">\n'
            '\t\t\t\t<ActionChain>\n'
            '\t\t\t\t\t<EfxWait duration="%.2f"/>\n'
            '\t\t\t\t\t<EfxVisible visible="1"/>\n'
            '\t\t\t\t\t<EfxScaleXY duration="0.3" from_x="0.2" from_y="0.2" to_x="1" to_y="1"/>\n'
            '\t\t\t\t</ActionChain>\n'
            '\t\t\t</AnimController>\n'
            '\t\t</Button>\n' % (n, x, y, PLANET_SLOT, PLANET_SLOT, PLANET_SLOT, PLANET_TEXT, 0.1 + 0.15 * n))


def planet_fog(width, height):
    """The fog over the planet and the screen's opening animations."""
    fade = '\t\t\t\t\t<EfxColor duration="1" from="FFFFFFFF" to="00FFFFFF"/>\n'
    send = '\t\t\t\t\t<EfxSendEvent event="%s"/>\n'
    return ('\t<Image name="fog" image="/planet/fog.png" x="0" y="0" width="%d" height="%d">\n'
            '\t\t<AnimController name="intro_ani" autoPlay="0" events="e_planet_show_intro">\n'
            '\t\t\t\t<ActionChain>\n' + fade +
            '\t\t\t\t\t<EfxWait duration="3"/>\n' + send % "e_stop_show_intro" +
            '\t\t\t\t\t<EfxWait duration="3"/>\n' + send % "e_stop_twist_planet" + send % "e_appear_anim_finish" +
            '\t\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t\t<AnimController name="init_ani" autoPlay="0" events="e_planet_init">\n'
            '\t\t\t\t<ActionChain>\n' + fade + send % "e_stop_show_intro" + send % "e_appear_anim_finish" +
            '\t\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t\t<AnimController name="show_ani" autoPlay="0" events="e_planet_show">\n'
            '\t\t\t\t<ActionChain>\n' + fade + send % "e_appear_anim_finish" +
            '\t\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t</Image>\n') % (width, height)


def planet_screen(width, height):
    x, y = (width - PLANET) // 2, (height - PLANET) // 2
    landscape = width > height
    bottom = height - 64
    slots_x, slots_y = (16, 96) if landscape else (8, 72)
    # On the tablet an element's name hangs under its tile, below the card:
    # the next card leaves room for it.
    pitch = PLANET_SLOT + (32 if landscape else 12)
    slots = ''.join(planet_slot(n, 0, n * pitch) for n in range(4))
    # The way back sits in the bottom row beside "rot_left", so that both
    # notes at it stand on the screen, apart: the new element's, pointing down
    # at it with its plate above, and the elements', pointing left at it from
    # its right with its plate above its arrow. The phone's button is wide
    # enough that the two plates do not meet.
    back_x, back_w = (72, 96) if landscape else (66, 120)
    back_y = height - 68
    card_x, card_y = (width - 112, 96) if landscape else (width - 88, 112)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Planet">\n'
            '\t<BkgImage name="bkg" image="/planet/bkg_planet.png" z="0"/>\n' +
            planet_layer("parallax_far", width, height, "0.3", "0.2") +
            planet_layer("parallax_near", width, height, "0.6", "0.5") +
            '\t<PlanetWidget name="Planet" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t<Image name="cloud_01" image="/planet/cloud_01.png" x="60" y="110" width="160" height="64"/>\n'
            '\t\t<Image name="cloud_02" image="/planet/cloud_02.png" x="330" y="380" width="128" height="52"/>\n'
            '\t</PlanetWidget>\n' % (x, y, PLANET, PLANET) +
            planet_fog(width, height) +
            '\t<Widget name="planet_ani" x="0" y="0" width="%d" height="%d" visible="0"/>\n' % (width, height) +
            '\t<Widget name="ui" x="0" y="0" width="%d" height="%d">\n'
            '\t\t<Button name="rot_left" image="/planet/rot_left.png" x="8" y="%d" width="56" height="56"/>\n'
            '\t\t<Button name="rot_right" image="/planet/rot_right.png" x="%d" y="%d" width="56" height="56"/>\n'
            '\t\t<PlanetMissionWidget name="missions" direction="L" x="%d" y="%d" width="%d" height="%d">\n'
            % (width, height, bottom - 8, width - 64, bottom - 8, slots_x, slots_y, PLANET_SLOT,
               3 * pitch + PLANET_SLOT + 12) +
            slots +
            '\t\t</PlanetMissionWidget>\n'
            # Without a frame until an element is announced: an empty card
            # shows nothing.
            '\t\t<PlanetCinemaElement name="cinema_card" x="%d" y="%d" width="80" height="80">\n'
            '\t\t\t<ElementWidget name="element" frame="transparency" x="12" y="12" width="56" height="56"/>\n'
            '\t\t</PlanetCinemaElement>\n'
            '\t</Widget>\n' % (card_x, card_y) +
            '\t<Widget name="toolbar" x="0" y="0" width="%d" height="%d">\n' % (width, height) +
            # The arrow to the elements points left at "back" from its inner
            # side, its plate right of the missions' column.
            planet_event_button("back", back_x, back_y, back_w, "BACK_TITLE", "", "e_planet_back").replace(
                '\t\t\t<Event', '\t\t\t<Properties>\n\t\t\t\t<Property key="tutorial_direction">left_down</Property>\n'
                '\t\t\t</Properties>\n\t\t\t<Event', 1) +
            '\t\t<Button name="cinema" image="/menus/button_back.png" x="%d" y="8" width="96" height="48">\n'
            '\t\t\t<Event id="e_show_planet_cinema">{"cmd":"start"}</Event>\n'
            '\t\t\t<Event id="e_cinema_show">{"cmd":"play"}</Event>\n'
            # A smaller icon leaves the Russian caption its margin.
            '\t\t\t<Image name="icon" image="/planet/cinema_icon.png" x="2" y="10" width="28" height="28"/>\n'
            '\t\t\t<Text name="cinema_text" x="32" width="60" height="48" font="small" align="C" color="FF302010" '
            'text="PLANET_CINEMA"/>\n'
            '\t\t</Button>\n' % (width - 104) +
            '\t</Widget>\n'
            '\t<Widget name="cinema" x="%d" y="%d" width="320" height="48" visible="0">\n'
            '\t\t<AnimController name="cinema_show" autoPlay="0" events="e_cinema_show">\n'
            '\t\t\t<EfxVisible visible="1"/>\n'
            '\t\t</AnimController>\n'
            '\t\t<AnimController name="cinema_hide" autoPlay="0" events="e_cinema_hide">\n'
            '\t\t\t<EfxVisible visible="0"/>\n'
            '\t\t</AnimController>\n' % ((width - 320) // 2, 72 if landscape else bottom - 64) +
            planet_event_button("pause", 0, 0, 96, "PLANET_PAUSE", "pause") +
            planet_event_button("play", 0, 0, 96, "PLANET_PLAY", "play").replace('height="48">', 'height="48" visible="0">', 1) +
            planet_event_button("next", 112, 0, 96, "PLANET_NEXT", "next") +
            planet_event_button("stop", 224, 0, 96, "PLANET_STOP", "finish").replace(
                '</Event>\n', '</Event>\n\t\t\t<Event id="e_cinema_hide">{"cmd":"play"}</Event>\n', 1) +
            '\t</Widget>\n'
            '\t<Widget name="planet_show_intro" visible="0">\n'
            '\t\t<Properties>\n'
            '\t\t\t<Property key="duration_will_appear_intro">4</Property>\n'
            '\t\t\t<Property key="d_alfa_showed_element">30</Property>\n'
            '\t\t</Properties>\n'
            '\t</Widget>\n'
            '</Layout>\n')


def planet_reward_good(name, x, width):
    """A good of a mission's reward: its amount, then its picture."""
    return ('\t\t\t<CommodityWidget name="%s" x="%d" width="%d" height="32">\n'
            '\t\t\t\t<Text name="amount" width="%d" height="32" font="medium" align="E" color="%s"/>\n'
            '\t\t\t\t<Image name="img" x="%d" y="4" width="24" height="24"/>\n'
            '\t\t\t</CommodityWidget>\n' % (name, x, width, width // 2, PUZZLE_TEXT, width // 2 + 4))


def planet_message_box(name, width, height, title):
    """A mission box: the title (the mission box only), the target element
    with its name under it, the message below that, the reward pack (each
    good's amount with its picture) and one button."""
    box_w, box_h = (480, 360) if width > height else (300, 360)
    x, y = (width - box_w) // 2, (height - box_h) // 2
    title_text = ('\t<Text name="title" x="24" y="24" width="%d" height="40" font="medium" align="C" color="%s"/>\n'
                  % (box_w - 48, PUZZLE_TEXT)) if title else ''
    message_y = 164
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="%s" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            '\t<Properties>\n'
            '\t\t<Property key="sfx_dlg_appear">sfx_dlg_appear</Property>\n'
            '\t</Properties>\n'
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (
                name, x, y, box_w, box_h, box_w, box_h) +
            title_text +
            '\t<ElementWidget name="element" x="%d" y="68" width="64" height="64"/>\n' % ((box_w - 64) // 2) +
            '\t<Widget name="message_field" x="24" y="%d" width="%d" height="%d">\n'
            '\t\t<Text name="message" x="0" y="0" width="%d" font="small" align="C" color="%s"/>\n'
            '\t</Widget>\n' % (message_y, box_w - 48, box_h - 136 - message_y, box_w - 48, PUZZLE_TEXT) +
            '\t<BonusPackWidget name="box" x="%d" y="%d" width="200" height="32">\n'
            '\t\t<Widget name="small" width="200" height="32">\n' % ((box_w - 200) // 2, box_h - 128) +
            planet_reward_good("mana", 0, 200) + planet_reward_good("bonus", 0, 200) +
            '\t\t</Widget>\n'
            '\t\t<Widget name="big" width="200" height="32">\n' +
            planet_reward_good("mana", 0, 100) + planet_reward_good("bonus1", 100, 100) +
            planet_reward_good("bonus2", 100, 100) +
            '\t\t</Widget>\n'
            '\t</BonusPackWidget>\n'
            '\t<Button name="middle" image="button.png" x="%d" y="%d" width="160" height="56">\n'
            '\t\t<Text name="middle_text" width="160" height="56" font="medium" align="C" color="%s"/>\n'
            '\t</Button>\n'
            '</Dialog>\n' % ((box_w - 160) // 2, box_h - 80, PUZZLE_DARK))


def planet_toolbar_button(x, y, direction=None):
    """The Groups toolbars' way to the planet, with the new-mission badge;
    `direction` is where the new-mission arrow comes from."""
    properties = ('\t\t\t<Properties>\n\t\t\t\t<Property key="tutorial_direction">%s</Property>\n'
                  '\t\t\t</Properties>\n' % direction) if direction else ''
    return ('\t\t<Button name="planet" image="/menus/button_back.png" x="%d" y="%d" width="96" height="48">\n'
            % (x, y) + properties +
            '\t\t\t<Click cmd="layout" param="Planet"><Param value="crossfade"/></Click>\n'
            '\t\t\t<Text name="planet_text" width="96" height="48" font="small" align="C" color="FF302010" '
            'text="PLANET_TITLE"/>\n'
            '\t\t\t<PlanetNewMissionBadge name="badge" x="76" y="0" width="20" height="20">\n'
            '%s'
            '\t\t\t</PlanetNewMissionBadge>\n'
            '\t\t</Button>\n' % badge_files("badge").replace("\t\t<File>", "\t\t\t\t<File>"))


def with_planet_button(groups, width, height):
    """Adds the planet button to a Groups screen's toolbar: the tablet's
    between "back" and "next_episode", the phone's in the row under the field,
    right of the alphabet."""
    x, y = (112, 8) if width > height else (PHONE_ROW_SECOND_X, height - PHONE_LOWER_ROW)
    end = groups.index('\t<Widget name="toolbar"')
    end = groups.index('\n', end) + 1
    # On the phone the arrow points at it from its right, in the row, not
    # from above over the element panes. On the tablet it points up at it and
    # its plate leans right, into the band of the left pane between the open
    # group's picture (the pane's close button) and its sketch, above the
    # first row of elements: the new-mission note stays until the screen
    # changes, and a group opened meanwhile keeps its picture in sight.
    return groups[:end] + planet_toolbar_button(x, y, "up_left" if width > height else "left") + groups[end:]


def write_planet_screens():
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        write(base + "planet_screen.xml", planet_screen(width, height))
        write(base + "message_box/message_box_mission.xml",
              planet_message_box("message_box_mission", width, height, True))
        write(base + "message_box/message_box_mission_congratulation.xml",
              planet_message_box("message_box_mission_congratulation", width, height, False))


# ---- the cloud save: its button on the main menu and the six dialog layouts

CLOUD_TEXT = "FFF4E6B0"
CLOUD_DARK = "FF3A2A14"
# (layout name, cloud counts shown, upload button, download button, facebook button)
CLOUD_DIALOGS = [
    ("message_box_cloud_sync_no_facebook", False, "upload_button_gray", "download_button_gray", True),
    ("message_box_cloud_sync_no_steam_connect", False, "upload_button_gray", "download_button_gray", False),
    ("message_box_cloud_sync_server", True, "upload_button", "download_button", False),
    ("message_box_cloud_sync_server_steam", True, "upload_button", "download_button", False),
    ("message_box_cloud_sync_no_server", True, "upload_button", "download_button_gray", False),
    ("message_box_cloud_sync_no_server_steam", True, "upload_button_gray", "download_button_gray", False),
]


def cloud_button(width, height):
    """Right of the logo on the phone (between the sparkle and the chest),
    in the free bottom-left corner on the tablet; the badge sits on its
    top-right corner."""
    x, y, side = (16, height - 88, 72) if width > height else (264, 146, 48)
    badge = side // 3
    return ('\t<CloudSyncControl name="cloud_control" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, side, side) +
            '\t\t<Button name="cloud" image="/menus/cloud.png" width="%d" height="%d"/>\n' % (side, side) +
            '\t\t<Image name="badge" image="/menus/cloud_badge.png" x="%d" y="0" width="%d" height="%d" '
            'visible="0"/>\n' % (side - badge, badge, badge) +
            '\t</CloudSyncControl>\n')


def cloud_progress(name, x, y, w, title_key):
    text = ('\t<CloudSyncProgressLabel name="%s" x="%d" y="%d" width="%d" height="120">\n' % (name, x, y, w) +
            '\t\t<Text name="title" width="%d" height="28" font="medium" align="C" color="%s" text="%s"/>\n'
            % (w, CLOUD_TEXT, title_key))
    for i, child in enumerate(("main_game", "quests", "puzzles")):
        text += ('\t\t<Text name="%s" y="%d" width="%d" height="28" font="small" align="C" color="%s" '
                 'visible="0"/>\n' % (child, 32 + i * 28, w, CLOUD_TEXT))
    return text + '\t</CloudSyncProgressLabel>\n'


def cloud_dialog_button(name, x, y, w, key, gray=False):
    picture = "/message_box/button_gray.png" if gray else "/message_box/button.png"
    return ('\t<Button name="%s" image="%s" x="%d" y="%d" width="%d" height="48">\n' % (name, picture, x, y, w) +
            '\t\t<Text name="%s_text" width="%d" height="48" font="small" align="C" color="%s" text="%s"/>\n'
            % (name, w, CLOUD_DARK, key) +
            '\t</Button>\n')


def cloud_dialog(width, height, counts, upload, download, facebook):
    """Local progress on the left, the cloud's on the right (a question when
    unknown), upload and download under them, close in the corner. On the
    tablet each half is 264 units wide: the question's first line in Russian
    ("Войдите, чтобы увидеть сохранение", 259 units) stands inside it."""
    w, h = (576, 360) if width > height else (300, 440)
    x, y = (width - w) // 2, (height - h) // 2
    half = (w - 48) // 2
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="cloud_save_dialog" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            % (x, y, w, h) +
            '\t<Image name="black" image="/message_box/semiblack.png" x="%d" y="%d" width="%d" height="%d" '
            'z="-10"/>\n' % (-x, -y, width, height) +
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            '\t<Text name="title" x="24" y="16" width="%d" height="32" font="medium" align="C" color="%s" '
            'text="MESSAGEBOX_CLOUD_TITLE"/>\n' % (w - 48, CLOUD_TEXT))
    if width > height:
        left, right, top = (24, 64), (24 + half, 64), 200
    else:
        # The phone's two counts stand one over the other, the buttons a
        # clear row under the cloud's last line.
        left, right, top = (24, 56), (24, 56 + 128), 316
    text += cloud_progress("current_progress", left[0], left[1], half if width > height else w - 48,
                           "MESSAGEBOX_CLOUD_LOCAL")
    if counts:
        text += cloud_progress("cloud_progress", right[0], right[1], half if width > height else w - 48,
                               "MESSAGEBOX_CLOUD_REMOTE")
    else:
        text += ('\t<Text name="cloud_unknown" x="%d" y="%d" width="%d" height="96" font="small" align="C" '
                 'color="%s" text="MESSAGEBOX_CLOUD_UNKNOWN"/>\n'
                 % (right[0], right[1], half if width > height else w - 48, CLOUD_TEXT))
    button_w = (w - 72) // 2
    text += cloud_dialog_button(upload, 24, top + (0 if width > height else 0), button_w, "MESSAGEBOX_CLOUD_UPLOAD",
                                upload.endswith("_gray"))
    text += cloud_dialog_button(download, 48 + button_w, top, button_w, "MESSAGEBOX_CLOUD_DOWNLOAD",
                                download.endswith("_gray"))
    if facebook:
        text += cloud_dialog_button("facebook_button", (w - 200) // 2, top + 64, 200, "MESSAGEBOX_CLOUD_SIGN_IN")
    text += ('\t<Button name="close_button" image="/message_box/close.png" x="%d" y="8" width="40" height="40"/>\n'
             % (w - 48) +
             '</Dialog>\n')
    return text


def cloud_pictures(base, scale):
    write(base + "menus/cloud.png", badge_disc(72 * scale, (90, 140, 210), dots=3))
    write(base + "menus/cloud_badge.png", badge_disc(24 * scale, (220, 60, 50)))
    write(base + "message_box/button_gray.png", bar(136 * scale, 48 * scale, (150, 150, 150)))


def write_cloud_screens():
    for folder, (width, height, _landscape) in ASPECTS.items():
        for name, counts, upload, download, facebook in CLOUD_DIALOGS:
            write("aspect/%s/message_box/%s.xml" % (folder, name),
                  cloud_dialog(width, height, counts, upload, download, facebook))
    for folder, (scale, _width, _height) in RESOLUTIONS.items():
        cloud_pictures("resolution/%s/" % folder, scale)


def main():
    write_planet_screens()
    write_cloud_screens()
    write_puzzle_screens()
    write_event_screens()
    write_artifact_screens()
    write_bank_pictures()
    write_play_screens()
    write_hint_screens()
    write_status_screens()
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        write(base + "layouts.xml", layouts_file(landscape))
        write(base + "main_menu.xml", main_menu(width, height))
        write(base + "options.xml", plain_screen("Options", "bkg_options", "OPTIONS_TITLE", width, height, True,
                                                 options_content(width, height, landscape) +
                                                 options_ad_buttons(height)))
        write(base + "credits.xml", plain_screen("Credits", "bkg_credits", "CREDITS_TITLE", width, height, True,
                                                 credits_content(width, height, landscape) +
                                                 blink(*CREDITS_PLACES[landscape]["blink"]) +
                                                 credits_list(width, height) + credits_extras(width, height) +
                                                 credits_spinner(width, height) +
                                                 credits_counters(width, height) +
                                                 make_menus.credits_stage(landscape),
                                                 back_y=CREDITS_BACK[landscape][0],
                                                 back_h=CREDITS_BACK[landscape][1]))
        write(base + "anim/spinner.xml", spinner_file(*SPINNER_SIZES[landscape]))
        write(base + "play_menu.xml", play_menu(width, height, landscape))
        write(base + "achievements.xml", achievements_screen(width, height))
        for name, content in gallery_row_files().items():
            write(base + name, content)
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
        interface = "resolution/%s/interface/" % folder
        write(interface + "scroller.png", slider(8 * scale, 40 * scale))
        write(interface + "arrow_shop_up.png", shop_arrow(24 * scale, False))
        write(interface + "arrow_shop_down.png", shop_arrow(24 * scale, True))
        write(base + "star.png", menu_star_picture(star_place(width, height)[2] * scale))
        anim = "resolution/%s/anim/" % folder
        blade_size, hub_size = SPINNER_SIZES[width > height]
        write(anim + "blade.png", blade(blade_size[0] * scale, blade_size[1] * scale))
        write(anim + "hub.png", hub(hub_size * scale))
        toggle_pictures("resolution/%s/" % folder, scale)
        counter_pictures(base, scale, width, height)
        write_gallery_pictures("resolution/%s/" % folder, scale, width > height)
        write_play_menu_pictures("resolution/%s/" % folder, scale, width)
        shop_pictures("resolution/%s/" % folder, scale)
    write("data/layouts_dictionary.xml", layouts_dictionary())
    make_menus.write_menu_screens(ASPECTS, RESOLUTIONS)
    make_menus.write_encyclopedia_screens(ASPECTS)
    make_showcase.write_showcase(ASPECTS)


if __name__ == "__main__":
    main()
