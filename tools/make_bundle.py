#!/usr/bin/env python3
"""Writes the sample bundle's shell files (bundle/) reproducibly: the bundle
settings, the configuration, the resolution folders' lists and font
configurations, the splash interface file and its pictures. The game content comes from
tools/make_game_content.py, the screens from tools/make_screens.py.

Run from anywhere: python3 tools/make_bundle.py. Uses only the standard
library; the pictures are PNGs written with zlib. Running it again gives the
same bytes.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bundle")

# The colour the launch pictures show at their corners (tests look for it).
CORNER = (38, 84, 150)


# The one picture of mana, wherever mana shows (price tags, counters, the
# goods' icons, prizes): the lightning bolt of tools/make_dialog_pictures.py.
MANA_PICTURE = "shop/lightning.png"


def good_picture(name):
    """The icon of a good: its own "shop/icon_NAME.png", the lightning for mana."""
    return MANA_PICTURE if name == "mana" else "shop/icon_%s.png" % name


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)


def localization_file(texts, language, sort=False):
    """A localisation file of `texts` (key -> (English, Russian)) in EN or RU."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Localization>"]
    for key, (en, ru) in (sorted(texts.items()) if sort else texts.items()):
        lines.append('\t<String name="%s">%s</String>' % (key, ru if language == "RU" else en))
    lines.append("</Localization>")
    return "\n".join(lines) + "\n"


def png(width, height, pixel, alpha=False):
    """An 8-bit RGB or RGBA PNG; pixel(x, y) gives the channel tuple."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, body):
        out = struct.pack(">I", len(body)) + kind + body
        return out + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def launch_picture(width, height):
    cx, cy = width / 2.0, height * 0.42
    radius = min(width, height) * 0.22
    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        if d < radius:
            t = d / radius
            return (int(250 - 60 * t), int(200 - 40 * t), int(90 + 20 * t))
        if d < radius * 1.08:
            return (245, 240, 225)
        return CORNER
    return png(width, height, pixel)


def loading_bar():
    def pixel(x, y):
        t = x / 383.0
        edge = 1.0 if 3 <= y <= 28 else 0.6
        return (int((255 - 40 * t) * edge), int((170 + 60 * t) * edge), int(40 * edge), 255)
    return png(384, 32, pixel, alpha=True)


def loading_star():
    def pixel(x, y):
        dx, dy = x - 15.5, y - 15.5
        r = math.hypot(dx, dy)
        angle = math.atan2(dy, dx)
        reach = 9.0 + 6.0 * abs(math.cos(2.5 * angle))
        if r <= reach:
            glow = max(0.0, 1.0 - r / 16.0)
            return (255, 250, int(180 + 70 * glow), 255)
        return (255, 255, 255, 0)
    return png(32, 32, pixel, alpha=True)


INFO_PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
\t<key>CFBundleShortVersionString</key>
\t<string>0.1.0</string>
\t<key>VTPlatform</key>
\t<string>UNIVERSAL</string>
\t<key>VTGameID</key>
\t<string>ZembleOrin</string>
\t<key>VTGameShortID</key>
\t<string>zo</string>
\t<key>VTGameType</key>
\t<string>free</string>
\t<key>disableWaitScreen</key>
\t<false/>
\t<key>VTGameAppID</key>
\t<string>900000001</string>
\t<key>VTFullGameAppID</key>
\t<dict>
\t\t<key>iPad</key>
\t\t<string>900000002</string>
\t\t<key>iPhone</key>
\t\t<string>900000003</string>
\t</dict>
\t<key>VTFreeGameAppID</key>
\t<string>900000001</string>
\t<key>FacebookAppID</key>
\t<string>100000000000009</string>
\t<key>TwitterClientID</key>
\t<string>zemble-orin-twitter</string>
\t<key>Achievement_Sharing_Ready</key>
\t<true/>
\t<key>Advertisement</key>
\t<dict>
\t\t<key>Heyzap</key>
\t\t<dict>
\t\t\t<key>PublisherID</key>
\t\t\t<string>house-ads</string>
\t\t</dict>
\t\t<key>NativeX</key>
\t\t<dict>
\t\t\t<key>AppID</key>
\t\t\t<string>house-wall-1</string>
\t\t\t<key>AppTitle</key>
\t\t\t<string>Zemble Orin</string>
\t\t</dict>
\t\t<key>Supersonic</key>
\t\t<dict>
\t\t\t<key>Key</key>
\t\t\t<string>house-wall-2</string>
\t\t</dict>
\t</dict>
\t<key>LootsieKey</key>
\t<string>house-rewards</string>
</dict>
</plist>
"""

CONFIG = """config_update_time 3600
initgame_params_reset_to_main_menu_timeout 43200
options_sound 1
options_music 1
options_voice 1
social_net_db_enabled 1
auto_offers_enabled 1
inapp_mulx2_bonuses_enabled 1
auto_action_enable 1
inapp3_x2 {"id":"mana1000_x2","what":"x2_mana1000"}
inapp4_x2 {"id":"mana3000_x2","what":"x2_mana3000"}
chest_enable 1
social_net_config_hidden 0
shop_bonus_1 {"type":"custom","class":"bonus_nativex","action":"checked","timeout":0}
shop_bonus_2 {"type":"custom","class":"bonus_supersonic","action":"checked","timeout":0}
shop_bonus_4 {"type":"link","action":"timed","timeout":86400,"uri":"https://zembleorin.example/news","id":"day1_pack1"}
promo_2_0_reaction_show_element 3
count_element_to_show_promo_after_reaction 3
social_net_show_self_promo 1
social_net_show_zemble_universe 1
social_net_universe_show_with 4
promo_universe_timeout 5 10
config_should_suggest_rate_and_review 1
config_when_suggest_rate_and_review {24, 60, 120}
support_url https://zemble-orin.example/support
"""

