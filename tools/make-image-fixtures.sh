#!/usr/bin/env bash
# Makes the picture fixtures of the image tests under tests/fixtures/images/.
# Needs ImageMagick (convert), cwebp (package webp) and opj_compress (package
# libopenjp2-tools). The results are committed; the build and CI need none of
# these tools. PVR files are written byte by byte by the tests themselves.
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/fixtures/images"
mkdir -p "$out/icons" "$out/my.folder" "$out/a" "$out/other"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# No time stamps or other chunks that change from run to run.
png=(-strip -define png:exclude-chunks=date,time)

# RGBA 32 x 32: red top left, green top right, blue bottom left, transparent bottom right.
convert -size 32x32 xc:none +antialias \
  -fill '#FF0000' -draw 'rectangle 0,0 15,15' \
  -fill '#00FF00' -draw 'rectangle 16,0 31,15' \
  -fill '#0000FF' -draw 'rectangle 0,16 15,31' \
  "${png[@]}" PNG32:"$out/icons/star.png"
cp "$out/icons/star.png" "$out/my.folder/star.png"

# 64 x 48 in four flat blocks on the 8-pixel JPEG grid.
convert -size 64x48 xc:'#FFFFFF' +antialias \
  -fill '#C81E1E' -draw 'rectangle 0,0 31,23' \
  -fill '#1EB41E' -draw 'rectangle 32,0 63,23' \
  -fill '#1E1EC8' -draw 'rectangle 0,24 31,47' \
  -strip -quality 95 -sampling-factor 1x1 "$out/a/b.jpg"

# 8-bit greyscale gradient, left black to right white.
convert -size 8x64 gradient:black-white -rotate 270 -colorspace Gray -depth 8 \
  "${png[@]}" -define png:color-type=0 -define png:bit-depth=8 "$out/grey.png"

# 8-bit palette of four colours, in four vertical bands.
convert -size 32x8 xc:'#FF0000' +antialias \
  -fill '#00FF00' -draw 'rectangle 8,0 15,7' \
  -fill '#0000FF' -draw 'rectangle 16,0 23,7' \
  -fill '#FFFF00' -draw 'rectangle 24,0 31,7' \
  "${png[@]}" -define png:color-type=3 -define png:bit-depth=8 "$out/palette.png"

# Lossless WebP 32 x 32: left half transparent, right half red above green.
convert -size 32x32 xc:none +antialias \
  -fill '#FF0000' -draw 'rectangle 16,0 31,15' \
  -fill '#00FF00' -draw 'rectangle 16,16 31,31' \
  "${png[@]}" PNG32:"$work/alpha.png"
cwebp -quiet -lossless -exact -metadata none "$work/alpha.png" -o "$out/alpha.webp"

# JPEG 2000, lossless, in both containers: the star's colours on black.
convert -size 32x32 xc:'#000000' +antialias \
  -fill '#FF0000' -draw 'rectangle 0,0 15,15' \
  -fill '#00FF00' -draw 'rectangle 16,0 31,15' \
  -fill '#0000FF' -draw 'rectangle 0,16 15,31' \
  "${png[@]}" PNG24:"$work/picture.png"
opj_compress -i "$work/picture.png" -o "$out/picture.jp2" >/dev/null
opj_compress -i "$work/picture.png" -o "$out/picture.j2k" >/dev/null

# Sizes for the texture and downscale cases.
for size in 100x60 101x100 100x100; do
  convert -size "$size" gradient:'#FF8000'-'#0080FF' -depth 8 "${png[@]}" PNG24:"$out/w$size.png"
done

# Formats FreeImage knows but we never decode.
convert -size 8x8 xc:'#808080' -strip BMP3:"$out/other/picture.bmp"
convert -size 8x8 xc:'#808080' -strip "$out/other/picture.gif"
convert -size 8x8 xc:'#808080' -strip -compress none "$out/other/picture.tiff"

# A RIFF file of another form type: the 44-byte header of an empty WAVE file.
printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\x00\x00\x00\x00' \
  > "$out/other/silence.wav"

# 1024 x 1024 RGBA gradient, read by the image benchmarks for the shrink step.
mkdir -p "$out/large"
convert -size 1024x1024 gradient:'#FF8000'-'#0080FF' \( -size 1024x1024 gradient:white-'#808080' -rotate 90 \) \
  -alpha off -compose CopyOpacity -composite -depth 8 "${png[@]}" PNG32:"$out/large/gradient1024.png"
