#!/usr/bin/env python3
"""The sample bundle's package menus and settings screens, written by
tools/make_screens.py: the quests, puzzles and mini-games menus, the pin-code
screen, the phone's language screen, the credits show's panels and data
("data/credits/credits.xml", "credits/elements.xml" of each aspect folder),
the configuration viewer's message box, and the pieces the options screen
takes from here (its option rows and language buttons).
"""
import re

from make_bundle import png, write

TEXT = "FFF4E6B0"
DARK = "FF302010"
ROW = 44          # one option row
TOGGLE = 40
PLACE = 56        # a pin-code place
DIGIT_STEP = 64
DIGIT_ROW = 84    # room for the element names under the pictures


def both_handlers(cmd, param=""):
    """A click for the current screen and for a screen hosted in the tablet's right area."""
    extra = ' param="%s"' % param if param else ""
    return "".join('<Click cmd="%s"%s handler="%s"/>' % (cmd, extra, handler)
                   for handler in ("cur_layout", "cur_sublayout"))


def text(name, x, y, w, h, key, font="medium", align="W", color=TEXT, indent="\t"):
    return ('%s<Text name="%s" x="%d" y="%d" width="%d" height="%d" font="%s" align="%s" color="%s" text="%s"/>\n'
            % (indent, name, x, y, w, h, font, align, color, key))


def button(name, x, y, w, h, click, key, font="small", image="/menus/button_back.png", indent="\t", extra=""):
    return ('%s<Button name="%s" image="%s" x="%d" y="%d" width="%d" height="%d">\n' % (indent, name, image, x, y, w, h) +
            extra +
            ('%s\t%s\n' % (indent, click) if click else "") +
            (text(name + "_text", 0, 0, w, h, key, font, "C", DARK, indent + "\t") if key else "") +
            '%s</Button>\n' % indent)


