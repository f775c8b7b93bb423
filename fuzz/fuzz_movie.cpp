// Feeds bytes to the movie reader as a movie file (a promotion's video comes
// from a server): it opens it or refuses it (a file whose index declares more
// than it holds among the seeds), and each picture it gives is within its
// limits, RGBA of its size, no earlier than the one before; the sound comes
// in whole frames of the asked format, stamped within the movie's length.
#include "platform/host/MovieDecoder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string& moviePath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz-movie-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            abort();
        return std::string(folder) + "/movie.mp4";
    }();
    return path;
}

void writeMovie(const uint8_t* data, size_t size)
{
    const int fd = ::open(moviePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        abort();
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote <= 0)
            abort();
        done += static_cast<size_t>(wrote);
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeMovie(data, size);
    MovieDecoder decoder;
    decoder.setSoundOutput(44100, 2);
    std::string reason;
    if (!decoder.open(moviePath(), reason)) {
        if (reason.empty())
            abort();
        return 0;
    }
    MovieReader::Picture picture;
    uint64_t previous = 0;
    size_t soundFrames = 0;
    const MovieReader::SoundSink sound = [&soundFrames](const int16_t* samples, size_t frames, uint64_t timeMicros) {
        if ((samples == nullptr && frames > 0) || timeMicros > MovieDecoder::kMaxMicros)
            abort();
        soundFrames += frames;
    };
    // A few pictures are enough to reach every part of the reader.
    for (int step = 0; step < 16; ++step) {
        uint64_t time = 0;
        const MovieReader::Step result = decoder.next(picture, time, sound, reason);
        if (result != MovieReader::Step::Picture) {
            if (result == MovieReader::Step::Failed && reason.empty())
                abort();
            break;
        }
        if (picture.width == 0 || picture.height == 0 || picture.width > MovieDecoder::kMaxPictureSide ||
            picture.height > MovieDecoder::kMaxPictureSide ||
            picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4 || time < previous ||
            time > MovieDecoder::kMaxMicros)
            abort();
        previous = time;
    }
    (void)soundFrames;
    return 0;
}
