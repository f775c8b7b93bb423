#!/usr/bin/env python3
"""Writes the movie fixtures (tests/fixtures/movies), the movie reader's fuzz
seeds (fuzz/corpus/fuzz_movie) and holds the one encoder the other generators
use for their clips (make_ads.py: the bundle's clips, make_promotions.py: the
full-screen promotion's video).

Every movie is H.264 video (yuv420p) with AAC sound (one channel, 22050 Hz) in
MP4, its index at the front ("+faststart", so that a file cut short still
opens and fails where its data ends), encoded by Debian's ffmpeg program with
fixed settings, one thread, the bit-exact flags, no metadata and the x264
settings' note left out: running it again gives the same bytes.

tests/fixtures/movies/:
plain.mp4: two seconds at 10 pictures a second of flat blue (60, 120, 220),
64 x 36, a 440 Hz tone.
two_colours.mp4: one second at 10 pictures a second, 64 x 36: five of flat
red (220, 40, 40), then five of flat green (40, 200, 60), with the tone.
audio_only.mp4: the tone alone, no video.
other_codec.mp4: one second of flat blue in MPEG-4 Part 2 video, a codec the
game does not play.
huge.mp4: three pictures of 8192 x 16, larger than the game plays.
rotated.mp4: one second at 10 pictures a second of a picture 64 x 36 when
upright (its top half red, its bottom left quarter green, its bottom right
quarter blue), stored turned a quarter to the left (36 x 64) with a track
matrix that turns it a quarter to the right when shown (ffmpeg's "rotate" of
90), with the tone.
in_step.mp4: two seconds at 10 pictures a second, 64 x 36: each second red
with the tone for its first half, then green in silence.
Two files that declare more than they hold, made by rewriting the index of an
encoded movie (its "moov" after its "mdat", so the data's offsets stay):
many_pictures.mp4: four tracks that each declare 5,000,000 pictures of the one
picture the file holds (a few kilobytes).
large_streams.mp4: sixteen tracks of one 8192 x 8192 picture each, all the
same bytes (a few tens of kilobytes).
bench_1136x640.mp4: two seconds at 30 pictures a second of ffmpeg's moving
test pattern ("testsrc2") at 1136 x 640, the phone's screen, for the movie
benchmark.
fuzz/corpus/fuzz_movie/: small.mp4 (three pictures of 16 x 16 with sound),
silent.mp4 (the same without sound), rotated.mp4 (small.mp4 with the quarter
turn to the right), and the two files above that declare more than they hold.

Run from anywhere: python3 tools/make_movies.py (needs the ffmpeg program,
listed in tools/packages.txt).
"""

import os
import struct
import subprocess

HERE = os.path.dirname(os.path.realpath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "movies")
CORPUS = os.path.join(HERE, "..", "fuzz", "corpus", "fuzz_movie")

BLUE = (60, 120, 220)
RED = (220, 40, 40)
GREEN = (40, 200, 60)

