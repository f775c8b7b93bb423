#!/usr/bin/env python3
"""Writes the sample bundle's falling-element mini-game files reproducibly:
the screen "zuzaverur.xml" of each aspect folder, its two message boxes
("message_box/msg_box_orin.xml", "message_box/message_box_minigame_end.xml"),
the direct-match screen "zarovuda.xml" of each aspect folder (its own block
below), the pictures it loads in every resolution folder ("minigames/board.png",
"smoke01.png", "smoke02.png", "fall_trace.png", "slot.png"; the help frame
and its arrows under "tutorial/" come from tools/make_tutorial_content.py),
and the texts
"localization/EN/minigames.xml" and "localization/RU/minigames.xml".

Run from anywhere: python3 tools/make_minigames.py. Uses only the standard
library and the writers of tools/make_bundle.py; running it again gives the
same bytes. The screen's registry row is in tools/make_screens.py.
"""
import math

from make_bundle import png, write

ASPECTS = {
    "1024x768": (1024, 768, True),
    "320x568": (320, 568, False),
}
RESOLUTIONS = {
    "1024x768": 1,
    "2048x1536": 2,
    "640x1136": 2,
}
TEXT = "FFF4E6B0"
DARK = "FF3A2A14"
# The board: 6 × 7 cells of the game's pitch (cell size less 12) with the
# game's origin (-2, 42).
COLUMNS, ROWS = 6, 7
# The height of an element's caption under its picture in a slot.
CAPTION = 20


# Cell sides: the phone's board (six columns) fits 320 wide with its counters
# above the bottom buttons; its tiles' frames hold a band for the name under
# the picture, which the board draws over the top of the tile below. The
# tablet's tiles have no band: their names hang under them, so its rows stand
# a name's line further apart than its tiles are tall.
TABLET_CELL = 72
PHONE_CELL = 56


# How far the board's picture reaches below its cells' floor: the bottom
# row's names (which hang under the tablet's tiles) and the phone's tiles
# (whose frames hold their names' band, taller than a cell's step) stand on
# its well, above its rim.
FLOOR = 8

# A help frame's target is a 30 x 30 rectangle whose centre its arrow's tip
# touches; the layout places the target's top-left corner.
HELP_TARGET = 30


def board_size(cell):
    pitch = cell - 12
    return COLUMNS * pitch + 12, ROWS * pitch + 12 + 42


def slot(name, x, y, size, extra="", dx=0, dy=0):
    """A slot whose picture stands at (x, y); `dx`, `dy` widen the slot to
    the left and upwards for what `extra` puts there."""
    at = ' x="%d" y="%d"' % (dx, dy) if dx or dy else ""
    return ('\t<ElementSlot name="%s" event="%s" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t<Image name="frame" image="/minigames/slot.png"%s width="%d" height="%d"/>\n'
            '\t\t<Widget name="element" x="%d" y="%d" width="%d" height="%d"/>\n'
            '%s'
            '\t</ElementSlot>\n' % (name, name, x - dx, y - dy, size + dx, size + dy, at, size, size,
                                     dx + 4, dy + 4, size - 8, size - 8, extra))


def counter(name, event, x, y, width, two, caption):
    return ('\t<Text name="%s_caption" x="%d" y="%d" width="%d" height="24" font="small" align="C" color="%s" '
            'text="%s"/>\n' % (name, x, y, width, TEXT, caption) +
            '\t<ScoreWidget name="%s" catch="%s"%s x="%d" y="%d" width="%d" height="36">\n'
            '\t\t<Text name="value" width="%d" height="36" font="big" align="C" color="%s"/>\n'
            '\t</ScoreWidget>\n' % (name, event, ' two="1"' if two else "", x, y + 24, width, width, TEXT))


def button(name, x, y, width, height, click, key):
    return ('\t<Button name="%s" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="%d">\n'
            '\t\t%s\n'
            '\t\t<Text name="%s_text" width="%d" height="%d" font="medium" align="C" color="%s" text="%s"/>\n'
            '\t</Button>\n' % (name, x, y, width, height, click, name, width, height, DARK, key))


