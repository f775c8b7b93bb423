#!/usr/bin/env python3
"""Writes the promotion fixtures the services stub serves (tests/fixtures/promotions):

promo_main.png: a flat teal (20, 160, 150) picture of 240 x 120, the main-menu
banner's picture; promo_main@2x.png the same at twice the size.
promo_square.png: a flat orange (230, 120, 30) picture of 300 x 300, a server's
picture of other proportions than the banner's frame.
promo_video.mp4: the full-screen promotion's video, two seconds at 10
pictures a second of flat purple (150, 60, 200), 64 x 36, with a tone
(H.264 + AAC in MP4, by tools/make_movies.py's encoder; needs ffmpeg).
list.json: a promotion list with one "main_menu" entry (id 12, "promo_main.png"
version 3, link "https://promo.example/vask") and one "reactionresult" entry
(id 13, the same picture), for a window run against the stub; its file
addresses use the placeholder "STUB/files/", which the stub's caller replaces
with the stub's address.
Reproducible: the same bytes on every run.
"""

import json
import os

from make_bundle import png
from make_movies import encode_movie

ROOT = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "tests", "fixtures", "promotions")
TEAL = (20, 160, 150)
ORANGE = (230, 120, 30)
PURPLE = (150, 60, 200)


def write(name, data):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name), "wb") as handle:
        handle.write(data.encode("utf-8") if isinstance(data, str) else data)


def entry(promo_id, promo_type, image_name):
    return {
        "id": promo_id,
        "promo_type": promo_type,
        "vertical_priority": 1,
        "horizontal_priority": 1,
        "content": [
            {"type": "file", "name": image_name, "version": 3, "path": "STUB/files/", "filename": "promo_main.png"},
            {"type": "url", "name": "promo_link", "url": "https://promo.example/vask", "platform": "ios",
             "store": "apple", "game_type": "full", "game_id": "vask"},
        ],
    }


def main():
    write("promo_main.png", png(240, 120, lambda x, y: TEAL))
    write("promo_main@2x.png", png(480, 240, lambda x, y: TEAL))
    write("promo_square.png", png(300, 300, lambda x, y: ORANGE))
    encode_movie(os.path.join(ROOT, "promo_video.mp4"), 64, 36, 10, 20, lambda index: (lambda x, y: PURPLE))
    listing = {"promo": [entry(12, "main_menu", "main_menu_promo_image"),
                         entry(13, "reactionresult", "reactionresult_promo_image")]}
    write("list.json", json.dumps(listing, indent=1, sort_keys=True) + "\n")


if __name__ == "__main__":
    main()