# Settings that make the same bytes on every run.
REPRODUCIBLE = ["-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                "-map_metadata", "-1"]
# The index before the data.
FASTSTART = ["-movflags", "+faststart"]
H264 = ["-c:v", "libx264", "-preset", "medium", "-pix_fmt", "yuv420p",
        # x264 writes its version and settings into the stream: left out.
        "-bsf:v", "filter_units=remove_types=6"]
AAC = ["-c:a", "aac", "-b:a", "32k", "-ac", "1", "-ar", "22050"]


def ffmpeg(arguments, path, stdin=None, faststart=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part.mp4"
    settings = REPRODUCIBLE + (FASTSTART if faststart else [])
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y"] + arguments + settings + [temporary],
                   input=stdin, check=True)
    os.replace(temporary, path)


def tone(seconds):
    return ["-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=%g" % seconds]


def raw_frames(width, height, count, frame):
    """The RGB bytes of `count` pictures; frame(index) gives one picture's
    pixel function pixel(x, y) -> (r, g, b)."""
    data = bytearray()
    for index in range(count):
        pixel = frame(index)
        for y in range(height):
            for x in range(width):
                data.extend(pixel(x, y))
    return bytes(data)


def encode_movie(path, width, height, fps, count, frame, sound=True, crf=23, faststart=True, audio=None):
    """An H.264 + AAC movie of `count` pictures at `fps` made of frame(index)
    pixel functions (see raw_frames), with a 440 Hz tone as long as the
    pictures when `sound` (or the lavfi source `audio`)."""
    seconds = count / float(fps)
    arguments = ["-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (width, height), "-r", str(fps), "-i", "-"]
    if sound:
        source = tone(seconds) if audio is None else ["-f", "lavfi", "-i", audio]
        arguments += source + ["-map", "0:v", "-map", "1:a"] + AAC + ["-shortest"]
    arguments += H264 + ["-crf", str(crf)]
    ffmpeg(arguments, path, raw_frames(width, height, count, frame), faststart)


# The boxes of an MP4 file, as lists of [type, payload] where the payload of
# a box that holds boxes is such a list again.
CONTAINERS = {b"moov", b"trak", b"mdia", b"minf", b"stbl", b"edts", b"dinf", b"mvex", b"udta"}


def parse_boxes(data):
    boxes = []
    at = 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        elif size == 0:
            size = len(data) - at
        body = data[at + header:at + size]
        boxes.append([kind, parse_boxes(body) if kind in CONTAINERS else body])
        at += size
    return boxes


def build_boxes(boxes):
    out = bytearray()
    for kind, body in boxes:
        payload = build_boxes(body) if isinstance(body, list) else body
        out += struct.pack(">I4s", 8 + len(payload), kind) + payload
    return bytes(out)


def child(boxes, kind):
    return next(box for box in boxes if box[0] == kind)


def sample_table(trak):
    return child(child(child(trak, b"mdia")[1], b"minf")[1], b"stbl")[1]


def set_track_id(trak, track_id):
    tkhd = child(trak, b"tkhd")
    body = bytearray(tkhd[1])
    at = 20 if body[0] == 1 else 12
    body[at:at + 4] = struct.pack(">I", track_id)
    tkhd[1] = bytes(body)


def write_file(path, data):
    """Writes `data` to `path` whole or not at all: a file beside it renamed
    over it."""
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def rewrite_index(path, change):
    """Rewrites the "moov" box of the movie at `path` with change(moov
    boxes); one that changes the index's size needs it after the data."""
    with open(path, "rb") as f:
        boxes = parse_boxes(f.read())
    moov = child(boxes, b"moov")
    size = len(build_boxes([moov]))
    change(moov[1])
    if boxes[-1] is not moov and len(build_boxes([moov])) != size:
        raise SystemExit(path + ": its index is not after its data")
    write_file(path, build_boxes(boxes))


def copy_tracks(moov, count):
    """The movie's one track made `count` tracks, numbered from 1."""
    trak = child(moov, b"trak")
    at = moov.index(trak)
    copies = []
    for number in range(1, count + 1):
        copy = parse_boxes(build_boxes([trak]))[0]
        set_track_id(copy[1], number)
        copies.append(copy)
    moov[at:at + 1] = copies
    mvhd = child(moov, b"mvhd")
    mvhd[1] = mvhd[1][:-4] + struct.pack(">I", count + 1)


def declare_pictures(moov, pictures):
    """The one video track declares `pictures` pictures, all the size of its
    first one and in one chunk where the first one is."""
    stbl = sample_table(child(moov, b"trak")[1])
    stsz = child(stbl, b"stsz")
    constant = struct.unpack(">I", stsz[1][4:8])[0]
    first_size = constant or struct.unpack(">I", stsz[1][12:16])[0]
    stco = child(stbl, b"stco")
    first_offset = struct.unpack(">I", stco[1][8:12])[0]
    kept = [box for box in stbl if box[0] not in (b"stss", b"ctts", b"sdtp")]
    stbl[:] = kept
    child(stbl, b"stts")[1] = struct.pack(">IIII", 0, 1, pictures, 1)
    stsz[1] = struct.pack(">III", 0, first_size, pictures)
    child(stbl, b"stsc")[1] = struct.pack(">IIIII", 0, 1, 1, pictures, 1)
    stco[1] = struct.pack(">III", 0, 1, first_offset)


def turn_right(moov):
    """The video track is shown turned a quarter to the right: the matrix
    ffmpeg writes for a "rotate" of 90."""
    for trak in [box for box in moov if box[0] == b"trak"]:
        hdlr = child(child(trak[1], b"mdia")[1], b"hdlr")[1]
        if hdlr[8:12] != b"vide":
            continue
        tkhd = child(trak[1], b"tkhd")
        body = bytearray(tkhd[1])
        at = 52 if body[0] == 1 else 40
        height = struct.unpack(">I", body[at + 40:at + 44])[0]  # 16.16, the stored picture's
        body[at:at + 36] = struct.pack(">9i", 0, 0x10000, 0, -0x10000, 0, 0, height, 0, 0x40000000)
        tkhd[1] = bytes(body)


def flat(colour):
    return lambda index: (lambda x, y: colour)


def upright(x, y):
    """The rotated movie's picture as it is meant to be seen (64 x 36)."""
    if y < 18:
        return RED
    return GREEN if x < 32 else BLUE


def stored_turned_left(picture, width, height):
    """`picture` (width x height) turned a quarter to the left: a picture of
    height x width whose (x, y) shows the original's (width - 1 - y, x)."""
    return lambda x, y: picture(width - 1 - y, x)


def write_rotated(path, width, height, picture, sound=True):
    encode_movie(path, height, width, 10, 10 if sound else 3,
                 lambda index: stored_turned_left(picture, width, height), sound=sound)
    rewrite_index(path, turn_right)


def write_hostile(folder):
    """The two files that declare more than they hold."""
    many = os.path.join(folder, "many_pictures.mp4")
    encode_movie(many, 16, 16, 10, 1, flat(BLUE), sound=False, faststart=False)
    rewrite_index(many, lambda moov: (declare_pictures(moov, 5000000), copy_tracks(moov, 4)))
    large = os.path.join(folder, "large_streams.mp4")
    ffmpeg(["-f", "lavfi", "-i", "color=c=0x3c78dc:size=8192x8192:rate=10", "-frames:v", "1"] + H264 +
           ["-crf", "51"], large, faststart=False)
    rewrite_index(large, lambda moov: copy_tracks(moov, 16))


def write_fixtures():
    encode_movie(os.path.join(FIXTURES, "plain.mp4"), 64, 36, 10, 20, flat(BLUE))
    encode_movie(os.path.join(FIXTURES, "two_colours.mp4"), 64, 36, 10, 10,
                 lambda index: (lambda x, y: RED if index < 5 else GREEN))
    ffmpeg(tone(1) + AAC, os.path.join(FIXTURES, "audio_only.mp4"))
    ffmpeg(["-f", "lavfi", "-i", "color=c=0x3c78dc:size=64x36:rate=10:duration=1",
            "-c:v", "mpeg4", "-pix_fmt", "yuv420p"], os.path.join(FIXTURES, "other_codec.mp4"))
    encode_movie(os.path.join(FIXTURES, "huge.mp4"), 8192, 16, 10, 3, flat(BLUE), sound=False)
    ffmpeg(["-f", "lavfi", "-i", "testsrc2=size=1136x640:rate=30:duration=2"] + tone(2) +
           ["-map", "0:v", "-map", "1:a"] + AAC + H264 + ["-crf", "30"],
           os.path.join(FIXTURES, "bench_1136x640.mp4"))
    write_rotated(os.path.join(FIXTURES, "rotated.mp4"), 64, 36, upright)
    encode_movie(os.path.join(FIXTURES, "in_step.mp4"), 64, 36, 10, 20,
                 lambda index: (lambda x, y: RED if index % 10 < 5 else GREEN),
                 audio="aevalsrc=sin(2*PI*440*t)*lt(mod(t\\,1)\\,0.5):s=22050:d=2")
    write_hostile(FIXTURES)


def write_corpus():
    def stripes(index):
        return lambda x, y: (255, 255, 255) if (x + index) % 4 < 2 else BLUE
    encode_movie(os.path.join(CORPUS, "small.mp4"), 16, 16, 10, 3, stripes)
    encode_movie(os.path.join(CORPUS, "silent.mp4"), 16, 16, 10, 3, stripes, sound=False)
    write_rotated(os.path.join(CORPUS, "rotated.mp4"), 16, 16, stripes(0), sound=False)
    for name in ("many_pictures.mp4", "large_streams.mp4"):
        with open(os.path.join(FIXTURES, name), "rb") as f:
            write_file(os.path.join(CORPUS, name), f.read())


def main():
    write_fixtures()
    write_corpus()


if __name__ == "__main__":
    main()