def screen(width, height, landscape):
    """The board in the middle (the tablet) or at the top (the phone), the
    queue and the bonus target beside it, the counters, "swap" and "back"."""
    cell = TABLET_CELL if landscape else PHONE_CELL
    board_w, board_h = board_size(cell)
    if landscape:
        gx, gy = (width - board_w) // 2, 96
        slot_size = 64
        slots_x, slots_y = gx + board_w + 24, gy + 48
        # Room under each slot for its element's caption.
        slot_step = (0, slot_size + CAPTION + 8)
        bonus = (gx - 32 - 96, gy + 48, 96)
        # The second help frame points up at the target from under the
        # longest name it has (three lines, in Russian), within the tile's
        # sides (its frame reaches mostly to the left); the counters stand
        # below that frame (its arrow and two lines of text).
        target_tip = (bonus[0] + bonus[2] - 8, bonus[1] + 172)
        found_box = (bonus[0] - 32, target_tip[1] + 24 + 72 + 12, 160)
        score_box = (found_box[0], found_box[1] + 80, 160)
        # Below the first help frame, which hangs under the queue; wide
        # enough for the longest caption ("Заменить").
        swap = (slots_x, gy + board_h - 8, 128)
        back = (16, height - 64)
    else:
        gx, gy = (width - board_w) // 2, 72
        # The queue's pictures at full size, so their names keep the
        # caption's letters.
        slot_size = 56
        slots_x, slots_y = 8, 12
        slot_step = (slot_size + 8, 0)
        bonus = (width - 8 - 64, 4, 64)
        # The second help frame points up at the target from the board's top
        # edge, under the target's name.
        target_tip = (bonus[0] + bonus[2] // 2 + HELP_TARGET // 2, gy + 36 - 1)
        counters_y = gy + board_h + 20  # clear of the bottom row's element names
        score_box = (8, counters_y, 140)
        found_box = (width - 148, counters_y, 140)
        swap = (width - 104, height - 56, 96)
        back = (8, height - 56)
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<Layout name="ZuzavErur">\n'
           '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n'
           '\t<Image name="board" image="/minigames/board.png" x="%d" y="%d" width="%d" height="%d"/>\n'
           % (gx - 6, gy + 36, board_w + 8, board_h - 36 + FLOOR))
    # Above its neighbours: the help frames it draws may reach over them.
    out += ('\t<ZuzavErur name="zuzaverur" x="%d" y="%d" width="%d" height="%d" cell_size="%d" z="150">\n'
            % (gx, gy, board_w, board_h, cell))
    # The help frames point up at the queue and at the bonus target, from
    # under their captions, and down at the board's floor; the anchors (the
    # top-left corners of the frames' targets) are in the game's own
    # coordinates. A frame reaches from its arrow mostly to the right (the
    # first) or to the left (the other two): each arrow stands on the side of
    # its target that keeps the frame on the screen.
    bx, by, bsize = bonus
    last_slot_y = slots_y + slot_step[1] * 2
    half = HELP_TARGET // 2
    anchors = [(slots_x + 12 - gx, last_slot_y + slot_size + CAPTION - gy),
               (target_tip[0] - half - gx, target_tip[1] - half - gy),
               (board_w * 4 // 5, board_h - 70)]
    for index, (ax, ay) in enumerate(anchors):
        out += '\t\t<Widget name="MT_TUT_%02d" x="%d" y="%d" width="1" height="1"/>\n' % (index + 1, ax, ay)
    out += '\t</ZuzavErur>\n'
    for index in range(3):
        out += slot("e_mt_slot_%d" % index, slots_x + slot_step[0] * index, slots_y + slot_step[1] * index,
                    slot_size)
    # The target's score where its name, of however many lines, never
    # reaches: above the tile on the tablet, left of it on the phone (its
    # top row has no room above).
    if landscape:
        score, dx, dy = (0, 0, bsize, 24), 0, 24
    else:
        score, dx, dy = (0, (bsize - 24) // 2, 52, 24), 56, 0
    out += slot("e_mt_bonus_ele", bx, by, bsize,
                '\t\t<Text name="score" x="%d" y="%d" width="%d" height="%d" font="small" align="C" color="%s" '
                'text="150"/>\n' % (score + (TEXT,)), dx, dy)
    out += counter("mt_score", "e_mt_changed_score", score_box[0], score_box[1], score_box[2], False,
                   "MT_SCORE_TITLE")
    out += counter("mt_found", "e_mt_open_element", found_box[0], found_box[1], found_box[2], True,
                   "MT_FOUND_TITLE")
    out += button("swap", swap[0], swap[1], swap[2], 48, '<Click cmd="swap" handler="zuzaverur"/>', "MT_SWAP")
    out += button("back", back[0], back[1], 96, 48, '<Click cmd="layout" param="back"/>', "BACK_TITLE")
    return out + '</Layout>\n'


def message_box(name, width, height, landscape):
    """A box with a message and one button, centred on the screen."""
    box_w, box_h = (480, 300) if landscape else (300, 260)
    x, y = (width - box_w) // 2, (height - box_h) // 2
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Dialog name="%s" x="%d" y="%d" width="%d" height="%d" animate="EfxPopup">\n'
            '\t<Properties>\n'
            '\t\t<Property key="sfx_dlg_appear">sfx_dlg_appear</Property>\n'
            '\t</Properties>\n'
            '\t<ImageScale9 name="panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
            '\t<Widget name="message_field" x="24" y="40" width="%d" height="%d">\n'
            '\t\t<Text name="message" x="0" y="0" width="%d" font="medium" align="C" color="%s"/>\n'
            '\t</Widget>\n'
            '\t<Button name="middle" image="button.png" x="%d" y="%d" width="136" height="48">\n'
            '\t\t<Text name="middle_text" width="136" height="48" font="medium" align="C" color="%s"/>\n'
            '\t</Button>\n'
            '</Dialog>\n' % (name, x, y, box_w, box_h, box_w, box_h, box_w - 48, box_h - 120, box_w - 48, TEXT,
                              (box_w - 136) // 2, box_h - 72, DARK))


# ---------------------------------------------------------------- pictures

def board(width, height):
    """A dark well with a lighter rim and faint column lines."""
    pitch = width // COLUMNS

    def pixel(x, y):
        if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
            return (150, 130, 90, 255)
        base = (22, 28, 48, 235)
        if pitch > 0 and x % pitch == 0:
            return (36, 44, 70, 235)
        return base
    return png(width, height, pixel, alpha=True)


def smoke(size, lobes):
    """A soft white puff of a few round lobes on transparency."""
    c = (size - 1) / 2.0
    centres = [(c + math.cos(2 * math.pi * k / lobes) * size * 0.18,
                c + math.sin(2 * math.pi * k / lobes) * size * 0.18) for k in range(lobes)]

    def pixel(x, y):
        d = min(math.hypot(x - cx, y - cy) for cx, cy in centres) / (size * 0.3)
        a = max(0.0, 1.0 - d)
        return (255, 255, 255, int(200 * a * a))
    return png(size, size, pixel, alpha=True)


def fall_trace(width, height):
    """A vertical streak, bright in the middle, fading to the sides and the top."""
    def pixel(x, y):
        across = 1.0 - abs((x - (width - 1) / 2.0) / (width / 2.0))
        along = y / float(max(height - 1, 1))
        return (255, 250, 220, int(160 * across * along))
    return png(width, height, pixel, alpha=True)


def slot_picture(size):
    """A rounded frame of the queue slots."""
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 3:
            return (200, 170, 100, 255)
        return (30, 36, 60, 200)
    return png(size, size, pixel, alpha=True)


# ---------------------------------------------------------------- direct-match screen

# The field: 6 × 7 cells from the game's origin (4, 35) inside its widget.
MATCH_COLUMNS, MATCH_ROWS = 6, 7
MATCH_ORIGIN = (4, 35)
MATCH_TABLET_CELL = 64
MATCH_PHONE_CELL = 52


def match_field_size(cell):
    return MATCH_ORIGIN[0] * 2 + MATCH_COLUMNS * cell, MATCH_ORIGIN[1] + MATCH_ROWS * cell + 4


def match_tool_bar(x, y, width, height, hidden_y):
    """The score, the opened count and "back"; moved out of the way while the
    tutorial talks, answering with "e_bj_hud_hidden" / "e_bj_hud_showed"."""
    third = width // 3
    out = '\t<Widget name="tool_bar" x="%d" y="%d" width="%d" height="%d" z="200">\n' % (x, y, width, height)
    out += '\t\t<ImageScale9 name="tool_bar_panel" image="/dialogs/panel.png" width="%d" height="%d"/>\n' % (
        width, height)
    for index, (name, event, two, caption) in enumerate([
            ("bj_score", "e_bj_changed_score", False, "MT_SCORE_TITLE"),
            ("bj_opened", "e_bj_open_element", True, "BEJ_OPENED_TITLE")]):
        cx = 8 + index * third
        out += ('\t\t<Text name="%s_caption" x="%d" y="6" width="%d" height="22" font="small" align="C" '
                'color="%s" text="%s"/>\n' % (name, cx, third - 8, TEXT, caption))
        out += ('\t\t<ScoreWidget name="%s" catch="%s"%s x="%d" y="28" width="%d" height="36">\n'
                '\t\t\t<Text name="value" width="%d" height="36" font="big" align="C" color="%s"/>\n'
                '\t\t</ScoreWidget>\n' % (name, event, ' two="1"' if two else "", cx, third - 8, third - 8, TEXT))
    bw = third - 16
    out += ('\t\t<Button name="back" image="/menus/button_back.png" x="%d" y="%d" width="%d" height="48">\n'
            '\t\t\t<Click cmd="layout" param="back"/>\n'
            '\t\t\t<Text name="back_text" width="%d" height="48" font="medium" align="C" color="%s" '
            'text="BACK_TITLE"/>\n'
            '\t\t</Button>\n' % (2 * third + 8, (height - 48) // 2, bw, bw, DARK))
    # Moves by the distance to below the screen and back, from where the bar is.
    for name, event, step, answer in [
            ("tool_bar_hide", "e_bj_hide_tool_bar", hidden_y - y, "e_bj_hud_hidden"),
            ("tool_bar_show", "e_bj_show_tool_bar", y - hidden_y, "e_bj_hud_showed")]:
        out += ('\t\t<AnimController name="%s" autoPlay="0" events="%s">\n'
                '\t\t\t<ActionChain>\n'
                '\t\t\t\t<EfxMove to_x="0" to_y="%d" mode="to" duration="0.3" modifier="fullarc"/>\n'
                '\t\t\t\t<EfxSendEvent event="%s"/>\n'
                '\t\t\t</ActionChain>\n'
                '\t\t</AnimController>\n' % (name, event, step, answer))
    return out + '\t</Widget>\n'


def match_tutorial_panel(x, y, width, height):
    """The tutorial's text panel: faded in on "e_bj_show_tutorial", out on
    "e_bj_hide_tutorial" or two seconds after "e_bj_auto_hide_tutorial".

    One controller fades the panel out and reports "e_bj_tutorial_hidden"; the
    two hiding controllers only start it. The tutorial answers "hidden" at once
    with the next step, whose auto-hide must find its controller stopped, not
    finishing the chain that sent the word (a play while playing is no
    restart), so the sender is never the auto-hide controller itself. The
    fade stops a showing still under way, so "showed" never follows
    "hidden"."""
    out = ('\t<Widget name="tutorial_panel" x="%d" y="%d" width="%d" height="%d" z="200" color="00FFFFFF">\n'
           '\t\t<ImageScale9 name="tutorial_back" image="/dialogs/panel.png" width="%d" height="%d"/>\n'
           '\t\t<Text name="tutorial" x="12" y="8" width="%d" height="%d" font="small" align="C" color="%s"/>\n'
           % (x, y, width, height, width, height, width - 24, height - 16, TEXT))
    out += ('\t\t<AnimController name="tutorial_show" handler="bj_tutorial_show" autoPlay="0" '
            'events="e_bj_show_tutorial">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxAlpha from="0" to="1" duration="0.3"/>\n'
            '\t\t\t\t<EfxSendEvent event="e_bj_tutorial_showed"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n'
            '\t\t<AnimController name="tutorial_fade" handler="bj_tutorial_fade" autoPlay="0">\n'
            '\t\t\t<ActionChain>\n'
            '\t\t\t\t<EfxSendCmd cmd="stop" handler="bj_tutorial_show"/>\n'
            '\t\t\t\t<EfxAlpha from="1" to="0" duration="0.3"/>\n'
            '\t\t\t\t<EfxSendEvent event="e_bj_tutorial_hidden"/>\n'
            '\t\t\t</ActionChain>\n'
            '\t\t</AnimController>\n')
    # An early hide also drops a pending auto-hide, which would otherwise
    # hide the next step too soon.
    for name, event, wait in [("tutorial_hide", "e_bj_hide_tutorial", 0),
                              ("tutorial_auto_hide", "e_bj_auto_hide_tutorial", 2)]:
        out += ('\t\t<AnimController name="%s" handler="bj_%s" autoPlay="0" events="%s">\n'
                '\t\t\t<ActionChain>\n' % (name, name, event))
        if wait:
            out += '\t\t\t\t<EfxWait duration="%d"/>\n' % wait
        else:
            out += '\t\t\t\t<EfxSendCmd cmd="stop" handler="bj_tutorial_auto_hide"/>\n'
        out += ('\t\t\t\t<EfxSendCmd cmd="play" handler="bj_tutorial_fade" param="force"/>\n'
                '\t\t\t</ActionChain>\n'
                '\t\t</AnimController>\n')
    return out + '\t</Widget>\n'


# The tablet's field is the phone's grid of 64-unit cells drawn larger, so
# that it fills the screen's height; the tool bar and the tutorial panel stand
# beside it.
MATCH_TABLET_SCALE = 1.4


def match_screen(width, height, landscape):
    """The field (the tablet: larger, at the left) with the tool bar under it
    (the tablet: at its right, level with its bottom) and the tutorial panel
    above it (the tablet: at its right, level with its top)."""
    cell = MATCH_TABLET_CELL if landscape else MATCH_PHONE_CELL
    field_w, field_h = match_field_size(cell)
    # The board in the field's own units: the band above it, where new tiles
    # start their fall, is clipped away.
    board = (MATCH_ORIGIN[0] - 4, MATCH_ORIGIN[1] - 4, MATCH_COLUMNS * cell + 8, MATCH_ROWS * cell + 8)
    scale = MATCH_TABLET_SCALE if landscape else 1
    if landscape:
        board_top = 56
        gx, gy = 64, board_top - board[1] * scale
        side_x = gx + round(field_w * scale) + 28
        side_w = width - side_x - 24
        board_bottom = board_top + board[3] * scale
        bar = (side_x, round(board_bottom) - 96, side_w, 96)
        panel = (side_x, board_top, side_w, 160)
    else:
        gx, gy = (width - field_w) // 2, 56
        bar = (0, height - 96, width, 96)
        panel = (4, 4, width - 8, 84)
    # Scaled about its top left corner, where its frame puts it.
    scaled = ' scale="%g" center_x="0" center_y="0"' % scale if scale != 1 else ''
    out = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<Layout name="Zarovuda">\n'
           '\t<BkgImage name="background" image="/menus/bkg_main.png" z="0"/>\n'
           '\t<Image name="field_back" image="/minigames/board.png" x="%g" y="%g" width="%d" height="%d"%s/>\n'
           % (gx + board[0] * scale, gy + board[1] * scale, board[2], board[3], scaled))
    out += ('\t<Zarovuda name="zarovuda" x="%g" y="%g" width="%d" height="%d"%s cell_size="%d" grid_width="%d" '
            'grid_height="%d" clip="1" clip_rect="%d,%d,%d,%d"/>\n' % ((gx, gy, field_w, field_h, scaled, cell,
                                                                        MATCH_COLUMNS, MATCH_ROWS) + board))
    out += match_tool_bar(bar[0], bar[1], bar[2], bar[3], height + 8)
    out += match_tutorial_panel(*panel)
    return out + '</Layout>\n'


MATCH_TEXTS = [
    ("EPISODE_NAME_ZAROVUDA", "Direct Match", "Прямое совпадение"),
    ("BEJ_OPENED_TITLE", "Opened", "Открыто"),
    ("BEJ_NO_REACTIONS", "No reactions left!", "Реакций больше нет!"),
    ("BEJ_HELP_MSG", "Swipe from an element towards its neighbour, or tap one and then the other. Elements that "
                     "react make new ones; open enough of them to finish a level.",
     "Проведите от элемента к соседу или коснитесь одного, потом другого. Реагирующие элементы дают новые; "
     "откройте их достаточно, чтобы пройти уровень."),
    ("BEJ_LVL_01_INFO", "Open 60 elements to finish the next level.",
     "Откройте 60 элементов, чтобы пройти следующий уровень."),
    ("BEJ_LVL_02_INFO", "Open 100 elements to finish the next level.",
     "Откройте 100 элементов, чтобы пройти следующий уровень."),
    ("BEJ_LVL_03_INFO", "Now open all %d elements!", "Теперь откройте все %d элементов!"),
    ("BEJ_LVL_04_INFO", "Every element is open. Play on!", "Все элементы открыты. Играйте дальше!"),
    ("BEJ_TUT_STARTUP", "Swipe from one element to its neighbour to make them react.",
     "Проведите от элемента к соседу, чтобы они среагировали."),
    ("BEJ_TUT_MATCH", "A reaction! Its result appears in place of the second element.",
     "Реакция! Её результат появляется на месте второго элемента."),
    ("BEJ_TUT_NOMATCH", "These two do not react. Try another pair.", "Эти двое не реагируют. Попробуйте другую пару."),
    ("BEJ_TUT_NEW_ELEMENT", "A new element is open: new tiles may now show it.",
     "Открыт новый элемент: теперь он может выпасть на поле."),
    ("BEJ_TUT_CHAIN", "A chain! The result reacts with its neighbour by itself.",
     "Цепочка! Результат сам реагирует с соседом."),
    ("BEJ_TUT_ROCKZ", "Two or three results clear a whole line or a cross.",
     "Два или три результата расчищают целую линию или крест."),
]


# ---------------------------------------------------------------- texts

TEXTS = [
    ("EPISODE_NAME_ZUZAVERUR", "Falling Elements", "Падающие элементы"),
    ("LVL_UP", "Level complete!", "Уровень пройден!"),
    ("CONTINUE", "Continue", "Дальше"),
    ("MT_LVL_02_INFO", "Find 40 elements to finish the next level.",
     "Найдите 40 элементов, чтобы пройти следующий уровень."),
    ("MT_LVL_03_INFO", "Find every element! Then play on as long as the board has room.",
     "Найдите все элементы! Потом играйте, пока на поле есть место."),
    ("MT_YOUR_SCORE", "Your score: %d", "Ваш счёт: %d"),
    ("MT_TUT_01", "These elements fall next.", "Эти элементы\\nупадут следующими."),
    ("MT_TUT_02", "Make this element\\nfor a bonus.", "Создайте этот элемент\\nи получите бонус."),
    # Short lines: the help frames fit beside the board.
    ("MT_TUT_03", "Drag the falling element,\\nswipe down to drop it,\\ntap to swap it.",
     "Двигайте падающий элемент,\\nсмахните вниз, чтобы бросить,\\nкоснитесь, чтобы заменить."),
    ("MT_SCORE_TITLE", "Score", "Счёт"),
    ("MT_FOUND_TITLE", "Found", "Найдено"),
    ("MT_SWAP", "Swap", "Заменить"),
]


def texts(language):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Localization>"]
    for key, en, ru in TEXTS + MATCH_TEXTS:
        lines.append('\t<String name="%s">%s</String>' % (key, ru if language == "RU" else en))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


def main():
    for folder, (width, height, landscape) in ASPECTS.items():
        base = "aspect/%s/" % folder
        write(base + "zuzaverur.xml", screen(width, height, landscape))
        write(base + "zarovuda.xml", match_screen(width, height, landscape))
        write(base + "message_box/msg_box_orin.xml", message_box("msg_box_orin", width, height, landscape))
        write(base + "message_box/message_box_minigame_end.xml",
              message_box("message_box_minigame_end", width, height, landscape))
    for folder, scale in RESOLUTIONS.items():
        base = "resolution/%s/" % folder
        cell = TABLET_CELL if folder != "640x1136" else PHONE_CELL
        board_w, board_h = board_size(cell)
        write(base + "minigames/board.png", board((board_w + 8) * scale, (board_h - 36 + FLOOR) * scale))
        write(base + "minigames/smoke01.png", smoke(64 * scale, 3))
        write(base + "minigames/smoke02.png", smoke(64 * scale, 5))
        write(base + "minigames/fall_trace.png", fall_trace(16 * scale, 64 * scale))
        write(base + "minigames/slot.png", slot_picture(64 * scale))
        # The help frame and its arrows ("tutorial/dialog_help_*.png") come
        # from tools/make_tutorial_content.py, which owns the tutorial pictures.
    for language in ("EN", "RU"):
        write("localization/%s/minigames.xml" % language, texts(language))


if __name__ == "__main__":
    main()