FALLBACK = {
    "1024x768": ["2048x1536"],
    "2048x1536": ["1024x768"],
    "640x1136": [],
}

# The fonts by aspect, in design units: (name, file, size, line height). The
# tablet's screens are 1024 units wide; the phone's 320 units span about 50 mm
# of a 4-inch screen (a unit is 0.16 mm), so its body text ("small") is 12
# units and nothing is below 9. The element captions (the phone's 10, the
# tablet's 12) fit every syllable of the sample's names under a 48-unit tile;
# a longer word is hyphenated between its syllables.
REGULAR, BOLD = "/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"
FONTS = {
    "landscape": [
        ("veryverysmall", REGULAR, 10, 12), ("verysmall", REGULAR, 12, 15), ("small", REGULAR, 14, 17),
        ("element", REGULAR, 12, 14), ("group", BOLD, 16, 19), ("medium", REGULAR, 20, 24),
        ("big", BOLD, 28, 33), ("author", BOLD, 14, 17), ("font", REGULAR, 18, 22), ("title", REGULAR, 40, 48),
    ],
    "portrait": [
        ("veryverysmall", REGULAR, 9, 11), ("verysmall", REGULAR, 10, 12), ("small", REGULAR, 12, 15),
        ("element", REGULAR, 10, 12), ("group", BOLD, 12, 15), ("medium", REGULAR, 15, 18),
        ("big", BOLD, 20, 24), ("author", BOLD, 12, 15), ("font", REGULAR, 14, 17), ("title", REGULAR, 28, 34),
    ],
}
# Russian element names run longer: a smaller caption.
RUSSIAN_ELEMENT = {"landscape": (11, 13), "portrait": (9, 11)}
# Resolution folder -> (aspect, pixel scale).
FONT_FOLDERS = {"1024x768": ("landscape", 1), "2048x1536": ("landscape", 2), "640x1136": ("portrait", 2)}


def font_config(aspect, scale):
    """The folder's fontconfig.xml: the aspect's fonts in the folder's drawing
    units (design units times its pixel scale), as the font registry reads them."""
    def font(name, path, size, line_height, indent="\t"):
        return '%s<Font name="%s" path="%s" size="%d" line_height="%d"/>\n' % (
            indent, name, path, size * scale, line_height * scale)
    fonts = "".join(font(*f) for f in FONTS[aspect])
    size, line_height = RUSSIAN_ELEMENT[aspect]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Fonts by name; sizes and line heights in this folder\'s drawing units: design units '
            'times %d. -->\n<Fonts>\n%s'
            '\t<Language name="RU">\n'
            '\t\t<!-- Russian names run longer: a smaller element caption. -->\n%s'
            '\t</Language>\n</Fonts>\n' % (scale, fonts, font("element", REGULAR, size, line_height, "\t\t")))





SPLASH_VIEW = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The launch splash: frames as fractions of the view. -->
<IOSAutoSplashView>
\t<splashImageView x="0" y="0" width="1" height="1"/>
\t<progressBarView x="0.3125" y="0.86" width="0.375" height="0.04"/>
\t<loadingImageView x="0.3125" y="0.86" width="0.375" height="0.04"/>
</IOSAutoSplashView>
"""


# The link table: store links of the maker's products, all on the example store.
LINK_PRODUCTS = ["ZembleOrin", "ZembleVask", "ZembleTarrow", "ZemblePell", "ZembleMunt", "ZembleBrask"]


def links_plist():
    def leaf(key, value, depth):
        return "%s<key>%s</key>\n%s<string>%s</string>\n" % ("\t" * depth, key, "\t" * depth, value)

    def branch(key, body, depth):
        return "%s<key>%s</key>\n%s<dict>\n%s%s</dict>\n" % ("\t" * depth, key, "\t" * depth, body, "\t" * depth)

    body = branch("Market", branch("iOS", leaf("LinkToId", "https://apps.store.example/app/id", 3) +
                                   leaf("Appendix", "?mt=8", 3), 2), 1)
    body += branch("All", leaf("iOS", "https://apps.store.example/developer/zemble", 2), 1)
    for product in LINK_PRODUCTS:
        devices = ""
        for device in ("iPad", "iPhone"):
            editions = "".join(leaf(edition, "https://apps.store.example/app/%s-%s-%s" % (
                product.lower(), device.lower(), edition.lower()), 3) for edition in ("Paid", "Free"))
            devices += branch(device, editions, 2)
        body += branch(product, devices, 1)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n%s</dict>\n</plist>\n' % body)


def main():
    write("Info.plist", INFO_PLIST)
    write("data/links.plist", links_plist())
    write("data/config.txt", CONFIG)
    for folder, fallbacks in FALLBACK.items():
        entries = "".join('\t<Resolution value="%s" upscale="1.0"/>\n' % f for f in fallbacks)
        write("resolution/%s/fallback.xml" % folder,
              '<?xml version="1.0" encoding="UTF-8"?>\n<Fallback>\n%s</Fallback>\n' % entries)
        write("resolution/%s/shrink_images_devices.txt" % folder, "")
    for folder, (aspect, scale) in FONT_FOLDERS.items():
        write("resolution/%s/fontconfig.xml" % folder, font_config(aspect, scale))
    write("IOSAutoSplashView.xml", SPLASH_VIEW)
    write("LaunchImage-700-Landscape~ipad.png", launch_picture(1024, 768))
    write("LaunchImage-700-568h@2x.png", launch_picture(640, 1136))
    write("loading_bar.png", loading_bar())
    write("loading_star.png", loading_star())


if __name__ == "__main__":
    main()
