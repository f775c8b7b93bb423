#!/usr/bin/env python3
"""Draws the sample particle sprites and writes the sample effects into the
three resolution folders of bundle/:

- particles/gfx_spot_01.png: the default sprite, a soft round spot (16 x 16
  design units);
- particles/spark_star.png: a four-pointed star (16 x 16);
- particles/ember.png: a small warm dot (8 x 8);
- particles/mask_ring.png: a ring (48 x 48) that the embers rise from;
- particles/sparks.ps: warm sparks rising from a strip, both blend passes (the
  main menu shows it): up to 80 design units in the tablet folders, 40 in the
  phone's;
- particles/embers.ps: embers born on the ring's opaque pixels that bounce
  off a floor just below it;
- shop/win8_buy_in_shop.ps: the shop's purchase burst (the sparks, which the
  shop item lets emit for a moment only).

Sprites are drawn at the pixel scale of their folder (1 or 2). Run from
anywhere: python3 tools/make_particles.py. Standard library only; running it
again gives the same bytes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_bundle import png, write  # noqa: E402

# Resolution folder -> (pixel scale, pace): the phone's sparks rise slower and
# die sooner, to fit between its buttons and the foot of the screen.
FOLDERS = {"1024x768": (1, 1.0), "2048x1536": (2, 1.0), "640x1136": (2, 0.6)}

# The sparks' warm colour; the program test looks for it on the main menu.
SPARK = (255, 214, 120)


def spot(size):
    """White centre fading to transparency at the rim."""
    c = size / 2.0

    def pixel(x, y):
        d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
        a = max(0.0, 1.0 - d) ** 1.5
        return (255, 255, 255, int(round(255 * a)))

    return png(size, size, pixel, alpha=True)


def star(size):
    c = size / 2.0

    def pixel(x, y):
        dx, dy = abs(x + 0.5 - c) / c, abs(y + 0.5 - c) / c
        a = max(0.0, 1.0 - min(dx, dy) * 6.0 - max(dx, dy) * 0.9)
        return (255, 250, 230, int(round(255 * min(1.0, a))))

    return png(size, size, pixel, alpha=True)


def ember(size):
    c = size / 2.0

    def pixel(x, y):
        d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
        a = 1.0 if d < 0.6 else max(0.0, (1.0 - d) / 0.4)
        return (255, 170, 90, int(round(255 * a)))

    return png(size, size, pixel, alpha=True)


def ring(size):
    c = size / 2.0

    def pixel(x, y):
        d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
        return (255, 255, 255, 255) if 0.75 <= d <= 0.95 else (0, 0, 0, 0)

    return png(size, size, pixel, alpha=True)


def life(pace):
    return 1.0 if pace >= 1.0 else 0.8


def num(value):
    """A number as the files write it: no trailing zeros."""
    return ("%.3f" % value).rstrip("0").rstrip(".")


def attributes(values):
    return " ".join('%s="%s"' % (k, v) for k, v in values)


def emitter(general, visual, moving, physics, walls=""):
    return ('\t<ParticleEmitter>\n'
            '\t\t<GeneralSettings %s/>\n'
            '\t\t<VisualParams %s/>\n'
            '\t\t<MovingAandDynamic %s/>\n'
            '\t\t<GravityAndPhisic %s>%s</GravityAndPhisic>\n'
            '\t</ParticleEmitter>\n' % (attributes(general), attributes(visual), attributes(moving),
                                       attributes(physics), walls))


def colours(first, middle, last):
    out = []
    for index, colour in ((1, first), (2, middle), (3, last)):
        for channel, value in zip("RGBA", colour):
            out.append(("color%d%s" % (index, channel), value))
    return out


def sparks(pace):
    r, g, b = (round(v / 255.0, 3) for v in SPARK)
    visual = [("partType", 1), ("posX", 0), ("posY", 0), ("startSize0", 10), ("startSize1", 18), ("endSize", 4),
              ("typeResp", 0), ("quadRespSizeX", 120), ("quadRespSizeY", 8), ("sphereRespRad", 0),
              ("respMaskName", ""), ("spriteName", "data/particles/gfx_spot_01.png"), ("numAnimFrame", 1),
              ("animSpeed", 0), ("bRndStartFrame", 0), ("blendType", 2)]
    visual += colours((1, 1, 0.9, 0), (r, g, b, 1), (1, 0.45, 0.2, 0)) + [("dtColor", 0.4), ("dtAlpha", 0.25)]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Effect mandatory="1">\n' +
            emitter([("name", "sparks"), ("maxParticles", 120), ("timeForGenerate", 0.05),
                     ("numGenerateParticle", 3), ("minLifeTime", num(1.0 * life(pace))), ("maxLifeTime", num(1.6 * life(pace)))],
                    visual,
                    [("startAngleMove0", 1.3), ("startAngleMove1", 0.55), ("startSpeed0", num(30 * pace)), ("startSpeed1", num(20 * pace)),
                     ("acceleration0", 0), ("acceleration1", 0), ("posType", 1), ("speedRotation", 0),
                     ("bRotateMoveVector", 0)],
                    [("gravityForce", 0), ("windDirX", 1), ("windDirY", 0), ("windForce", 0),
                     ("bDestroyForCollision", 0)],
                    '<collisionList size="0"/>') +
            emitter([("name", "stars"), ("maxParticles", 12), ("timeForGenerate", 0.4),
                     ("numGenerateParticle", 1), ("minLifeTime", num(1.2 * life(pace))), ("maxLifeTime", num(1.8 * life(pace)))],
                    [("partType", 1), ("posX", 0), ("posY", 0), ("startSize0", 12), ("startSize1", 16),
                     ("endSize", 6), ("typeResp", 0), ("quadRespSizeX", 100), ("quadRespSizeY", 6),
                     ("sphereRespRad", 0), ("respMaskName", ""), ("spriteName", "data/particles/spark_star.png"),
                     ("numAnimFrame", 1), ("animSpeed", 0), ("bRndStartFrame", 0), ("blendType", 1)] +
                    colours((1, 1, 1, 0), (1, 0.95, 0.8, 1), (1, 0.8, 0.5, 0)) + [("dtColor", 0.5), ("dtAlpha", 0.3)],
                    [("startAngleMove0", 1.45), ("startAngleMove1", 0.25), ("startSpeed0", num(25 * pace)), ("startSpeed1", num(15 * pace)),
                     ("acceleration0", 0), ("acceleration1", 0), ("posType", 1), ("speedRotation", 2),
                     ("bRotateMoveVector", 0)],
                    [("gravityForce", 0), ("windDirX", 1), ("windDirY", 0), ("windForce", 0),
                     ("bDestroyForCollision", 0)],
                    '<collisionList size="0"/>') +
            '</Effect>\n')


def embers():
    floor = ('<collisionList size="1"><wall size="2"><point x="-40" y="30"/><point x="40" y="30"/></wall>'
             '</collisionList>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Effect mandatory="1">\n' +
            emitter([("name", "embers"), ("maxParticles", 80), ("timeForGenerate", 0.08),
                     ("numGenerateParticle", 2), ("minLifeTime", 1.5), ("maxLifeTime", 2.5)],
                    [("partType", 1), ("posX", 0), ("posY", 0), ("startSize0", 6), ("startSize1", 10),
                     ("endSize", 3), ("typeResp", 2), ("quadRespSizeX", 0), ("quadRespSizeY", 0),
                     ("sphereRespRad", 0), ("respMaskName", "data/particles/mask_ring.png"),
                     ("spriteName", "data/particles/ember.png"), ("numAnimFrame", 1), ("animSpeed", 0),
                     ("bRndStartFrame", 0), ("blendType", 0)] +
                    colours((1, 0.8, 0.5, 1), (1, 0.5, 0.2, 1), (0.6, 0.2, 0.1, 0)) +
                    [("dtColor", 0.5), ("dtAlpha", 0.5)],
                    [("startAngleMove0", 4.71), ("startAngleMove1", 0.6), ("startSpeed0", 5), ("startSpeed1", 10),
                     ("acceleration0", 0), ("acceleration1", 0), ("posType", 1), ("speedRotation", 0),
                     ("bRotateMoveVector", 0)],
                    [("gravityForce", 4), ("windDirX", 1), ("windDirY", 0), ("windForce", 0),
                     ("bDestroyForCollision", 0)],
                    floor) +
            '</Effect>\n')


# ---- the planet's element appearance: a short ring burst and a glitter over
# the new element's picture.
def planet_burst(pace, sprite, colour, speed, count):
    r, g, b = colour
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Effect mandatory="1">\n' +
            emitter([("name", "planet_burst"), ("maxParticles", count), ("timeForGenerate", 0.02),
                     ("numGenerateParticle", count), ("minLifeTime", num(0.5 * life(pace))),
                     ("maxLifeTime", num(0.9 * life(pace)))],
                    [("partType", 1), ("posX", 0), ("posY", 0), ("startSize0", 10), ("startSize1", 16),
                     ("endSize", 2), ("typeResp", 0), ("quadRespSizeX", 8), ("quadRespSizeY", 8),
                     ("sphereRespRad", 0), ("respMaskName", ""), ("spriteName", sprite), ("numAnimFrame", 1),
                     ("animSpeed", 0), ("bRndStartFrame", 0), ("blendType", 1)] +
                    colours((1, 1, 1, 0), (r, g, b, 1), (r, g, b, 0)) + [("dtColor", 0.4), ("dtAlpha", 0.3)],
                    [("startAngleMove0", 0), ("startAngleMove1", 6.28), ("startSpeed0", num(speed * pace)),
                     ("startSpeed1", num(speed * pace / 2)), ("acceleration0", 0), ("acceleration1", 0),
                     ("posType", 1), ("speedRotation", 1), ("bRotateMoveVector", 0)],
                    [("gravityForce", 0), ("windDirX", 1), ("windDirY", 0), ("windForce", 0),
                     ("bDestroyForCollision", 0)],
                    '<collisionList size="0"/>') +
            '</Effect>\n')


def main():
    for folder, (scale, pace) in FOLDERS.items():
        base = "resolution/%s/particles/" % folder
        write(base + "gfx_spot_01.png", spot(16 * scale))
        write(base + "spark_star.png", star(16 * scale))
        write(base + "ember.png", ember(8 * scale))
        write(base + "mask_ring.png", ring(48 * scale))
        write(base + "sparks.ps", sparks(pace))
        write(base + "embers.ps", embers())
        write(base + "planet_create_element_3.ps",
              planet_burst(pace, "data/particles/gfx_spot_01.png", (1, 0.85, 0.4), 90, 40))
        write(base + "planet_create_element_2.ps",
              planet_burst(pace, "data/particles/spark_star.png", (0.7, 0.9, 1), 30, 16))
        # The shop's purchase burst: the sparks, emitted for a moment only.
        write("resolution/%s/shop/win8_buy_in_shop.ps" % folder, sparks(pace))


if __name__ == "__main__":
    main()