def header(name, title, width, height):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Layout name="%s">\n'
            '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n' % name +
            text("title", 0, height // 10, width, 48, title, "big", "C"))


def back(height):
    """Back in the screen history, which the application keeps: hosted in the
    tablet's play menu the play menu hides it and shows its own."""
    return button("back", 8, height - 64, 96, 48, '<Click cmd="layout" param="back"/>', "BACK_TITLE")


# ---------------------------------------------------------------- package menus
def reset_control(prefix, container, rows):
    """The menu's ResetControl "reset" over the "reset" buttons of the rows of
    `container`, and the two animations that show and hide them when the
    control says so, each bracketed by eff_start and eff_finished."""
    out = ('\t<ResetControl name="reset_control" handler="reset" container="%s" show="%s_reset_show" '
           'hide="%s_reset_hide"/>\n' % (container, prefix, prefix))
    for mode, visible in (("show", 1), ("hide", 0)):
        out += ('\t<AnimController name="reset_%s_anim" autoPlay="0" events="%s_reset_%s">\n'
                '\t\t<ActionChain>\n'
                '\t\t\t<EfxSendCmd cmd="eff_start" handler="reset"/>\n' % (mode, prefix, mode) +
                "".join('\t\t\t<EfxVisible path="../%s/%s/unloced_reset/reset" visible="%d"/>\n'
                        % (container, row, visible)
                        for row in rows) +
                '\t\t\t<EfxWait duration="0.2"/>\n'
                '\t\t\t<EfxSendCmd cmd="eff_finished" handler="reset"/>\n'
                '\t\t</ActionChain>\n'
                '\t</AnimController>\n')
    return out


# On the tablet these menus show in the play menu's right area (640 wide).
def area(width):
    return min(width, 640)


# The event packages, listed under the quest: package, progress screen, its
# layout file and class (tools/make_screens.py draws the screens).
EVENT_PACKAGES = [
    ("event_santa", "EventSanta", "event_santa.xml", "LayoutSantaProgress"),
    ("event_qad", "EventQAD", "event_qad.xml", "LayoutQADProgress"),
    ("event_survivor", "EventSurvivor", "event_survivor.xml", "LayoutSurvivorProgress"),
    ("event_20th", "Event20th", "event_20th.xml", "Layout20thProgress"),
]
EVENT_ROW = 48
EVENT_STEP = 56
LOCK_ICON = 24
PRICE_W = 72


def locked_face(package, w, h, font, indent):
    """A locked package's face over its "play": a tap offers the package for
    mana ("quest_unlock"); a key, the package's name and, in "icon_buy" (which
    the kids-safe option hides), the price tag "price" that the episode button
    fills with the package's price."""
    t = indent
    caption_x = LOCK_ICON + 12
    # A narrow face (the phone's event entries) takes the price in small letters.
    price_w, price_font = (PRICE_W, "medium") if w >= 240 else (PRICE_W - 16, "small")
    return ('%s<Button name="locked" image="/play_menu/episode_closed.png" width="%d" height="%d">\n' % (t, w, h) +
            '%s\t<Event id="quest_unlock">{"game":"%s"}</Event>\n' % (t, package) +
            '%s\t<Image name="lock" image="/shop/icon_key.png" x="6" y="%d" width="%d" height="%d"/>\n'
            % (t, (h - LOCK_ICON) // 2, LOCK_ICON, LOCK_ICON) +
            text("locked_text", caption_x, 0, w - caption_x - price_w - 8, h, "EPISODE_NAME_" + package.upper(), font,
                 "W", TEXT, t + "\t") +
            '%s\t<Widget name="icon_buy" x="%d" y="%d" width="%d" height="28">\n' % (t, w - price_w - 8, (h - 28) // 2,
                                                                                    price_w) +
            '%s\t\t<PriceTag name="price" width="%d" height="28" font="%s" align="E" color="FFFFE080"/>\n'
            % (t, price_w, price_font) +
            '%s\t</Widget>\n' % t +
            '%s</Button>\n' % t)


def episode_entry(package, y, w, h, play_w, font, extra="", properties=""):
    """A package's entry, an episode button named after it: "play" (in its
    "ready" state once the package is completed, with the "ready" mark) while
    the package is unlocked, the locked face while it is not, and the reset
    button "reset" in "unloced_reset", which only an unlocked package shows."""
    out = '\t\t<EpisodeButton name="%s" x="0" y="%d" width="%d" height="%d">\n' % (package, y, w, h) + properties
    out += button("play", 0, 0, play_w, h, both_handlers("play_episode", package), "EPISODE_NAME_" + package.upper(),
                  font, "/play_menu/episode_play.png", "\t\t\t",
                  '\t\t\t\t<State name="ready" image="/play_menu/episode_ready.png"/>\n')
    out += ('\t\t\t<Image name="ready" image="/play_menu/episode_done.png" x="%d" y="4" width="20" height="20" '
            'z="150" visible="0"/>\n' % (play_w - 24))
    out += locked_face(package, play_w, h, font, "\t\t\t")
    out += extra
    out += ('\t\t\t<Widget name="unloced_reset" x="%d" y="%d" width="40" height="40">\n' % (w - 48, (h - 40) // 2) +
            button("reset", 0, 0, 40, 40, both_handlers("reset", package), "", image="/play_menu/episode_reset.png",
                   indent="\t\t\t\t") +
            '\t\t\t</Widget>\n')
    return out + '\t\t</EpisodeButton>\n'


def rows_place(w):
    """The width of an entry's play button and the entries' left edge: the
    reset button right of it (56 with its gap) stays on the screen."""
    row_w = min(360, w - 96)
    return row_w, max(8, min((w - row_w) // 2, w - row_w - 64))


def quests_menu(width, height):
    """The quest, then one entry per event package (play, its progress screen:
    the package becomes the current one, then "show_game_progress" shows the
    screen; reset), each an episode button."""
    w = area(width)
    row_w, x = rows_place(w)
    y = height // 4
    out = header("QuestsMenu", "QUESTS_MENU_TITLE", w, height)
    out += reset_control("quests", "quests", ["quest_1"] + [package for package, *_ in EVENT_PACKAGES])
    out += '\t<Widget name="quests" x="%d" y="%d" width="%d" height="%d">\n' % (
        x, y, row_w + 56, 72 + len(EVENT_PACKAGES) * EVENT_STEP)
    out += episode_entry("quest_1", 0, row_w + 56, 64, row_w, "medium")
    for i, (package, screen, _file, _class) in enumerate(EVENT_PACKAGES):
        progress = button("progress_" + package, row_w - 40, 4, 40, 40,
                          '<Click cmd="select_episode" param="%s"/><Click cmd="show_game_progress" param="%s"/>'
                          % (package, screen), "", image="/events/progress_icon.png", indent="\t\t\t")
        out += episode_entry(package, 72 + i * EVENT_STEP, row_w + 56, EVENT_ROW, row_w - 48, "small", progress)
    out += '\t</Widget>\n'
    out += button("show_reset", w - 104, height - 64, 96, 48, both_handlers("show_reset"), "SHOW_RESET_TITLE")
    return out + back(height) + '</Layout>\n'


def puzzles_menu(width, height):
    w = area(width)
    row_w, x = rows_place(w)
    y = height // 4
    out = header("PuzzlesMenu", "PUZZLES_MENU_TITLE", w, height)
    out += reset_control("puzzles", "puzzles", ["puzzle_1"])
    out += '\t<Widget name="puzzles" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, row_w + 56, 64)
    out += episode_entry("puzzle_1", 0, row_w + 56, 64, row_w, "medium",
                         properties='\t\t\t<Properties><Property key="game">puzzle_1</Property></Properties>\n')
    out += '\t</Widget>\n'
    out += button("show_reset", w - 104, height - 64, 96, 48, both_handlers("show_reset"), "SHOW_RESET_TITLE")
    return out + back(height) + '</Layout>\n'


def mini_game_column(game, screen, prefix, score, x, y, w, reset, title_lines=1):
    """A mini-game's name (in `title_lines` lines, reaching up over the
    column), its best score, play, the locked face, reset and leaders."""
    title_h = 32 + 8 * (title_lines - 1)
    out = text(prefix + "_title", x, y + 32 - title_h, w, title_h, "MINIGAME_" + game.upper(), "medium", "C")
    out += text(prefix + "_score_label", x, y + 36, w // 2, 28, "MINIGAMES_BEST", "small", "E")
    out += text(score, x + w // 2 + 8, y + 36, w // 2 - 8, 28, "0", "small", "W")
    out += button("play_" + game, x, y + 72, w, 48, both_handlers("play", screen), "MINIGAMES_PLAY", "medium")
    out += ('\t<Widget name="locked_%s" x="%d" y="%d" width="%d" height="48">\n' % (game, x, y + 72, w) +
            '\t\t<Image name="locked_face" image="/play_menu/episode_closed.png" width="%d" height="48"/>\n' % w +
            text("locked_text", 0, 0, w, 48, "MINIGAMES_LOCKED", "medium", "C", TEXT, "\t\t") +
            '\t</Widget>\n')
    out += ('\t<Widget name="%s_info">\n\t\t<Properties><Property key="msg">MINIGAMES_RESET_CONFIRM</Property>'
            '<Property key="game">%s</Property></Properties>\n\t</Widget>\n' % (prefix, screen))
    out += button(reset, x + w - 40, y + 128, 40, 40, both_handlers("reset", prefix + "_info"), "",
                  image="/play_menu/episode_reset.png")
    # The game's leaderboard: the event carries the package, which names its board.
    out += button(prefix + "_leader", x, y + 128, w - 48, 40, '<Click cmd="play" handler="%s_board"/>' % prefix,
                  "MINIGAMES_LEADERS",
                  extra='\t\t<AnimController name="%s_board" handler="%s_board" autoPlay="0">\n'
                        '\t\t\t<EfxSendEvent event="event_gamecenter_leaderboard_open" param="%s"/>\n'
                        '\t\t</AnimController>\n' % (prefix, prefix, game))
    return out


def mini_games_menu(width, height):
    w = area(width)
    col = min(260, (w - 48) // 2)
    y = height // 4
    out = header("MiniGamesMenu", "MINIGAMES_MENU_TITLE", w, height)
    out += '\t<ResetControl name="reset_control" handler="reset"/>\n'
    # The phone's narrow columns give the names two lines.
    lines = 1 if width > height else 2
    out += mini_game_column("zuzaverur", "ZuzavErur", "mt", "mt_score_value", 16, y, col, "btn_reset_mt", lines)
    out += mini_game_column("zarovuda", "Zarovuda", "bej", "bej_score_value", w - 16 - col, y, col, "btn_reset_bej",
                            lines)
    out += ('\t<ResetBtnAnim name="reset_anim" handler="reset_anim">\n'
            '\t\t<Victim name="btn_reset_mt" name_episode="zuzaverur" offset_x="60" delayShow="0.1" duration="0.4"/>\n'
            '\t\t<Victim name="btn_reset_bej" name_episode="zarovuda" offset_x="60" delayShow="0.1" duration="0.4"/>\n'
            '\t</ResetBtnAnim>\n'
            '\t<ResetBtnAnim name="leader_anim" handler="leader_anim" showStartup="1">\n'
            '\t\t<Victim name="mt_leader" name_episode="zuzaverur" offset_y="60" delayShow="0.1" duration="0.4"/>\n'
            '\t\t<Victim name="bej_leader" name_episode="zarovuda" offset_y="60" delayShow="0.1" duration="0.4"/>\n'
            '\t</ResetBtnAnim>\n')
    out += button("show_reset", w - 104, height - 64, 96, 48,
                  '<Click cmd="toggle" handler="reset_anim"/><Click cmd="toggle" handler="leader_anim"/>',
                  "SHOW_RESET_TITLE")
    return out + back(height) + '</Layout>\n'


# ---------------------------------------------------------------- pin code
def element_slot(index, x, y):
    return ('\t<ElementSlot name="place%d" x="%d" y="%d" width="%d" height="%d">\n' % (index, x, y, PLACE, PLACE) +
            '\t\t<Image name="frame" image="/pin/place.png" width="%d" height="%d"/>\n' % (PLACE, PLACE) +
            '\t\t<Widget name="element" x="4" y="4" width="%d" height="%d"/>\n' % (PLACE - 8, PLACE - 8) +
            '\t\t<Button name="clear" x="0" y="0" width="1" height="1"/>\n'
            '\t\t<Button name="click" x="0" y="0" width="1" height="1"/>\n'
            '\t</ElementSlot>\n')


def pin_code(width, height):
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n<Layout name="PinCode">\n'
           '\t<BkgImage name="background" image="/menus/bkg_options.png" z="0"/>\n')
    for mode, key in enumerate(("PINCODE_TITLE_VERIFY", "PINCODE_TITLE_NEW", "PINCODE_TITLE_CONFIRM")):
        out += text("title_%d" % mode, 0, height // 10, width, 48, key, "big", "C")
    places_w = 4 * PLACE + 3 * 16
    px = (width - places_w) // 2
    py = height // 10 + 72
    # The first digit fills place 3, on the left.
    for index in range(4):
        out += element_slot(3 - index, px + index * (PLACE + 16), py)
    per_row = 5
    pad_w = per_row * DIGIT_STEP
    dx = (width - pad_w) // 2 + (DIGIT_STEP - 48) // 2
    dy = py + PLACE + 40
    for digit in range(10):
        out += ('\t<Button name="element_%d" x="%d" y="%d" width="48" height="48"/>\n'
                % (digit, dx + (digit % per_row) * DIGIT_STEP, dy + (digit // per_row) * DIGIT_ROW))
    out += text("pin_hint", 16, dy + 2 * DIGIT_ROW + 8, width - 32, 48, "PINCODE_HINT", "small", "C")
    return out + back(height) + '</Layout>\n'


def place_picture(size):
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 3:
            return (250, 220, 120, 255)
        return (60, 40, 30, 160)
    return png(size, size, pixel, alpha=True)


# ---------------------------------------------------------------- language
LANGUAGES = [("EN", "LANGUAGE_EN"), ("RU", "LANGUAGE_RU"), ("AUTO", "LANGUAGE_AUTO")]


def language_buttons(prefix, x, y, w, indent):
    """One button per language in the container "field", each with "ON" and "OFF" marks."""
    out = '%s<Widget name="field" x="%d" y="%d" width="%d" height="%d">\n' % (indent, x, y, w, len(LANGUAGES) * ROW)
    for index, (code, key) in enumerate(LANGUAGES):
        out += ('%s\t<Button name="%s%s" y="%d" width="%d" height="%d">\n' % (indent, prefix, code, index * ROW, w, TOGGLE) +
                '%s\t\t<Image name="ON" image="/options/radio_on.png" width="%d" height="%d"/>\n' % (indent, TOGGLE, TOGGLE) +
                '%s\t\t<Image name="OFF" image="/options/radio_off.png" width="%d" height="%d"/>\n'
                % (indent, TOGGLE, TOGGLE) +
                text("%s%s_text" % (prefix, code), TOGGLE + 12, 0, w - TOGGLE - 12, TOGGLE, key, "medium", "W", TEXT,
                     indent + "\t\t") +
                '%s\t</Button>\n' % indent)
    return out + '%s</Widget>\n' % indent


def language_screen(width, height):
    w = min(300, width - 20)
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n<Layout name="Language">\n'
           '\t<BkgImage name="background" image="/menus/bkg_options.png" z="0"/>\n' +
           text("title", 0, height // 8, width, 48, "LANGUAGE_TITLE", "big", "C"))
    out += language_buttons("", (width - w) // 2, height // 8 + 72, w, "\t")
    out += button("language_change", (width - 160) // 2, height // 8 + 72 + len(LANGUAGES) * ROW + 24, 160, 48,
                  '<Click cmd="language_change" handler="cur_layout"/>', "LANGUAGE_APPLY", "medium")
    return out + back(height) + '</Layout>\n'


# ---------------------------------------------------------------- options rows
OPTION_ROWS = [("sound", "OPTIONS_SOUND"), ("voice", "OPTIONS_VOICE"), ("music", "OPTIONS_MUSIC"),
               ("kids", "OPTIONS_KIDS_SAFE"), ("notifications", "OPTIONS_NOTIFICATIONS"), ("ads", "OPTIONS_ADS"),
               ("vibration", "OPTIONS_VIBRATION"), ("fullscreen", "OPTIONS_FULLSCREEN"),
               ("inapps", "OPTIONS_INAPPS")]


def option_pair(name, key, x, y, w, font):
    """A caption and the two faces of an option, "NAME_on" and "NAME_off", in one place."""
    if name == "voice":
        out = '\t\t\t<Widget name="group_voice" x="%d" y="%d" width="%d" height="%d">\n' % (x, y, w, TOGGLE)
        x, y, indent = 0, 0, "\t\t\t\t"
    else:
        out, indent = "", "\t\t\t"
    # The caption starts a little after its toggle: a line as wide as its
    # label ("Kids-safe mode" on the phone) keeps its glyphs' overhang inside.
    out += text(name + "_text", x + TOGGLE + 4, y, w - TOGGLE - 4, TOGGLE, key, font, "W", TEXT, indent)
    # Advertising reads the other way round: "ads_off" (shown while ads are on) turns them off.
    for face, image in (("on", "check_on"), ("off", "check_off")):
        if name == "ads":
            image = "check_off" if face == "on" else "check_on"
        hidden = ' visible="0"' if name == "fullscreen" and face == "on" else ""
        out += ('%s<Button name="%s_%s" image="/options/%s.png" x="%d" y="%d" width="%d" height="%d"%s/>\n'
                % (indent, name, face, image, x, y, TOGGLE, TOGGLE, hidden))
    if name == "voice":
        out += '\t\t\t</Widget>\n'
    return out


def option_rows(pane_w, top, landscape, social_y):
    """Two columns of option rows under the social check buttons (the first
    one's row at `social_y`); the phone's last place opens the language screen."""
    col_w = pane_w // 2
    font = "medium" if landscape else "small"
    out = ""
    for index, (name, key) in enumerate(OPTION_ROWS):
        out += option_pair(name, key, (index % 2) * col_w, top + (index // 2) * ROW, col_w - 8, font)
    last = len(OPTION_ROWS)
    if not landscape:
        out += ('\t\t\t<Button name="language" image="/options/button_small.png" x="%d" y="%d" width="80" height="32">\n'
                '\t\t\t\t<Click cmd="layout" param="Language"/>\n' % ((last % 2) * col_w, top + (last // 2) * ROW) +
                text("language_text", 0, 0, 80, 32, "LANGUAGE_TITLE", "small", "C", DARK, "\t\t\t\t") +
                '\t\t\t</Button>\n')
    # Push messages ("bonuses by push"): the screen shows the caption and one
    # face once the game has a push manager: in the place after the last row
    # on the tablet, beside the first social check button on the phone.
    if landscape:
        x, y = (last % 2) * col_w, top + (last // 2) * ROW
    else:
        x, y = col_w, social_y
    out += ('\t\t\t<Widget name="bonus" x="%d" y="%d" width="%d" height="%d" visible="0">\n'
            % (x + TOGGLE + 8, y, col_w - TOGGLE - 16, TOGGLE) +
            text("bonus_text", 0, 0, col_w - TOGGLE - 16, TOGGLE, "OPTIONS_PUSH", font, "W", TEXT, "\t\t\t\t") +
            '\t\t\t</Widget>\n')
    for face, image in (("on", "check_on"), ("off", "check_off")):
        out += ('\t\t\t<Button name="bonus_%s" image="/options/%s.png" x="%d" y="%d" width="%d" height="%d" '
                'visible="0"/>\n' % (face, image, x, y, TOGGLE, TOGGLE))
    return out


def language_pane(pane_w, pane_h):
    w = min(300, pane_w)
    return ('\t\t<Widget name="language" width="%d" height="%d">\n' % (pane_w, pane_h) +
            language_buttons("language_", (pane_w - w) // 2, 10, w, "\t\t\t") +
            '\t\t</Widget>\n')


# ---------------------------------------------------------------- credits
CREDITS = [
    # create_if, panel, title, e1, e2, names
    ("", "credits/stage_team.xml", "CREDITS_STAGE_TEAM", "Fire", "Water",
     ["CREDITS_NAME_1", "CREDITS_NAME_2", "CREDITS_NAME_3", "CREDITS_NAME_4"]),
    ("1 == 2", "credits/stage_team.xml", "CREDITS_STAGE_HIDDEN", "Earth", "Air", ["CREDITS_NAME_5"]),
]


def credits_data():
    out = '<?xml version="1.0" encoding="UTF-8"?>\n<Credits>\n'
    for condition, panel, title, first, second, names in CREDITS:
        cond = ' create_if="%s"' % condition if condition else ""
        out += '\t<Credit%s xml="%s" title="%s" e1="%s" e2="%s">\n' % (cond, panel, title, first, second)
        out += "".join('\t\t<Name value="%s"/>\n' % name for name in names)
        out += '\t</Credit>\n'
    return out + '</Credits>\n'


def credits_elements():
    names = sorted({e for c in CREDITS for e in (c[3], c[4])})
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Elements>\n' +
            "".join('\t<Element group="Basic">%s</Element>\n' % name for name in names) + '</Elements>\n')


def stage_panel(w, h, landscape):
    """The names of an entry in two columns over a dark plate."""
    font = "medium" if landscape else "small"
    col = w // 2
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n<Widget name="stage_panel" width="%d" height="%d">\n' % (w, h) +
           '\t<Image name="plate" image="/credits/stage.png" width="%d" height="%d"/>\n' % (w, h))
    line = (h - 16) // 2
    for index in range(4):
        out += text("name%d" % (index + 1), (index % 2) * col + 8, 8 + (index // 2) * line, col - 16, line,
                    "", font, "C")
    return out + '</Widget>\n'


# Where the credits show's parts stand among the screen's widget showcase:
# the stage between the scrolling list and the gallery; the feedback button
# and the banners in free corners; the product label, one long line, along
# the bottom edge, below the progress bar (on the phone in two lines, broken
# after a slash).
STAGE_PLACES = {
    True: {"stage": (212, 336, 600, 152), "feedback": (760, 508, 128, 40), "product": (128, 748, 800, 20),
           "banners": (752, 600, 264, 20)},
    False: {"stage": (10, 224, 300, 100), "feedback": (216, 4, 96, 32), "product": (4, 545, 312, 22),
            "banners": (120, 530, 196, 14)},
}
PRODUCT_FONT = {True: "small", False: "veryverysmall"}


def credits_stage(landscape):
    """The show's stage with its flight field, the feedback button, the product label and the banners."""
    place = STAGE_PLACES[landscape]
    x, y, w, h = place["stage"]
    out = ('\t<Widget name="stage" x="%d" y="%d" width="%d" height="%d" z="150">\n' % (x, y, w, h) +
           '\t\t<Widget name="field" x="%d" y="0" width="%d" height="%d"/>\n' % (w // 4, w // 2, h) +
           '\t</Widget>\n')
    fx, fy, fw, fh = place["feedback"]
    out += button("feedback_please", fx, fy, fw, fh, "", "CREDITS_FEEDBACK")
    px, py, pw, ph = place["product"]
    out += ('\t<Text name="product_id" x="%d" y="%d" width="%d" height="%d" font="%s" align="W" color="%s"/>\n'
            % (px, py, pw, ph, PRODUCT_FONT[landscape], TEXT))
    out += '\t<Widget name="game_banners" x="%d" y="%d" width="%d" height="%d"/>\n' % place["banners"]
    return out


def stage_picture(w, h):
    def pixel(x, y):
        edge = min(x, y, w - 1 - x, h - 1 - y)
        if edge < 2:
            return (250, 220, 120, 255)
        return (30, 24, 60, 230)
    return png(w, h, pixel, alpha=True)


DEBUG_BOX = ('<?xml version="1.0" encoding="UTF-8"?>\n'
             '<Dialog name="debug_cheat_box" width="1" height="1">\n'
             '\t<Button name="close" image="/menus/button_back.png" width="96" height="48">\n'
             '\t\t<Text name="close_text" width="96" height="48" font="small" align="C" color="FF302010" '
             'text="DISMISS"/>\n'
             '\t</Button>\n'
             '</Dialog>\n')


def write_menu_screens(aspects, resolutions):
    for folder, (width, height, landscape) in aspects.items():
        base = "aspect/%s/" % folder
        write(base + "quests_menu.xml", quests_menu(width, height))
        write(base + "puzzles_menu.xml", puzzles_menu(width, height))
        write(base + "minigames_menu.xml", mini_games_menu(width, height))
        write(base + "pin_code.xml", pin_code(width, height))
        if not landscape:
            write(base + "language.xml", language_screen(width, height))
        write(base + "credits/elements.xml", credits_elements())
        _, _, w, h = STAGE_PLACES[landscape]["stage"]
        write(base + "credits/stage_team.xml", stage_panel(w, h, landscape))
        write(base + "message_box/message_box_debug_cheat.xml", DEBUG_BOX)
    for folder, (scale, width, height) in resolutions.items():
        _, _, w, h = STAGE_PLACES[width > height]["stage"]
        write("resolution/%s/pin/place.png" % folder, place_picture(PLACE * scale))
        write("resolution/%s/credits/stage.png" % folder, stage_picture(w * scale, h * scale))
    write("data/credits/credits.xml", credits_data())


# ---- the encyclopedia, the alphabetical list and the phone's element picker
INDEX_BUTTONS = 8
INDEX_CELL = 40


# The phone's encyclopedia list: the letters' rows it shows, and the height of
# one (its heading and a row of tiles); a row whose names wrap below their
# tiles is up to 9 units taller, and the list has room for that.
PHONE_LIST_ROWS = 3
PHONE_HEADING = 22
PHONE_LETTER_ROW = PHONE_HEADING + 64
PHONE_WRAP_ROOM = 12


def alphabet_panel(name, w, h, indent, command="", clip=False):
    """A panel holding the alphabetical list and, on its right, the index tabs.
    A clipped list ("clip" 1) draws its rows plainly and nothing of them
    outside its frame; a row is as tall as the names below its pictures. The
    list shows no arrow at its foot, where it would lie over the names of the
    row there: the index tabs name the letters further down."""
    list_w = w - INDEX_CELL - 8
    step = min(INDEX_CELL + 4, h // INDEX_BUTTONS)
    tab_h = min(INDEX_CELL, step - 2)
    # Short tabs take a label of their own height, so the letters sit in them.
    label = "alphabet/index_label.xml" if tab_h == INDEX_CELL else "alphabet/index_label_%d.xml" % tab_h
    text = ('%s<LayoutAlphabetView name="%s" width="%d" height="%d">\n' % (indent, name, w, h) +
            '%s\t<AlphabetWidget name="search" x="0" y="0" width="%d" height="%d" header_xml="alphabet/alphabet_header.xml" '
            'header_label="letters" index_label_xml="%s" sound="1" arrow_vertical_show="0"%s>\n'
            % (indent, list_w, h, label, ' clip="1"' if clip else ""))
    if command:
        text += '%s\t\t<Command cmd="selectElement" handler="cur_layout"/>\n' % indent
    text += '%s\t</AlphabetWidget>\n' % indent
    text += '%s\t<Widget name="index" x="%d" y="0" width="%d" height="%d">\n' % (indent, list_w + 8, INDEX_CELL, h)
    for i in range(1, INDEX_BUTTONS + 1):
        text += ('%s\t\t<Button name="%d" image="/menus/button_back.png" x="0" y="%d" width="%d" height="%d"/>\n'
                 % (indent, i, (i - 1) * step, INDEX_CELL, tab_h))
    return text + '%s\t</Widget>\n%s</LayoutAlphabetView>\n' % (indent, indent)


def alphabet_header(landscape):
    """A letter's heading in the alphabetical lists. On the tablet the names
    hang below their row's pictures, in the row's room, up to 14 units below
    the picture: the heading keeps as much room above its letters, so that a
    name stays nearer its own picture than the next letter. The phone's names
    stand inside their tiles: a low heading lets its list show three letters'
    rows."""
    height, letters_y, letters_h = (46, 16, 24) if landscape else (PHONE_HEADING, 0, PHONE_HEADING)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Widget name="alphabet_header" width="200" height="%d">\n' % height +
            '\t<Text name="letters" x="8" y="%d" width="192" height="%d" font="medium" align="W" color="FFF4E6B0"/>\n'
            % (letters_y, letters_h) +
            '</Widget>\n')


def index_label(height):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Text name="letter" width="%d" height="%d" font="small" align="C" color="FF302010"/>\n' % (INDEX_CELL, height))


def encyclopedia_screen(width, height):
    landscape = width > height
    # The phone's title is lower than the tablet's, so that the element's
    # block and its first quote stand above the bottom band under the list.
    top = 72 if landscape else 52
    left_w = 360 if landscape else width - 16
    # On the tablet the list ends above the bottom band of the background.
    # The phone's list shows three letters' rows (a heading and a row of
    # tiles, which hold their names, each); the element's information under
    # it ends at the band.
    list_h = height * 7 // 8 - top - 8 if landscape else PHONE_LIST_ROWS * PHONE_LETTER_ROW + PHONE_WRAP_ROOM
    info_x, info_y = (left_w + 32, top) if landscape else (8, top + list_h + 4)
    info_w = width - info_x - 16 if landscape else width - 16
    info_h = height - top - 80 if landscape else height * 7 // 8 - info_y
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Encyclopedia">\n'
            '\t<BkgImage name="background" image="/menus/bkg_credits.png" z="0"/>\n' +
            (text("title", 0, 16, width, 48, "ENCYCLOPEDIA_TITLE", font="big", align="C") if landscape else
             text("title", 0, 8, width, 40, "ENCYCLOPEDIA_TITLE", font="big", align="C")) +
            '\t<PaneController name="left" x="%d" y="%d" width="%d" height="%d">\n' % (8 if not landscape else 16, top,
                                                                                          left_w, list_h) +
            alphabet_panel("search_panel", left_w, list_h, "\t\t", clip=landscape) +
            '\t</PaneController>\n'
            '\t<ScrollView name="element_info" x="%d" y="%d" width="%d" height="%d"/>\n' % (info_x, info_y, info_w, info_h) +
            button("back", 8, height - 56, 96, 48, '<Click cmd="layout" param="back"/>', "BACK_TITLE") +
            '</Layout>\n')


def encyclopedia_header(width, landscape):
    """The selected element's block: its group's and its own picture, the
    article button and the share buttons. On the phone it is compact (one row
    of share buttons under the pictures) so that a quote of two lines and its
    author show under it."""
    if not landscape:
        share_w = (width - 3 * 8) // 4
        # Four share buttons in a row: their captions in the smaller letters.
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<Widget name="encyclopedia_header" width="%d" height="104">\n' % width +
                '\t<Widget name="group_placeholder" x="0" y="4" width="48" height="64"/>\n'
                '\t<Widget name="element_placeholder" x="64" y="4" width="48" height="64"/>\n' +
                button("wiki", width - 104, 8, 96, 40, "", "WIKI_BUTTON") +
                "".join(button(name, k * (share_w + 8), 70, share_w, 32, "", key, "verysmall")
                        for k, (name, key) in enumerate((("facebook", "SHARE_FACEBOOK"), ("twitter", "SHARE_TWITTER"),
                                                         ("googleplus", "SHARE_GOOGLEPLUS"),
                                                         ("win8", "SHARE_SYSTEM")))) +
                '</Widget>\n')
    share_y = 112
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Widget name="encyclopedia_header" width="%d" height="224">\n' % width +
            '\t<Widget name="group_placeholder" x="0" y="0" width="96" height="96"/>\n'
            '\t<Widget name="element_placeholder" x="112" y="0" width="96" height="96"/>\n' +
            button("wiki", width - 104, 24, 96, 48, "", "WIKI_BUTTON") +
            button("facebook", 0, share_y, 96, 48, "", "SHARE_FACEBOOK") +
            button("twitter", 104, share_y, 96, 48, "", "SHARE_TWITTER") +
            button("googleplus", 208, share_y, 96, 48, "", "SHARE_GOOGLEPLUS") +
            button("win8", 0, share_y + 56, 96, 48, "", "SHARE_SYSTEM") +
            '</Widget>\n')


def encyclopedia_quote(width):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Widget name="encyclopedia_quote" width="%d" height="80">\n' % width +
            '\t<Text name="quote" x="0" y="8" width="%d" font="medium" align="W" color="FFF4E6B0"/>\n' % width +
            '\t<Text name="author" x="24" y="40" width="%d" font="small" align="W" color="FFD8C8A0"/>\n' % (width - 24) +
            '</Widget>\n')


def share_switch(name, network, x):
    """A network's toggle: its picture when "ON", the picture dimmed when "OFF"."""
    return ('\t\t<Button name="%s" image="/artifacts/share_%s_off.png" x="%d" width="48" height="48" anchor="C">\n'
            '\t\t\t<State name="ON" image="/artifacts/share_%s.png"/>\n'
            '\t\t\t<State name="OFF" image="/artifacts/share_%s_off.png"/>\n'
            '\t\t</Button>\n' % (name, network, x, network, network))


def dialog_box(name, x, y, w, h, inner):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="%s" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n' % (name, x, y, w, h) +
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (w, h) +
            inner +
            '\t<Button name="left" image="button.png" x="%d" y="%d" width="120" height="48">\n'
            '\t\t<Text name="left_text" width="120" height="48" font="medium" align="C" color="FF3A2A14"/>\n'
            '\t</Button>\n'
            '\t<Button name="middle" image="button.png" x="%d" y="%d" width="120" height="48">\n'
            '\t\t<Text name="middle_text" width="120" height="48" font="medium" align="C" color="FF3A2A14"/>\n'
            '\t</Button>\n'
            '\t<Button name="right" image="button.png" x="%d" y="%d" width="120" height="48">\n'
            '\t\t<Text name="right_text" width="120" height="48" font="medium" align="C" color="FF3A2A14"/>\n'
            '\t</Button>\n'
            '\t<Button name="close" image="close.png" x="%d" y="8" width="40" height="40"/>\n'
            '</Dialog>\n' % (w // 2 - 136, h - 64, (w - 120) // 2, h - 64, w // 2 + 16, h - 64, w - 48))


def share_box(width, height):
    """The artifact's share box. On the phone its "show_right" 0 has the menu
    open the artifact's description as a screen of its own after a share
    started from the completion box (the tablet's default 1 opens it beside
    the list)."""
    w, h = (480, 360) if width > height else (300, 340)
    inner = '' if width > height else '\t<Properties>\n\t\t<Property key="show_right">0</Property>\n\t</Properties>\n'
    # The box is queued without a message: the question is the layout's own,
    # clear of the close button.
    inner += ('\t<Text name="message" x="48" y="16" width="%d" height="48" font="medium" align="C" color="FFF4E6B0" '
              'text="ART_SHARE_QUESTION"/>\n' % (w - 96) +
              '\t<Widget name="artifact" x="%d" y="72" width="96" height="96">\n' % ((w - 96) // 2) +
              '\t\t<Image name="icon" width="96" height="96"/>\n'
              '\t</Widget>\n'
              '\t<Widget name="element" x="%d" y="72" width="96" height="96" visible="0">\n' % ((w - 96) // 2) +
              '\t\t<Widget name="element_placeholder" x="0" y="0" width="96" height="96"/>\n'
              '\t</Widget>\n')
    # The toggles of the networks the device offers stand together in the
    # middle of their row.
    inner += '\t<Widget name="networks" x="24" y="184" width="%d" height="48" align_direction="h">\n' % (w - 48)
    for i, (name, network) in enumerate((("facebook_button", "facebook"), ("twitter_button", "twitter"),
                                         ("googleplus_button", "googleplus"), ("winshare_button", "ms_share"))):
        inner += share_switch(name, network, i * 48)
    inner += '\t</Widget>\n'
    return dialog_box("share_box", (width - w) // 2, (height - h) // 2, w, h, inner)


def alphabet_portrait(width, height):
    top = 72
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="AlphabetPortrait">\n'
            '\t<BkgImage name="background" image="/interface/bkg_groups.png" z="0"/>\n' +
            text("title", 0, 16, width, 48, "ALPHABET_TITLE", font="big", align="C") +
            '\t<Widget name="panel_box" x="8" y="%d" width="%d" height="%d">\n' % (top, width - 16, height - top - 72) +
            alphabet_panel("panel", width - 16, height - top - 72, "\t\t", command="selectElement") +
            '\t</Widget>\n' +
            button("back", 8, height - 56, 96, 48, '<Click cmd="layout" param="back"/>', "BACK_TITLE") +
            '</Layout>\n')


def write_encyclopedia_screens(aspects):
    for folder, (width, height, landscape) in aspects.items():
        base = "aspect/%s/" % folder
        info_w = width - 360 - 48 if landscape else width - 16
        write(base + "encyclopedia.xml", encyclopedia_screen(width, height))
        write(base + "encyclopedia/encyclopedia_header.xml", encyclopedia_header(info_w, landscape))
        write(base + "encyclopedia/encyclopedia_quote.xml", encyclopedia_quote(info_w))
        write(base + "alphabet/alphabet_header.xml", alphabet_header(landscape))
        write(base + "alphabet/index_label.xml", index_label(INDEX_CELL))
        for short in sorted(set(re.findall(r'index_label_(\d+)\.xml', encyclopedia_screen(width, height) +
                                           ("" if landscape else alphabet_portrait(width, height))))):
            write(base + "alphabet/index_label_%s.xml" % short, index_label(int(short)))
        write(base + "message_box/message_box_share_artifact.xml", share_box(width, height))
        if not landscape:
            write(base + "alphabet_portrait.xml", alphabet_portrait(width, height))
