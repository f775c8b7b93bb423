#!/usr/bin/env python3
"""Writes the sample game's content into bundle/ from the tables in tools/content/.

    python3 tools/make_game_content.py [--bundle DIR] [--content DIR]

--bundle names the folder written into (default: the sample's bundle/),
--content the folder of the tables (default: tools/content/). A table that
lacks a column, or names an element or an artifact that no table defines, is
refused with one line naming the file, the row and the column (exit status 2).

Source tables (UTF-8 CSV with a header row):
  packages.csv   one row per package: name, game_type, next, unlocked, reset,
                 inherit_progress, start (names, "Name:count" for a start count),
                 final_element (tested by the package's end condition; several
                 names separated by ","), layout,
                 save, en, de (display names), need_artifacts (artifact ids
                 the package needs before it opens, space-separated; such a
                 package is written with canopened="0")
  groups.csv     name, colour (AARRGGBB), en, de
  elements.csv   name, group, packages (space-separated; a main package stands
                 for itself and every main package after it), flags ("adult",
                 "quest", "remember"), en, de
  reactions.csv  package, source1, source2, results... (a main package's
                 reactions also belong to the main packages after it)

Written (every file is generated; regenerating reproduces them byte for byte):
  bundle/data/zemble_orin.xml                    the game file
  bundle/data/<package>/episode.xml              one episode file per package
  bundle/data/<package>/elements.xml             its elements
  bundle/data/<package>/reactions.xml|.csv       its reactions (CSV for quests);
                 the falling-element package ("zuzaverur") plays the whole
                 main chain with its own extras and has no teasers or end;
                 the direct-match package ("zarovuda") plays the same and
                 its own extras (three-result reactions)
  bundle/resolution/<folder>/elements/elements.xml, the two atlases
                 elements_sheet.png and elements_sheet_b.png, one second
                 picture, and the border style pictures of its "Layout"
  bundle/resolution/<folder>/groups/groups.xml and its two sheets
                 groups_sheet.png and groups_sheet_b.png, and one sketch per
                 group, groups/sketch/<group>.png
  bundle/localization/EN|RU/knowledge.xml       the article link of every
                 element (under its name) and artifact (under its id) that
                 the encyclopedia, the reaction result and the artifact
                 description open: the English Wikipedia's article under the
                 English name; in Russian the Russian Wikipedia's under the
                 Russian name that the hand-written string table
                 localization/RU/interface.xml (elements) or artifacts.csv
                 (artifacts) gives, else the English article

Pictures are tiles in the group colour with the initial of the name in DejaVu
Sans; cells are 48 px where the folder's pixel scale is 1 and 96 px where it is
2. Letters are drawn with python3-pil (apt-get install python3-pil) and the
DejaVu fonts (fonts-dejavu-core); the PNG files are written here with zlib.
"""

import argparse
import csv
import os
import re
import struct
import sys
import zlib
from xml.sax.saxutils import escape, quoteattr, unescape

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT_DEFAULT = os.path.join(HERE, "content")
# The folder the tables are read from (--content).
CONTENT = CONTENT_DEFAULT
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Resolution folder -> pixel scale of its pictures.
RESOLUTIONS = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}
CELL = 48  # design size of one picture
# Design height of the border style pictures where it differs from CELL. The
# phone's element panes step their cells by the tallest border picture and
# each name hangs under its picture, so the phone's borders are taller than
# the picture by a caption's room: a name is not covered by the next cell.
BORDER_HEIGHT = {"640x1136": 64}
SHEET_COLUMNS = 10
# Packages of the mini-games: no story, so no teasers and no end.
MINI_GAME_TYPES = ("zuzaverur", "zarovuda")


# The columns each table must have (others are ignored).
COLUMNS = {
    "packages.csv": ("name", "game_type", "next", "unlocked", "reset", "inherit_progress", "start",
                     "final_element", "layout", "save", "en", "de", "need_artifacts"),
    "groups.csv": ("name", "colour", "en", "de"),
    "elements.csv": ("name", "group", "packages", "flags", "en", "de"),
    "artifacts.csv": ("id", "elements", "sort_index", "colour", "en_name", "ru_name", "en_desc", "ru_desc",
                      "en_enigma", "ru_enigma"),
}
# The key of a record's row number in its file (the header is row 1).
ROW = "_row"


def fail(message):
    """Refuses the tables: one line, exit status 2."""
    sys.stderr.write("make_game_content: " + message + "\n")
    sys.exit(2)


def fail_at(name, row, column, message):
    fail("%s: row %d, column %s: %s" % (os.path.join(CONTENT, name), row, column, message))


