#!/usr/bin/env python3
"""Writes the image cache fixtures into tests/fixtures/imagecache/.

    /usr/bin/python3 tools/make_imagecache_fixtures.py

Level 0 is "resolution/2048x1536" (scale 1), level 1 "resolution/1024x768"
(scale 2); the tests use a design size of 1024 x 768 at pixel scale 2. Every
picture is a flat RGBA tile (python3-pil); rerunning reproduces the files byte
for byte. The results are committed; the build needs none of this.
"""

import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "tests", "fixtures", "imagecache")
LEVEL0 = os.path.join(OUT, "resolution", "2048x1536")
LEVEL1 = os.path.join(OUT, "resolution", "1024x768")


def tile(path, width, height, rgba):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.new("RGBA", (width, height), rgba).save(path, optimize=False, compress_level=9)


def cells(path, colours, cell=96):
    """A sheet of square cells in a row, one colour each."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image = Image.new("RGBA", (cell * len(colours), cell), (0, 0, 0, 0))
    for index, colour in enumerate(colours):
        image.paste(Image.new("RGBA", (cell, cell), colour), (index * cell, 0))
    image.save(path, optimize=False, compress_level=9)


def text(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(content)


def grid_colour(index):
    """Forty colours far enough apart to tell every tile from its neighbours."""
    return (40 + (index * 53) % 200, 30 + (index * 97) % 210, 20 + (index * 151) % 220, 255)


def main():
    # Lookup cases.
    tile(os.path.join(LEVEL0, "both.png"), 8, 8, (255, 0, 0, 255))
    tile(os.path.join(LEVEL1, "both.png"), 4, 4, (0, 255, 0, 255))
    tile(os.path.join(LEVEL1, "lowonly.png"), 6, 4, (0, 0, 255, 255))
    tile(os.path.join(LEVEL0, "suffixed_2.png"), 4, 4, (255, 255, 0, 255))
    tile(os.path.join(LEVEL0, "shrink2.png"), 10, 6, (255, 0, 255, 255))
    tile(os.path.join(LEVEL1, "shrink2.png"), 5, 3, (0, 255, 255, 255))
    tile(os.path.join(LEVEL0, "shrinkonly.png"), 9, 5, (128, 0, 0, 255))
    tile(os.path.join(LEVEL0, "shrink15.png"), 12, 12, (0, 128, 0, 255))
    # Forty pictures for the loader.
    for index in range(40):
        tile(os.path.join(LEVEL0, "grid", "g%02d.png" % index), 8, 8, grid_colour(index))

    # Groups: 96-pixel cells; Fire, Water and Air share "a.png"; Air is in "b.png" too.
    cells(os.path.join(LEVEL0, "groups", "a.png"), [(255, 0, 0, 255), (0, 0, 255, 255), (200, 200, 200, 255)])
    cells(os.path.join(LEVEL0, "groups", "b.png"), [(120, 80, 40, 255), (10, 10, 10, 255)])
    text(os.path.join(LEVEL0, "groups", "groups.xml"), """<?xml version="1.0" encoding="UTF-8"?>
<Background>
\t<Size width="96" height="96"/>
\t<Layer name="Earth" x="0" y="0" path="b.png" bgcolor="FF8B5A2B"/>
\t<Layer name="Air" x="1" y="0" path="b.png" bgcolor="FF000000"/>
\t<Layer name="Fire" x="0" y="0" path="a.png" bgcolor="FF336699"/>
\t<Layer name="Water" x="1" y="0" path="a.png"/>
\t<Layer name="Air" x="2" y="0" path="a.png" bgcolor="FF6FB7D9"/>
\t<Layer name="Ghost" x="0" y="0" path="missing.png"/>
</Background>
""")

    # Elements: atlases "b.png" and "a.png" both name Fire; Water has a second picture.
    cells(os.path.join(LEVEL0, "elements", "a.png"), [(255, 128, 0, 255)])
    cells(os.path.join(LEVEL0, "elements", "b.png"), [(0, 64, 255, 255), (64, 64, 64, 255)])
    tile(os.path.join(LEVEL0, "elements", "extra.png"), 20, 10, (255, 255, 255, 255))
    text(os.path.join(LEVEL0, "elements", "atlases.xml"), """<?xml version="1.0" encoding="UTF-8"?>
<Background>
\t<Size width="96" height="96"/>
\t<Layer name="Water" x="0" y="0" path="b.png" addition="extra.png"/>
\t<Layer name="Fire" x="1" y="0" path="b.png"/>
\t<Layer name="Fire" x="0" y="0" path="a.png"/>
</Background>
""")
    # The built-in style pictures, but for "border_overflow.png".
    for name, width, height in [("border_solid", 80, 80), ("border_dotted", 120, 60), ("border_gray", 64, 100),
                                ("border_orange", 40, 40), ("border_shadow", 40, 40),
                                ("border_select", 40, 40), ("substrate", 40, 40)]:
        tile(os.path.join(LEVEL0, "elements", name + ".png"), width, height, (90, 90, 90, 255))
    text(os.path.join(LEVEL0, "elements", "layout_solid.xml"), """<?xml version="1.0" encoding="UTF-8"?>
<Background>
\t<Size width="96" height="96"/>
\t<Layer name="Fire" x="0" y="0" path="a.png"/>
</Background>
<Layout color="FF112233">
\t<Solid image="elements/border_solid.png" color="FFABCDEF"/>
</Layout>
""")
    text(os.path.join(LEVEL0, "elements", "layout_colors.xml"), """<?xml version="1.0" encoding="UTF-8"?>
<Layout color="FF112233">
\t<Solid image="elements/border_solid.png" color="FFABCDEF"/>
\t<Final image="elements/border_gray.png"/>
\t<Ghost image="elements/border_orange.png" color="zz"/>
\t<Transparency/>
</Layout>
""")
    text(os.path.join(LEVEL0, "elements", "broken.xml"), "<Background><Size width=\"96\"")


if __name__ == "__main__":
    main()
