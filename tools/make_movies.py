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
bench_1136x640.mp4: two seconds at 30 pictures a second of ffmpeg's moving
test pattern ("testsrc2") at 1136 x 640, the phone's screen, for the movie
benchmark.
fuzz/corpus/fuzz_movie/: small.mp4 (three pictures of 16 x 16 with sound) and
silent.mp4 (the same without sound).

Run from anywhere: python3 tools/make_movies.py (needs the ffmpeg program,
listed in tools/packages.txt).
"""

import os
import subprocess

HERE = os.path.dirname(os.path.realpath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "movies")
CORPUS = os.path.join(HERE, "..", "fuzz", "corpus", "fuzz_movie")

BLUE = (60, 120, 220)
RED = (220, 40, 40)
GREEN = (40, 200, 60)

# Settings that make the same bytes on every run.
REPRODUCIBLE = ["-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                "-map_metadata", "-1", "-movflags", "+faststart"]
H264 = ["-c:v", "libx264", "-preset", "medium", "-pix_fmt", "yuv420p",
        # x264 writes its version and settings into the stream: left out.
        "-bsf:v", "filter_units=remove_types=6"]
AAC = ["-c:a", "aac", "-b:a", "32k", "-ac", "1", "-ar", "22050"]


def ffmpeg(arguments, path, stdin=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part.mp4"
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y"] + arguments + REPRODUCIBLE + [temporary],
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


def encode_movie(path, width, height, fps, count, frame, sound=True, crf=23):
    """An H.264 + AAC movie of `count` pictures at `fps` made of frame(index)
    pixel functions (see raw_frames), with a 440 Hz tone as long as the
    pictures when `sound`."""
    seconds = count / float(fps)
    arguments = ["-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (width, height), "-r", str(fps), "-i", "-"]
    if sound:
        arguments += tone(seconds) + ["-map", "0:v", "-map", "1:a"] + AAC + ["-shortest"]
    arguments += H264 + ["-crf", str(crf)]
    ffmpeg(arguments, path, raw_frames(width, height, count, frame))


def flat(colour):
    return lambda index: (lambda x, y: colour)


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


def write_corpus():
    def stripes(index):
        return lambda x, y: (255, 255, 255) if (x + index) % 4 < 2 else BLUE
    encode_movie(os.path.join(CORPUS, "small.mp4"), 16, 16, 10, 3, stripes)
    encode_movie(os.path.join(CORPUS, "silent.mp4"), 16, 16, 10, 3, stripes, sound=False)


def main():
    write_fixtures()
    write_corpus()


if __name__ == "__main__":
    main()