def read_table(name):
    """The header and the (row number, cells) of every non-empty row."""
    path = os.path.join(CONTENT, name)
    try:
        with open(path, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
    except (OSError, UnicodeDecodeError, csv.Error) as error:
        fail("%s: cannot be read: %s" % (path, error))
    if not rows:
        fail("%s: row 1: no header" % path)
    header = rows[0]
    for column in COLUMNS.get(name, ()):
        if column not in header:
            fail_at(name, 1, column, "the header lacks this column")
    body = [(number, row) for number, row in enumerate(rows[1:], start=2) if row]
    return header, body


def read_records(name):
    header, body = read_table(name)
    records = []
    for number, row in body:
        if len(row) < len(header):
            row = row + [""] * (len(header) - len(row))
        record = dict(zip(header, row))
        record[ROW] = number
        records.append(record)
    return records


# ---------------------------------------------------------------- the model

class Content:
    def __init__(self):
        self.packages = read_records("packages.csv")
        self.groups = read_records("groups.csv")
        self.elements = read_records("elements.csv")
        _, reaction_rows = read_table("reactions.csv")
        for number, row in reaction_rows:
            if len(row) < 4:
                fail_at("reactions.csv", number, str(len(row) + 1), "a reaction needs a package, two sources "
                        "and a result")
        self.reactions = [(row[0], (row[1], row[2]), row[3:]) for _, row in reaction_rows]

        self.package_names = [p["name"] for p in self.packages]
        self.main_chain = [p["name"] for p in self.packages if p["game_type"] == "main"]
        self.group_colour = {g["name"]: g["colour"] for g in self.groups}
        self.check_tables()

    def check_tables(self):
        seen = set()
        for e in self.elements:
            if e["name"] in seen:
                fail("element %r listed twice" % e["name"])
            seen.add(e["name"])
            if e["group"] not in self.group_colour:
                fail("element %r names unknown group %r" % (e["name"], e["group"]))
            for package in e["packages"].split():
                if package not in self.package_names:
                    fail("element %r names unknown package %r" % (e["name"], package))
        for package, _, _ in self.reactions:
            if package not in self.package_names:
                fail("reaction of unknown package %r" % package)
        for p in self.packages:
            for entry in p["start"].split():
                if entry.partition(":")[0] not in seen:
                    fail_at("packages.csv", p[ROW], "start", "unknown element %r" % entry.partition(":")[0])
            for final in filter(None, p["final_element"].split(",")):
                if final not in seen:
                    fail_at("packages.csv", p[ROW], "final_element", "unknown element %r" % final)

    def packages_covered(self, package):
        """The packages whose entries belong to `package`: a main package takes
        those of every main package before it."""
        if package in self.main_chain:
            return self.main_chain[: self.main_chain.index(package) + 1]
        # The falling-element mini-game plays the whole main chain and its own extras.
        if any(p["name"] == package and p["game_type"] == "zuzaverur" for p in self.packages):
            return self.main_chain + [package]
        # The direct-match mini-game plays what the falling-element one plays, and its own extras.
        if any(p["name"] == package and p["game_type"] == "zarovuda" for p in self.packages):
            return self.main_chain + ["zuzaverur", package]
        return [package]

    def package_elements(self, package):
        covered = set(self.packages_covered(package))
        return [e for e in self.elements if covered & set(e["packages"].split())]

    def package_reactions(self, package):
        covered = set(self.packages_covered(package))
        reactions = [r for r in self.reactions if r[0] in covered]
        names = {e["name"] for e in self.package_elements(package)}
        pairs = set()
        for _, sources, results in reactions:
            key = tuple(sorted(sources))
            if key in pairs:
                fail("%s: two reactions of %s" % (package, " + ".join(key)))
            pairs.add(key)
            for name in list(sources) + list(results):
                if name not in names:
                    fail("%s: reaction names %r, which is no element of the package" % (package, name))
        return reactions


# ---------------------------------------------------------------- data files

def xml_file(lines):
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + "\n".join(lines) + "\n"


def write(path, data):
    """Writes the whole file through a temporary beside it (a link in its place
    is replaced, not written through)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    temporary = path + ".tmp"
    with open(temporary, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, path)


def game_file(content):
    lines = ["<Game>"]
    for p in content.packages:
        attributes = [("name", p["name"]), ("file", p["name"] + "/episode.xml")]
        if p["next"]:
            attributes.append(("next", p["next"]))
        if p["unlocked"] == "1":
            attributes.append(("unlocked", "1"))
        if p["reset"]:
            attributes.append(("reset", p["reset"]))
        if p["inherit_progress"]:
            attributes.append(("inherit_progress", p["inherit_progress"]))
        if p["game_type"] == "main":
            attributes.append(("main", "1"))
        if p["need_artifacts"].split():
            attributes.append(("canopened", "0"))
        lines.append("\t<Package %s/>" % " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attributes))
    lines.append("</Game>")
    return xml_file(lines)


def teaser_path(package, which):
    """The layout file of a package's teaser, which "game_layout" hands to the "Teaser" screen."""
    return "teasers/%s_%s.xml" % (package, which)


# Aspect folder -> (design width, design height) of the teaser layouts.
TEASER_ASPECTS = {"1024x768": (1024, 768), "320x568": (320, 568)}


# The teaser whose "continue" also marks the introduction seen: from then on
# the main menu's "Play" opens the play menu.
INTRO_TEASER = ("main_game_1", "intro")


def teaser_layout(content, p, width, height, which=""):
    """A skippable cut-scene of three stages: the package title over a hovering
    row of its elements, one of them dropping while others fly across, then
    its final (or first) element; the last stage leads on by itself. Every tap
    (the "continue" button shows where) moves on a stage. It is intermediate:
    back from the game it leads to never plays it again."""
    key = "EPISODE_NAME_" + p["name"].upper()
    names = [e["name"] for e in content.package_elements(p["name"])]
    row = names[:3]
    # The end shows the (first) element the end condition asks for.
    shown = p["final_element"].split(",")[0] if which == "end" else (names[0] if names else "")
    cell = 100 if width > 500 else 60
    commands = ""
    if (p["name"], which) == INTRO_TEASER:
        commands += '\t\t<Action name="command" cmd="intro_showed"/>\n'
    commands += '\t\t<Action name="command" cmd="game_layout"/>\n'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Layout name="Teaser" stage_time="2.5" skip="1" intermediate="1">\n'
            '\t<BkgImage name="background" image="/menus/bkg_credits.png" z="0"/>\n'
            '\t<FloatingElements name="row" x="0" y="%d" width="%d" height="%d" elements=%s visible="0"/>\n'
            '\t<FlyingElements name="flight" x="0" y="0" width="%d" height="%d" elements=%s time="4" visible="0"/>\n'
            '\t<ElementImage name="final" element=%s x="%d" y="%d" visible="0"/>\n'
            '\t<TeaserTextAlpha name="teaser_text" x="0" y="%d" width="%d" height="48" font="big" align="C" '
            'color="FFF4E6B0" duration="0.6" text=%s/>\n'
            '\t<Button name="continue" image="/menus/button_menu.png" x="%d" y="%d" width="256" height="56">\n'
            '\t\t<Text name="continue_text" width="256" height="56" font="big" align="C" color="FF302010" '
            'text="CONTINUE_TITLE"/>\n'
            '\t</Button>\n'
            '\t<BlinkFullScreen name="blink" time="0.4"/>\n'
            '\t<Stage text=%s>\n'
            '\t\t<Action name="show" item="row"/>\n'
            '\t</Stage>\n'
            '\t<Stage text=%s>\n'
            '\t\t<Action name="custom" item="row" cmd="drop"/>\n'
            '\t\t<Action name="show" item="flight"/>\n'
            '\t</Stage>\n'
            '\t<Stage text=%s time="1.5">\n'
            '\t\t<Action name="hide" item="row"/>\n'
            '\t\t<Action name="show" item="final"/>\n'
            '%s'
            '\t</Stage>\n'
            '</Layout>\n' % (height // 2 - cell // 2, width, height // 2, quoteattr(",".join(row)),
                              width, height, quoteattr(",".join(names[:2])),
                              quoteattr(shown), (width - cell) // 2, height // 2 - cell // 2,
                              height // 5, width, quoteattr(key),
                              (width - 256) // 2, height * 2 // 3,
                              quoteattr(key), quoteattr(row[-1] if row else key), quoteattr(shown or key),
                              commands))


