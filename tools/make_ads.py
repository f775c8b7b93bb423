#!/usr/bin/env python3
"""Writes the sample bundle's house ads: local pictures and a short animated
"video" that stand in for the ad networks; nothing here reaches a network.

bundle/ads/house_ads.xml: the catalogue (the video sequence, the interstitial
pictures of the game's own quest and mini-games, the offers of each wall).
bundle/ads/house_video.seq: 10 frames at 10 fps (one second), flat magenta
(200, 40, 160) with a light band moving down the upper part of the picture.
bundle/ads/house_rewards.json: the rewards and achievement points of the
house rewards platform.
bundle/aspect/*/videoads/videoads.json and videoads/intro.seq: the game's own
clip "Intro" (one second), stored without a screen of its own.
"""

import json
import os

from make_bundle import png, write

MAGENTA = (200, 40, 160)
FRAMES = 10
SIDE = 64
ASPECTS = ["1024x768", "320x568"]


def frame(index, count, base):
    band_top = int(index * SIDE * 0.4 / count)

    def pixel(x, y):
        if band_top <= y < band_top + 5:
            return (255, 220, 245)
        return base
    return png(SIDE, SIDE, pixel)


def sequence(folder, name, count, base):
    lines = ['<Sequence fps="10">']
    for i in range(count):
        file_name = "%s_%02d.png" % (name, i)
        write(os.path.join(folder, file_name), frame(i, count, base))
        lines.append('  <Frame file="%s"/>' % file_name)
    lines.append("</Sequence>")
    write(os.path.join(folder, name + ".seq"), "\n".join(lines) + "\n")


CATALOGUE = """<HouseAds>
  <Video file="house_video.seq"/>
  <Interstitial file="interstitial_quest.png" title="The quest of the game"/>
  <Interstitial file="interstitial_minigames.png" title="The mini-games of the game"/>
  <Wall name="nativex">
    <Offer title="Play the quest" credit="25"/>
    <Offer title="Try a mini-game" credit="15"/>
  </Wall>
  <Wall name="supersonic">
    <Offer title="Open ten elements" credit="12"/>
  </Wall>
</HouseAds>
"""

REWARDS = {
    "rewards": ["Wallpaper", "Sound pack"],
    "achievements": {"605982": 20, "605983": 50},
}


def main():
    sequence("ads", "house_video", FRAMES, MAGENTA)
    write("ads/house_ads.xml", CATALOGUE)
    write("ads/interstitial_quest.png", png(SIDE, SIDE, lambda x, y: (40, 90, 160)))
    write("ads/interstitial_minigames.png", png(SIDE, SIDE, lambda x, y: (40, 140, 90)))
    write("ads/house_rewards.json", json.dumps(REWARDS, indent=2, sort_keys=True) + "\n")
    for aspect in ASPECTS:
        folder = os.path.join("aspect", aspect, "videoads")
        write(os.path.join(folder, "videoads.json"),
              json.dumps({"Intro": {"files": ["/videoads/intro.seq"]}}, indent=2) + "\n")
    sequence("videoads", "intro", FRAMES, (30, 30, 60))


if __name__ == "__main__":
    main()
