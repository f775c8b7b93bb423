#!/usr/bin/env python3
"""Writes the sample bundle's house ads: local pictures and a short video that
stand in for the ad networks; nothing here reaches a network.

bundle/ads/house_ads.xml: the catalogue (the video, the interstitial pictures
of the game's own quest and mini-games, the offers of each wall, each with the
key of its title in the localization files).
bundle/ads/house_video.mp4: a movie of 10 pictures at 10 a second (one
second) of 64 x 64, flat magenta (200, 40, 160) with a light band moving down
the upper part of the picture, and a tone.
bundle/ads/house_rewards.json: the rewards and achievement points of the
house rewards platform.
bundle/aspect/*/videoads/videoads.json, videoads/intro_layout.xml and
bundle/videoads/intro.mp4: the game's own clip "Intro" (one second: 10
pictures of 320 x 180, dark blue (30, 30, 60) with the light band, and a
tone) and its screen, whose button plays it full screen.
The movies are H.264 + AAC in MP4, made by tools/make_movies.py's encoder
(reproducible; needs the ffmpeg program).
bundle/aspect/*/lootsie.xml: the rewards screen (the point counter, the
account's address, the place of the reward page, back).
bundle/aspect/*/message_box/fullscreen_promo.xml: the full-screen promotion's
box (the promotion's background and logo, its text, one button, close).
bundle/featured/feature.xml: the packaged featured banners, one with a local
picture (resolution/*/featured/banner_local.png, flat amber (230, 150, 40),
240 x 120 points) and one with a picture at a web address.
bundle/localization/EN|RU/ads.xml: the texts of these screens.
"""

import json
import os

from make_bundle import ROOT, localization_file, png, write
from make_movies import encode_movie

MAGENTA = (200, 40, 160)
FRAMES = 10
SIDE = 64
ASPECTS = {"1024x768": (1024, 768), "320x568": (320, 568)}

INTRO_LAYOUT = """<?xml version="1.0" encoding="UTF-8"?>
<Layout name="videoad_intro_layout">
	<BkgImage name="background" image="/menus/bkg_credits.png" z="0"/>
	<Button name="play_intro" image="/menus/button_menu.png" x="{px}" y="{py}" width="{pw}" height="48">
		<Event id="play_video_ad">["videoads/intro.mp4"]</Event>
		<Text name="play_intro_text" width="{pw}" height="48" font="medium" align="C" color="FF302010" text="VIDEOAD_INTRO_PLAY"/>
	</Button>
	<Button name="back" image="/menus/button_back.png" x="16" y="{by}" width="96" height="48">
		<Click cmd="layout" param="back"/>
		<Text name="back_text" width="96" height="48" font="medium" align="C" color="FF302010" text="BACK_TITLE"/>
	</Button>
</Layout>
"""


LOOTSIE_LAYOUT = """<?xml version="1.0" encoding="UTF-8"?>
<Layout name="Lootsie">
	<BkgImage name="background" image="/menus/bkg_credits.png" z="0"/>
	<Text name="title" x="0" y="{ty}" width="{w}" height="48" font="big" align="C" color="FFF4E6B0" text="LOOTSIE_TITLE"/>
	<Widget name="lootsieCounter" x="{cx}" y="{cy}" width="240" height="40" visible="0">
		<Text name="lootsiePointText" x="0" y="0" width="120" height="40" font="medium" align="W" color="FFF4E6B0" text="LOOTSIE_POINTS"/>
		<Text name="lootsiePointAmount" x="120" y="0" width="120" height="40" font="medium" align="E" color="FFF4E6B0" text=""/>
	</Widget>
	<Text name="loginText" x="{cx}" y="{ly}" width="240" height="32" font="small" align="C" color="FFF4E6B0" text="" visible="0"/>
	<Widget name="lotosieRewarded" x="{px}" y="{py}" width="{pw}" height="{ph}"/>
	<Button name="back" image="/menus/button_back.png" x="16" y="{by}" width="96" height="48">
		<Click cmd="layout" param="back"/>
		<Text name="back_text" width="96" height="48" font="medium" align="C" color="FF302010" text="BACK_TITLE"/>
	</Button>
</Layout>
"""