def write_teasers(content, bundle):
    for folder, (width, height) in TEASER_ASPECTS.items():
        for p in content.packages:
            if p["game_type"] in MINI_GAME_TYPES:
                continue
            for which in ("intro", "end"):
                write(os.path.join(bundle, "aspect", folder, teaser_path(p["name"], which)),
                      teaser_layout(content, p, width, height, which).encode("utf-8"))


def script(content, p):
    """The "Actions" section: a teaser at the start and the end condition."""
    name = p["name"]
    # A mini-game package has no story: no teasers, no end.
    if p["game_type"] in MINI_GAME_TYPES:
        return []
    # A puzzle is won by making its target (the game's own rule), not by the script.
    if p["game_type"] == "puzzle":
        return [
            "\t<Actions>",
            '\t\t<Condition class="initial" id="intro" cmd="show_teaser" param=%s/>'
            % quoteattr(teaser_path(name, "intro")),
            "\t</Actions>",
        ]
    actions = [("complete", "")]
    if p["next"]:
        actions.append(("unlock", p["next"]))
    if name == content.main_chain[0]:
        actions += [("unlock", q["name"]) for q in content.packages if q["game_type"] == "quest"]
    if p["next"]:
        actions.append(("inherit_progress", "%s,%s" % (name, p["next"])))
    actions.append(("show_teaser", teaser_path(name, "end")))
    actions.append(("next_episode", p["next"]) if p["next"] else ("finish", ""))
    lines = [
        "\t<Actions>",
        '\t\t<Condition class="initial" id="intro" cmd="show_teaser" param=%s/>' % quoteattr(teaser_path(name, "intro")),
        '\t\t<Condition class="check_elements" id="check_finish" elements=%s>' % quoteattr(p["final_element"]),
    ]
    for word, param in actions:
        lines.append("\t\t\t<Action cmd=%s%s/>" % (quoteattr(word), " param=%s" % quoteattr(param) if param else ""))
    lines.append("\t\t</Condition>")
    lines += promotions(name)
    if name == content.main_chain[0]:
        lines += tutorial_steps()
    lines.append("\t</Actions>")
    return lines


# The first episode's tutorial steps; their ids sort after "intro", so the
# teaser comes first.
TUTORIAL_STEPS = [
    ("tut_1_lava", "tutorial_create_lava"),
    ("tut_2_search", "tutorial_show_search"),
    ("tut_3_hint_dialog", "tutorial_hint_dialog"),
    ("tut_4_hint", "tutorial_show_hint"),
]


def tutorial_steps():
    return ['\t\t<Condition class=%s id=%s/>' % (quoteattr(cls), quoteattr(ident)) for ident, cls in TUTORIAL_STEPS]


# The locked packages a package advertises, each once a discovery a bit into
# the game is made: package -> [(element, advertised package)]. The
# advertisement box ("message_box/message_box_quests_advert.xml") comes up only
# while the advertised package is locked and sold for mana in the edition,
# once per play session.
PROMOTIONS = {
    "main_game_1": [("Stone", "quest_1")],
}


def promotions(name):
    return ['\t\t<Condition class="check_elements" id=%s elements=%s cmd="promo_dialog" param=%s/>'
            % (quoteattr("promo_" + package), quoteattr(element), quoteattr(package))
            for element, package in PROMOTIONS.get(name, [])]


# Packages sold for mana while locked: their episode parameter "unlock_params"
# (the texts are in tools/make_shop.py).
UNLOCK_PARAMS = {
    "quest_1": '{"game":"quest_1","sellMode":["free","f2p"],"unlockMsg":"QUEST_1_UNLOCK_MSG",'
               '"promoMsg":"QUEST_1_PROMO_MSG","buyMsg":"QUEST_1_BUY_MSG","bankMsg":"QUEST_1_BANK_MSG"}',
}


# The reactions the puzzles' dead-end search may use ("filtered.csv" beside
# the episode), and how many reactions each needs from its start.
PUZZLE_SEARCH = {
    "puzzle_1": ([("Earth", "Fire", "Lava"), ("Air", "Lava", "Stone"), ("Fire", "Water", "Steam")], 2),
}
# The colour of a puzzle's win icon (RGB), which tests look for.
PUZZLE_WIN_ICON_COLOUR = (230, 120, 40)


def puzzle_win_icon(p):
    return "/puzzles/%s_win.png" % p["name"]


def puzzle_parameters(p):
    name = p["name"]
    return [
        ("targetElement", p["final_element"]),
        ("filteredReactions", "filtered.csv"),
        ("minimumReactions", str(PUZZLE_SEARCH[name][1])),
        ("winMsg", name.upper() + "_WIN_MSG"),
        ("winIcon", puzzle_win_icon(p)),
    ]


def filtered_csv(p):
    return "".join(",".join(csv_cell(cell) for cell in row) + "\n" for row in PUZZLE_SEARCH[p["name"]][0]).encode("utf-8")


def win_icon_picture(size):
    """A filled disc of the win colour on transparency."""
    r = size / 2.0
    data = bytearray()
    for y in range(size):
        for x in range(size):
            inside = (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r
            data += bytes(PUZZLE_WIN_ICON_COLOUR + (255,)) if inside else bytes(4)
    return png(size, size, bytes(data))


# The puzzles' texts: key, English, Russian.
PUZZLE_TEXTS = [
    ("PUZZLE_1_WIN_MSG", "You made the Stone!", "Камень готов!"),
    ("PUZ_NO_FREE_SLOT_MSG", "No free place: a group holds at most 10 elements.",
     "Нет места: в группе не больше 10 элементов."),
    ("PUZ_NO_ENOUGH_ELE_MSG", "Not enough elements for this reaction.", "Не хватает элементов для этой реакции."),
    ("PUZ_NOTING_UNDO", "There is nothing to undo.", "Нечего отменять."),
    ("UNDO_TITLE", "Undo", "Отмена"),
    ("PUZ_UNDO_BUY_MSG", "Buy %d undos?", "Купить отмены: %d?"),
    ("PUZ_UNDO_NO_MANA_MSG", "Not enough mana for more undos. Open the bank?",
     "Не хватает маны на отмены. Открыть банк?"),
    # The event progress screens.
    ("EVENT_CROSSES_TITLE", "Crosses", "Крестики"),
    ("EVENT_GAUGE_TITLE", "Gauge", "Шкала"),
    ("EVENT_OBJECTIVES", "Find the elements of this package.", "Найдите элементы этого эпизода."),
    ("EVENT_COMPLETE", "Package complete!", "Эпизод пройден!"),
    ("EVENT_SANTA_TITLE", "Santa's Presents", "Подарки Санты"),
    ("EVENT_SANTA_ZOMBIE", "Zombie", "Зомби"),
    ("EVENT_SANTA_DRAGON", "Dragon", "Дракон"),
    ("EVENT_SANTA_DRAKULA", "Dracula", "Дракула"),
    ("EVENT_SANTA_CTHULHU", "Cthulhu", "Ктулху"),
    ("EVENT_SANTA_EMPEROR", "Emperor", "Император"),
    ("EVENT_SANTA_ROBOT", "Robot", "Робот"),
    ("EVENT_SANTA_GULVASTER", "Gulvaster", "Гульвастер"),
    ("EVENT_SANTA_OMBRECAL", "Ombrecal", "Омбрекал"),
    ("EVENT_SANTA_PRAVINET", "Pravinet", "Правинет"),
    ("EVENT_SANTA_HERO", "Hero", "Герой"),
    ("EVENT_QAD_TITLE", "Angels and Demons", "Ангелы и демоны"),
    ("EVENT_QAD_ANGELS", "Angels", "Ангелы"),
    ("EVENT_QAD_DEMONS", "Demons", "Демоны"),
    ("EVENT_SURVIVOR_TITLE", "Survivor", "Выживший"),
    ("EVENT_SURVIVOR_SUCCESS", "Rescued at last!", "Спасение!"),
    ("EVENT_SURVIVOR_KILLED", "Killed on the way.", "Погиб в пути."),
    ("EVENT_SURVIVOR_TORTURE", "Taken and tortured.", "Пойман и замучен."),
    ("EVENT_20TH_TITLE", "The 20th Century", "Двадцатый век"),
] + [("EVENT_20TH_%dS" % year, "%ds" % year, "%d-е" % year) for year in range(1900, 2000, 10)] + [
    # The event packages' names.
    ("EPISODE_NAME_EVENT_SANTA", "Santa's Presents", "Подарки Санты"),
    ("EPISODE_NAME_EVENT_QAD", "Angels and Demons", "Ангелы и демоны"),
    ("EPISODE_NAME_EVENT_SURVIVOR", "Survivor", "Выживший"),
    ("EPISODE_NAME_EVENT_20TH", "The 20th Century", "Двадцатый век"),
]


def puzzle_texts(language):
    ru = language == "RU"
    lines = ["<Localization>"]
    for key, en, ru_text in PUZZLE_TEXTS:
        lines.append('\t<String name="%s">%s</String>' % (key, escape(ru_text if ru else en)))
    lines.append("</Localization>")
    return xml_file(lines)


def write_puzzles(content, bundle):
    for p in content.packages:
        if p["game_type"] != "puzzle":
            continue
        folder = os.path.join(bundle, "data", p["name"])
        write(os.path.join(folder, "filtered.csv"), filtered_csv(p))
        for resolution, scale in (("1024x768", 1), ("2048x1536", 2), ("640x1136", 2)):
            write(os.path.join(bundle, "resolution", resolution) + puzzle_win_icon(p), win_icon_picture(64 * scale))
    for language in ("EN", "RU"):
        write(os.path.join(bundle, "localization", language, "puzzles.xml"), puzzle_texts(language))


def episode_file(content, p):
    name = p["name"]
    csv_reactions = p["game_type"] == "quest"
    lines = ["<Episode version=\"1\">"]
    if p["layout"]:
        lines.append("\t<Layout>%s</Layout>" % escape(p["layout"]))
    lines.append("\t<GameType>%s</GameType>" % escape(p["game_type"]))
    lines.append("\t<Elements>elements.xml</Elements>")
    if csv_reactions:
        lines.append('\t<Reactions type="csv">reactions.csv</Reactions>')
    else:
        lines.append("\t<Reactions>reactions.xml</Reactions>")
    lines.append("\t<Save>%s</Save>" % escape(p["save"]))
    lines.append("\t<Start>")
    for entry in p["start"].split():
        element, _, count = entry.partition(":")
        count_attribute = ' count="%s"' % count if count else ""
        lines.append("\t\t<Element%s>%s</Element>" % (count_attribute, escape(element)))
    lines.append("\t</Start>")
    if p["need_artifacts"].split():
        lines.append("\t<NeedArtifacts>")
        for artifact in p["need_artifacts"].split():
            lines.append("\t\t<Artifact>%s</Artifact>" % escape(artifact))
        lines.append("\t</NeedArtifacts>")
    lines += script(content, p)

    properties = [("gameName", "EPISODE_NAME_" + name.upper())]
    if p["game_type"] in ("main", "quest"):
        properties.append(("openGraphId", name))
    if p["unlocked"] != "1":
        properties.append(("unlockNotificationMsg", "UNLOCK_NOTIFICATION_EPISODE"))
        properties.append(("unlockNotificationIcon", "/notifications/unlock_episode.png"))
    if name in UNLOCK_PARAMS:
        properties.append(("unlock_params", UNLOCK_PARAMS[name]))
    if p["game_type"] == "puzzle":
        lines.append("\t<Parameters>")
        for key, value in puzzle_parameters(p):
            lines.append("\t\t<Param name=%s>%s</Param>" % (quoteattr(key), escape(value)))
        lines.append("\t</Parameters>")
    lines.append("\t<Properties>")
    for key, value in properties:
        lines.append("\t\t<Property key=%s>%s</Property>" % (quoteattr(key), escape(value)))
    lines.append("\t</Properties>")
    lines.append("</Episode>")
    return xml_file(lines)


def elements_file(content, package):
    lines = ["<Elements>"]
    for e in content.package_elements(package):
        attributes = [("group", e["group"])]
        flags = e["flags"].split()
        for flag in ("adult", "quest", "remember"):
            if flag in flags:
                attributes.append((flag, "true"))
        lines.append("\t<Element %s>%s</Element>" % (" ".join("%s=%s" % (k, quoteattr(v)) for k, v in attributes),
                                                    escape(e["name"])))
    lines.append("</Elements>")
    return xml_file(lines)


def reactions_xml(reactions):
    lines = ["<Reactions>"]
    for _, sources, results in reactions:
        attributes = [("e%d" % i, s) for i, s in enumerate(sources)] + [("r%d" % i, r) for i, r in enumerate(results)]
        lines.append("\t<Reaction %s/>" % " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attributes))
    lines.append("</Reactions>")
    return xml_file(lines)


def csv_cell(text):
    return '"%s"' % text.replace('"', '""') if any(c in text for c in ',"\n') else text


def reactions_csv(reactions):
    return "".join(",".join(csv_cell(c) for c in list(sources) + list(results)) + "\n"
                   for _, sources, results in reactions)


# ---------------------------------------------------------------- pictures

def png(width, height, rgba):
    """An 8-bit RGBA PNG; each row takes the filter (None, Sub or Up) that
    leaves the smallest sum of bytes."""
    stride = width * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 0xFF for i in range(stride))
        up = bytes((row[i] - previous[i]) & 0xFF for i in range(stride))
        candidates = [(0, bytes(row)), (1, sub), (2, up)]
        kind, data = min(candidates, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        raw.append(kind)
        raw += data
        previous = row

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def rounded_mask(size, inset, radius):
    """Coverage (0-255) of a rounded square inset into a size x size cell, from
    4 x 4 samples per pixel."""
    mask = bytearray(size * size)
    lo, hi = inset, size - inset
    for y in range(size):
        for x in range(size):
            covered = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if not (lo <= px <= hi and lo <= py <= hi):
                        continue
                    cx = min(max(px, lo + radius), hi - radius)
                    cy = min(max(py, lo + radius), hi - radius)
                    if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                        covered += 1
            mask[y * size + x] = covered * 255 // 16
    return mask


class TilePainter:
    def __init__(self, size):
        try:
            from PIL import Image, ImageDraw, ImageFont
        except ImportError:
            fail("python3-pil is needed for the letters: apt-get install python3-pil")
        if not os.path.exists(FONT):
            fail("DejaVu Sans is needed for the letters: apt-get install fonts-dejavu-core")
        self.Image, self.ImageDraw = Image, ImageDraw
        self.font = ImageFont.truetype(FONT, size * 3 // 5)
        self.size = size
        border = max(1, size // 24)
        self.outer = rounded_mask(size, size / 16, size / 6)
        self.inner = rounded_mask(size, size / 16 + border, size / 6 - border)

    def letter_mask(self, letter):
        image = self.Image.new("L", (self.size, self.size), 0)
        draw = self.ImageDraw.Draw(image)
        left, top, right, bottom = draw.textbbox((0, 0), letter, font=self.font)
        x = (self.size - (right - left)) / 2 - left
        y = (self.size - (bottom - top)) / 2 - top
        draw.text((round(x), round(y)), letter, fill=255, font=self.font)
        return image.tobytes()

    def tile(self, colour, letter):
        """RGBA bytes of one cell: the colour with a darker rim and a white letter."""
        a, r, g, b = (int(colour[i:i + 2], 16) for i in range(0, 8, 2))
        rim = (r * 7 // 10, g * 7 // 10, b * 7 // 10)
        glyph = self.letter_mask(letter)
        out = bytearray(self.size * self.size * 4)
        for i in range(self.size * self.size):
            outer, inner, ink = self.outer[i], self.inner[i], glyph[i]
            if outer == 0:
                continue
            base = [(rim[k] * (255 - inner) + (r, g, b)[k] * inner) // 255 for k in range(3)]
            out[i * 4:i * 4 + 3] = bytes((base[k] * (255 - ink) + 255 * ink) // 255 for k in range(3))
            out[i * 4 + 3] = outer * a // 255
        return out


def sheet(painter, tiles):
    """Lays tiles (colour, letter) out row by row; returns (width, height, rgba)."""
    size = painter.size
    columns = min(SHEET_COLUMNS, len(tiles))
    rows = (len(tiles) + columns - 1) // columns
    width, height = columns * size, rows * size
    pixels = bytearray(width * height * 4)
    for index, (colour, letter) in enumerate(tiles):
        cell = painter.tile(colour, letter)
        x0, y0 = (index % columns) * size, (index // columns) * size
        for y in range(size):
            start = ((y0 + y) * width + x0) * 4
            pixels[start:start + size * 4] = cell[y * size * 4:(y + 1) * size * 4]
    return width, height, pixels


def figure_lines(size, sheets):
    """The "Background" section: each sheet's layers (name, colour, addition)
    laid out row by row from its top left cell."""
    lines = ["<Background>", '\t<Size width="%d" height="%d"/>' % (size, size)]
    for sheet_path, layers in sheets:
        for index, (name, colour, addition) in enumerate(layers):
            extra = " bgcolor=%s" % quoteattr(colour) if colour else ""
            extra += " addition=%s" % quoteattr(addition) if addition else ""
            lines.append("\t<Layer name=%s x=\"%d\" y=\"%d\" path=%s%s/>" % (
                quoteattr(name), index % SHEET_COLUMNS, index // SHEET_COLUMNS, quoteattr(sheet_path), extra))
    lines.append("</Background>")
    return lines


def initial(name):
    return name[:1].upper()


def halves(items):
    middle = (len(items) + 1) // 2
    return items[:middle], items[middle:]


# The element with a second picture drawn over it.
ADDITION_ELEMENT = "Life"
ADDITION_FILE = "addition_life.png"

# Border styles: Layout tag, picture (below "elements/"), caption colour (light:
# the screens are dark), and
# how the picture looks: (kind, colour AARRGGBB). The pictures of the built-in
# table are all among them.
STYLES = [
    ("Solid", "border_solid.png", "FFF0F0F0", ("frame", "FF404040")),
    ("Dublicate", "border_gray.png", "FFB0B0B0", ("frame", "FF9E9E9E")),
    ("Substrate", "substrate.png", "FFF0F0F0", ("fill", "40FFFFFF")),
    ("NoPair", "border_dotted.png", "FF64B5F6", ("dots", "FF1565C0")),
    ("Final", "border_gray.png", "FFB0B0B0", ("frame", "FF9E9E9E")),
    ("Ghost", "border_orange.png", "FFFFB74D", ("frame", "FFFB8C00")),
    ("Shadow", "border_shadow.png", None, ("shadow", "60000000")),
    ("SelectBorder", "border_select.png", None, ("thick", "FFFFD600")),
    ("Transparency", "border_transparent.png", None, ("none", "00000000")),
    # Drawn over every framed element: a faint shine along the frame's top,
    # nothing that reads as a mark (a dot there looked like "new").
    ("Overflow", "border_overflow.png", None, ("shine", "30FFFFFF")),
]
STYLE_LAYOUT_COLOUR = "FFF0F0F0"


def style_picture(size, height, kind, colour):
    """RGBA bytes of a size x height border style picture."""
    from PIL import Image, ImageDraw
    a, r, g, b = (int(colour[i:i + 2], 16) for i in range(0, 8, 2))
    ink = (r, g, b, a)
    image = Image.new("RGBA", (size, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    edge = max(1, size // 24)
    box = (edge, edge, size - 1 - edge, height - 1 - edge)
    if kind == "frame":
        draw.rounded_rectangle(box, radius=size // 6, outline=ink, width=edge * 2)
    elif kind == "thick":
        draw.rounded_rectangle(box, radius=size // 6, outline=ink, width=edge * 4)
        if height > size:
            # A taller picture holds the name in its lower part (the phone's
            # tiles), and the frame is drawn over the name: it rims the
            # picture's upper part and leaves the band the name's lines take,
            # up to three of them, clear across the whole width.
            draw.rectangle((0, size * 3 // 4, size - 1, height - 1), fill=(0, 0, 0, 0))
    elif kind == "fill":
        draw.rounded_rectangle(box, radius=size // 6, fill=ink)
    elif kind == "shadow":
        draw.rounded_rectangle((edge * 3, edge * 3, size - 1, height - 1), radius=size // 6, fill=ink)
    elif kind == "dots":
        step = max(4, size // 8)
        for t in range(edge, size - edge, step):
            for x, y in ((t, edge), (t, height - 1 - edge)):
                draw.ellipse((x - edge, y - edge, x + edge, y + edge), fill=ink)
        for t in range(edge, height - edge, step):
            for x, y in ((edge, t), (size - 1 - edge, t)):
                draw.ellipse((x - edge, y - edge, x + edge, y + edge), fill=ink)
    elif kind == "shine":
        inset = edge * 3
        draw.rounded_rectangle((inset, inset, size - 1 - inset, inset + height // 5), radius=size // 10, fill=ink)
    return image.tobytes()


def addition_picture(size):
    """A small white star-like dot for the element's second picture."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((size // 8, size // 8, size - 1 - size // 8, size - 1 - size // 8), fill=(255, 255, 255, 230),
                 outline=(255, 200, 0, 255), width=max(1, size // 12))
    return image.tobytes()


def layout_lines():
    lines = ["<Layout color=%s>" % quoteattr(STYLE_LAYOUT_COLOUR)]
    for tag, picture, colour, _ in STYLES:
        extra = " color=%s" % quoteattr(colour) if colour else ""
        lines.append("\t<%s image=%s%s/>" % (tag, quoteattr("elements/" + picture), extra))
    lines.append("</Layout>")
    return lines


def sketch_picture(size, colour):
    """The sketch of a group on its element page: a pale wash of the group
    colour inside a thin ring of it."""
    r, g, b = int(colour[2:4], 16), int(colour[4:6], 16), int(colour[6:8], 16)
    centre = (size - 1) / 2.0
    data = bytearray()
    for y in range(size):
        for x in range(size):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / (size / 2.0)
            if d > 1.0:
                data += bytes((0, 0, 0, 0))
            elif d > 0.92:
                data += bytes((r, g, b, 220))
            else:
                data += bytes((r, g, b, 60))
    return bytes(data)


def write_pictures(content, bundle):
    """Element pictures on two atlases with one second picture, the border
    styles of the "Layout" section (and of the built-in table), and group icons
    on two sheets, at the pixel size of every resolution folder."""
    elements = content.elements
    groups = content.groups
    element_halves = halves(elements)
    group_halves = halves(groups)
    element_sheets = ["elements_sheet.png", "elements_sheet_b.png"]
    group_sheets = ["groups_sheet.png", "groups_sheet_b.png"]
    painted = {}
    for folder, scale in sorted(RESOLUTIONS.items()):
        size = CELL * scale
        height = BORDER_HEIGHT.get(folder, CELL) * scale
        if (size, height) not in painted:
            painter = TilePainter(size)
            painted[size, height] = {
                "elements": [sheet(painter, [(content.group_colour[e["group"]], initial(e["name"])) for e in half])
                             for half in element_halves],
                "groups": [sheet(painter, [(g["colour"], initial(g["name"])) for g in half]) for half in group_halves],
                "styles": {picture: png(size, height, style_picture(size, height, *look))
                           for _, picture, _, look in STYLES},
                "addition": png(size // 2, size // 2, addition_picture(size // 2)),
            }
        pictures = painted[size, height]
        root = os.path.join(bundle, "resolution", folder)
        element_layers = [[(e["name"], None, ADDITION_FILE if e["name"] == ADDITION_ELEMENT else None) for e in half]
                          for half in element_halves]
        write(os.path.join(root, "elements", "elements.xml"),
              xml_file(figure_lines(size, zip(element_sheets, element_layers)) + layout_lines()))
        for name, picture in zip(element_sheets, pictures["elements"]):
            write(os.path.join(root, "elements", name), png(*picture))
        write(os.path.join(root, "elements", ADDITION_FILE), pictures["addition"])
        for picture, data in sorted(pictures["styles"].items()):
            write(os.path.join(root, "elements", picture), data)
        group_layers = [[(g["name"], g["colour"], None) for g in half] for half in group_halves]
        write(os.path.join(root, "groups", "groups.xml"), xml_file(figure_lines(size, zip(group_sheets, group_layers))))
        for name, picture in zip(group_sheets, pictures["groups"]):
            write(os.path.join(root, "groups", name), png(*picture))
        for g in groups:
            write(os.path.join(root, "groups", "sketch", g["name"] + ".png"),
                  png(2 * size, 2 * size, sketch_picture(2 * size, g["colour"])))


# ---------------------------------------------------------------- artifacts
# "data/artifacts.xml" from content/artifacts.csv (id, elements separated by
# commas, sort index, colour, English and Russian name, description and
# riddle); each artifact but the promotion slot has a closed and an opened
# picture under "artifacts/" in every resolution folder; the log
# notification's icon "artifacts_menu/lock_notif.png"; the artifacts' texts
# and the artifact messages in "localization/EN|RU/artifacts.xml".

ART_PICTURE = 96  # design size of an artifact picture
ART_NOTIF_ICON = 48
ART_SHARE_PIC = "https://zemble.example/share/%s/artifacts/{id}.png"
ART_SHARE_LINK = "https://zemble.example/artifacts/{id}"
ART_MESSAGES = [
    ("ARTIFACT_NOTIF_MSG", "A new artifact can be assembled!", "Можно собрать новый артефакт!"),
    ("ART_IS_LOCKED_MSG", "This artifact is still locked: discover all of its elements first.",
     "Этот артефакт ещё закрыт: сначала откройте все его элементы."),
    ("ART_MSG_NO_MANA", "Not enough mana. Go to the bank?", "Не хватает маны. Перейти в банк?"),
    ("ART_BUY_ATTEMPTS_MSG", "Buy 100 more attempts?", "Купить ещё 100 попыток?"),
    ("ART_SHARE_DESC", "I have assembled the artifact %s!", "Я собрал артефакт %s!"),
    ("ARTIFACT_SCREEN_TITLE", "Assemble the artifact", "Соберите артефакт"),
    ("ARTIFACT_DESC_TITLE", "Artifact", "Артефакт"),
    ("ART_COMPLETE_MSG", "You have assembled %s!", "Вы собрали артефакт «%s»!"),
    ("ART_HINT_BUY", "Buy %d hints?", "Купить подсказки (%d)?"),
    ("ART_HINT_NO_MANA", "Not enough mana for hints. Go to the bank?", "Не хватает маны на подсказки. Перейти в банк?"),
    ("ART_HINT_DESC_HA_FIFTY_FIFTY", "Removes half of the other elements from the list",
     "Убирает из списка половину лишних элементов"),
    ("ART_HINT_DESC_HA_SHOW_GROUP", "Shows the group of every element", "Показывает группу каждого элемента"),
    ("ART_HINT_DESC_HA_SHOW_ELE", "Puts one right element into a slot", "Ставит в ячейку один верный элемент"),
    ("ART_SUBMIT", "Assemble", "Собрать"),
    ("ART_BUY_ATTEMPTS", "More attempts", "Ещё попытки"),
    ("ART_RESET", "Clear", "Очистить"),
    ("ART_HINTS", "Hints", "Подсказки"),
    ("ART_ATTEMPTS", "Attempts:", "Попытки:"),
    ("ART_ATTEMPTS_TIMER", "New attempts in", "Новые попытки через"),
    ("ART_MANA", "Mana", "Мана"),
    ("ART_SHARE", "Share", "Поделиться"),
    ("ART_SHARE_QUESTION", "Share this artifact?", "Поделиться этим артефактом?"),
    ("ART_WIKI", "Encyclopedia", "Энциклопедия"),
    ("ART_SKIP_PAID", "without the artifacts", "без артефактов"),
]


def art_key(artifact, what):
    return "%s_%s" % (artifact["id"].upper(), what)


def read_artifacts(content):
    """The artifacts' table; every element must be one of the elements' table
    and every artifact a package needs one of this table."""
    artifacts = read_records("artifacts.csv")
    known = {e["name"] for e in content.elements}
    for a in artifacts:
        names = [n.strip() for n in a["elements"].split(",") if n.strip()]
        for name in names:
            if name not in known:
                fail_at("artifacts.csv", a[ROW], "elements", "unknown element %r" % name)
        a["names"] = names
        a["promo"] = a["id"] == "artifact_promo"
    ids = {a["id"] for a in artifacts}
    for p in content.packages:
        for artifact in p["need_artifacts"].split():
            if artifact not in ids:
                fail_at("packages.csv", p[ROW], "need_artifacts", "unknown artifact %r" % artifact)
    return artifacts


def artifacts_file(artifacts):
    lines = ["<Artifacts>"]
    for a in artifacts:
        lines.append('\t<Artifact id="%s">' % a["id"])
        lines.append("\t\t<Name>%s</Name>" % art_key(a, "NAME"))
        lines.append("\t\t<Desc>%s</Desc>" % art_key(a, "DESC"))
        if not a["promo"]:
            lines.append("\t\t<CloseImg>artifacts/%s_close.png</CloseImg>" % a["id"])
            lines.append("\t\t<OpenImg>artifacts/%s_open.png</OpenImg>" % a["id"])
            lines.append("\t\t<Enigma>%s</Enigma>" % art_key(a, "ENIGMA"))
        lines.append("\t\t<SortIndex>%s</SortIndex>" % a["sort_index"])
        if a["elements"]:
            lines.append("\t\t<Elements>%s</Elements>" % a["elements"])
        if not a["promo"]:
            lines.append("\t\t<Share>")
            for network, link in (("Facebook", ART_SHARE_LINK.format(id=a["id"])), ("Twitter", "")):
                lines.append("\t\t\t<%s>" % network)
                lines.append("\t\t\t\t<Desc>ART_SHARE_DESC</Desc>")
                lines.append("\t\t\t\t<Pic>%s</Pic>" % ART_SHARE_PIC.format(id=a["id"]))
                lines.append("\t\t\t\t<Link>%s</Link>" % link)
                lines.append("\t\t\t</%s>" % network)
            lines.append("\t\t</Share>")
        lines.append("\t</Artifact>")
    lines.append("</Artifacts>")
    return xml_file(lines)


def artifact_picture(size, colour, opened):
    """A six-sided gem: a dim outline with a dark face while closed, lit
    facets in the artifact's colour once opened."""
    a, r, g, b = (int(colour[i:i + 2], 16) for i in (0, 2, 4, 6))
    data = bytearray()
    centre = size / 2.0
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5 - centre) / centre, (y + 0.5 - centre) / centre
            edge = max(abs(u) * 0.866 + abs(v) * 0.5, abs(v))
            if edge > 0.9:
                data += bytes((0, 0, 0, 0))
            elif edge > 0.8:
                data += bytes((r, g, b, 255)) if opened else bytes((r // 2, g // 2, b // 2, 255))
            elif not opened:
                data += bytes((40, 36, 48, 255))
            else:
                light = 1.0 + 0.35 * (-u - v) / 2
                facet = 0.8 if (u > 0) != (v > 0) else 1.0
                data += bytes(min(255, int(c * light * facet)) for c in (r, g, b)) + bytes((255,))
    return png(size, size, bytes(data))


def lock_notif_picture(size):
    """A golden padlock on a dark disc."""
    data = bytearray()
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            d = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
            body = 0.3 < u < 0.7 and 0.45 < v < 0.78
            shackle = abs(((u - 0.5) ** 2 + (v - 0.45) ** 2) ** 0.5 - 0.13) < 0.04 and v < 0.47
            if body or shackle:
                data += bytes((236, 190, 60, 255))
            elif d < 0.48:
                data += bytes((50, 40, 70, 255))
            else:
                data += bytes((0, 0, 0, 0))
    return png(size, size, bytes(data))


def artifact_texts(artifacts, language):
    ru = language == "RU"
    lines = ["<Localization>"]
    for a in artifacts:
        lang = "ru" if ru else "en"
        lines.append('\t<String name="%s">%s</String>' % (art_key(a, "NAME"), a[lang + "_name"]))
        lines.append('\t<String name="%s">%s</String>' % (art_key(a, "DESC"), a[lang + "_desc"]))
        if a[lang + "_enigma"]:
            lines.append('\t<String name="%s">%s</String>' % (art_key(a, "ENIGMA"), a[lang + "_enigma"]))
    for key, en, ru_text in ART_MESSAGES:
        lines.append('\t<String name="%s">%s</String>' % (key, ru_text if ru else en))
    lines.append("</Localization>")
    return xml_file(lines)


def write_artifacts(artifacts, bundle):
    write(os.path.join(bundle, "data", "artifacts.xml"), artifacts_file(artifacts))
    for language in ("EN", "RU"):
        write(os.path.join(bundle, "localization", language, "artifacts.xml"), artifact_texts(artifacts, language))
    for folder, scale in sorted(RESOLUTIONS.items()):
        root = os.path.join(bundle, "resolution", folder)
        for a in artifacts:
            if a["promo"]:
                continue
            for opened, suffix in ((False, "close"), (True, "open")):
                write(os.path.join(root, "artifacts", "%s_%s.png" % (a["id"], suffix)),
                      artifact_picture(ART_PICTURE * scale, a["colour"], opened))
        write(os.path.join(root, "artifacts_menu", "lock_notif.png"), lock_notif_picture(ART_NOTIF_ICON * scale))


# ---------------------------------------------------------------- article links
# "localization/EN|RU/knowledge.xml": a link per element and artifact, the
# links the "wiki" buttons open.

WIKI = "https://%s.wikipedia.org/wiki/%s"


def wiki_link(language, title):
    """The Wikipedia article of the title; the string tables' soft hyphens
    ("|") are dropped and spaces become underscores, as article names have them."""
    return WIKI % (language, title.replace("|", "").strip().replace(" ", "_"))


def russian_names(bundle):
    """The names of the Russian string table; empty without one."""
    path = os.path.join(bundle, "localization", "RU", "interface.xml")
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return {}
    return {unescape(key): unescape(value)
            for key, value in re.findall(r'<String name="([^"]+)">([^<]*)</String>', text)}


def knowledge_file(content, artifacts, language, russian):
    lines = ["<Links>"]
    entries = [(e["name"], e["en"] or e["name"], russian.get(e["name"], "")) for e in content.elements]
    entries += [(a["id"], a["en_name"], a["ru_name"]) for a in artifacts if not a["promo"]]
    for key, english, local in entries:
        link = wiki_link("ru", local) if language == "RU" and local else wiki_link("en", english)
        lines.append("\t<String name=%s>%s</String>" % (quoteattr(key), escape(link)))
    lines.append("</Links>")
    return xml_file(lines)


def write_knowledge(content, artifacts, bundle):
    russian = russian_names(bundle)
    for language in ("EN", "RU"):
        write(os.path.join(bundle, "localization", language, "knowledge.xml"),
              knowledge_file(content, artifacts, language, russian))


# ---------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bundle", default=os.path.join(os.path.dirname(HERE), "bundle"),
                        help="the folder written into")
    parser.add_argument("--content", default=CONTENT_DEFAULT, help="the folder of the tables")
    args = parser.parse_args()
    global CONTENT
    CONTENT = args.content
    content = Content()
    # Every table is checked before anything is written.
    artifacts = read_artifacts(content)
    data = os.path.join(args.bundle, "data")
    write(os.path.join(data, "zemble_orin.xml"), game_file(content))
    for p in content.packages:
        folder = os.path.join(data, p["name"])
        reactions = content.package_reactions(p["name"])
        write(os.path.join(folder, "episode.xml"), episode_file(content, p))
        write(os.path.join(folder, "elements.xml"), elements_file(content, p["name"]))
        if p["game_type"] == "quest":
            write(os.path.join(folder, "reactions.csv"), reactions_csv(reactions))
        else:
            write(os.path.join(folder, "reactions.xml"), reactions_xml(reactions))
    write_teasers(content, args.bundle)
    write_pictures(content, args.bundle)
    write_artifacts(artifacts, args.bundle)
    write_puzzles(content, args.bundle)
    write_knowledge(content, artifacts, args.bundle)


if __name__ == "__main__":
    main()