def lootsie_layout(width, height):
    page_width = min(width - 32, 480)
    return LOOTSIE_LAYOUT.format(w=width, ty=height // 8, cx=(width - 240) // 2, cy=height // 8 + 56,
                                 ly=height // 8 + 100, px=(width - page_width) // 2, py=height // 8 + 140,
                                 pw=page_width, ph=height - height // 8 - 140 - 80, by=height - 64)


FULLSCREEN_PROMO_BOX = """<?xml version="1.0" encoding="UTF-8"?>
<Dialog name="fullscreen_promo" x="0" y="0" width="{w}" height="{h}" animate="EfxPopup">
	<Properties>
		<Property key="sfx_dlg_appear">sfx_dlg_appear</Property>
	</Properties>
	<ImageScale9 name="panel" image="/dialogs/panel.png" width="{w}" height="{h}"/>
	<Image name="promo_background_image" x="0" y="0" width="{w}" height="{h}"/>
	<Image name="promo_logo_image" x="{lx}" y="{ly}" width="{lw}" height="{lh}"/>
	<Widget name="message_field" x="{mx}" y="{my}" width="{mw}" height="{mh}">
		<Text name="message" x="0" y="0" width="{mw}" font="medium" align="C" color="FFF4E6B0"/>
	</Widget>
	<Button name="middle" image="button.png" x="{bx}" y="{by}" width="{bw}" height="56">
		<Text name="middle_text" width="{bw}" height="56" font="medium" align="C" color="FF3A2A14"/>
		<Text name="promo_play_text" width="{bw}" height="56" font="medium" align="C" color="FF3A2A14" text="PROMO_FULLSCREEN_PLAY"/>
	</Button>
	<Button name="close" image="close.png" x="{cx}" y="8" width="40" height="40"/>
</Dialog>
"""


def fullscreen_promo_box(width, height):
    """The full-screen promotion: the promotion's background over the whole
    screen, its logo at the top, its text, one button and the close button."""
    logo_w, logo_h = (320, 160) if width > height else (200, 100)
    button_w = 200
    return FULLSCREEN_PROMO_BOX.format(w=width, h=height, lx=(width - logo_w) // 2, ly=height // 10, lw=logo_w,
                                       lh=logo_h, mx=32, my=height // 10 + logo_h + 24, mw=width - 64,
                                       mh=height // 4, bx=(width - button_w) // 2, by=height - 96, bw=button_w,
                                       cx=width - 48)


FEATURED = """<Banners>
	<banner id="local1" url="https://promo.example/featured/local1" image="featured/banner_local.png" target="" reward="0" priority="1"/>
	<banner id="web1" url="https://promo.example/featured/web1" image="https://promo.example/files/banner_web.png" target="" reward="0" priority="2"/>
</Banners>
"""
FEATURED_SCALES = {"1024x768": 1, "2048x1536": 2, "640x1136": 2}


TEXTS = {
    "OPTIONS_REWARDS": ("Rewards", "\u041d\u0430\u0433\u0440\u0430\u0434\u044b"),
    "OPTIONS_INTRO": ("Intro", "\u0417\u0430\u0441\u0442\u0430\u0432\u043a\u0430"),
    "LOOTSIE_TITLE": ("Rewards", "\u041d\u0430\u0433\u0440\u0430\u0434\u044b"),
    "LOOTSIE_POINTS": ("Points", "\u041e\u0447\u043a\u0438"),
    "PROMO_FULLSCREEN_PLAY": ("Play", "\u0418\u0433\u0440\u0430\u0442\u044c"),
    "SHOP_BONUS_BTN_VIEWOFFERS": ("Offers", "\u041f\u0440\u0435\u0434\u043b\u043e\u0436\u0435\u043d\u0438\u044f"),
    "VIDEOAD_INTRO_PLAY": ("Play the intro", "\u0421\u043c\u043e\u0442\u0440\u0435\u0442\u044c \u0437\u0430\u0441\u0442\u0430\u0432\u043a\u0443"),
    # The house offer wall: its title, its offers (named by title_key in the
    # catalogue), their buttons and the caption of every house ad.
    "HOUSE_WALL_TITLE": ("Offers", "\u041f\u0440\u0435\u0434\u043b\u043e\u0436\u0435\u043d\u0438\u044f"),
    "HOUSE_WALL_COMPLETE": ("Complete", "\u0412\u044b\u043f\u043e\u043b\u043d\u0438\u0442\u044c"),
    "HOUSE_WALL_OFFER_QUEST": ("Play the quest", "\u041f\u0440\u043e\u0439\u0442\u0438 \u043a\u0432\u0435\u0441\u0442"),
    "HOUSE_WALL_OFFER_MINIGAME": ("Try a mini-game", "\u041c\u0438\u043d\u0438-\u0438\u0433\u0440\u0430"),
    "HOUSE_WALL_OFFER_ELEMENTS": ("Open ten elements", "\u041e\u0442\u043a\u0440\u044b\u0442\u044c 10 \u044d\u043b\u0435\u043c\u0435\u043d\u0442\u043e\u0432"),
    "HOUSE_AD_CAPTION": ("House ad: local, no network, no money", "\u0421\u0432\u043e\u044f \u0440\u0435\u043a\u043b\u0430\u043c\u0430: \u0431\u0435\u0437 \u0441\u0435\u0442\u0438 \u0438 \u0434\u0435\u043d\u0435\u0433"),
}


def texts(language):
    return localization_file(TEXTS, language, sort=True)


def intro_layout(width, height):
    play_width = 192
    return INTRO_LAYOUT.format(px=(width - play_width) // 2, py=height // 2 - 24, pw=play_width, by=height - 64)


def banded(height, count, base):
    """Picture `index` of `count`: the base colour with a light band of a
    twelfth of the height moving down the upper part of the picture."""
    band = max(height // 12, 2)

    def frame(index):
        band_top = int(index * height * 0.4 / count)
        return lambda x, y: (255, 220, 245) if band_top <= y < band_top + band else base
    return frame


def movie(name, width, height, base):
    encode_movie(os.path.join(ROOT, name), width, height, 10, FRAMES, banded(height, FRAMES, base))


CATALOGUE = """<HouseAds>
  <Video file="house_video.mp4"/>
  <Interstitial file="interstitial_quest.png" title="The quest of the game"/>
  <Interstitial file="interstitial_minigames.png" title="The mini-games of the game"/>
  <Wall name="nativex">
    <Offer title="Play the quest" title_key="HOUSE_WALL_OFFER_QUEST" credit="25"/>
    <Offer title="Try a mini-game" title_key="HOUSE_WALL_OFFER_MINIGAME" credit="15"/>
  </Wall>
  <Wall name="supersonic">
    <Offer title="Open ten elements" title_key="HOUSE_WALL_OFFER_ELEMENTS" credit="12"/>
  </Wall>
</HouseAds>
"""

REWARDS = {
    "rewards": ["Wallpaper", "Sound pack"],
    "achievements": {"605982": 20, "605983": 50},
}


def main():
    movie("ads/house_video.mp4", SIDE, SIDE, MAGENTA)
    write("ads/house_ads.xml", CATALOGUE)
    write("ads/interstitial_quest.png", png(SIDE, SIDE, lambda x, y: (40, 90, 160)))
    write("ads/interstitial_minigames.png", png(SIDE, SIDE, lambda x, y: (40, 140, 90)))
    write("ads/house_rewards.json", json.dumps(REWARDS, indent=2, sort_keys=True) + "\n")
    for aspect, (width, height) in sorted(ASPECTS.items()):
        folder = os.path.join("aspect", aspect, "videoads")
        catalogue = {"Intro": {"layout": "/videoads/intro_layout.xml", "files": ["/videoads/intro.mp4"]}}
        write(os.path.join(folder, "videoads.json"), json.dumps(catalogue, indent=2) + "\n")
        write(os.path.join(folder, "intro_layout.xml"), intro_layout(width, height))
        write(os.path.join("aspect", aspect, "lootsie.xml"), lootsie_layout(width, height))
        write(os.path.join("aspect", aspect, "message_box", "fullscreen_promo.xml"),
              fullscreen_promo_box(width, height))
    movie("videoads/intro.mp4", 320, 180, (30, 30, 60))
    write("featured/feature.xml", FEATURED)
    for folder, scale in sorted(FEATURED_SCALES.items()):
        write(os.path.join("resolution", folder, "featured", "banner_local.png"),
              png(240 * scale, 120 * scale, lambda x, y: (230, 150, 40)))
    for language in ("EN", "RU"):
        write("localization/%s/ads.xml" % language, texts(language))


if __name__ == "__main__":
    main()
