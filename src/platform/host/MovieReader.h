#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A movie file read picture by picture, its sound handed on as it comes: what
// the program asks of the movie module ("zemble-orin-movies.so" beside the
// program, MovieDecoder), which holds everything that links the decoder's
// libraries and is opened the first time a movie plays, so that a run without
// a movie maps none of them. Plain types only: the module reaches nothing of
// the program but what passes through here. One thread at a time.
class MovieReader {
public:
    static constexpr const char* kModule = "zemble-orin-movies";
    // The module's entry point: a new reader for this interface's version
    // (null for another version, or when it has no memory for one).
    static constexpr const char* kEntry = "zembleMovieReaderNew";
    static constexpr int kInterfaceVersion = 2;
    using Entry = MovieReader* (*)(int interfaceVersion);

    // RGBA, rows from the top.
    struct Picture {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> rgba;
    };
    // Interleaved signed 16-bit samples at the rate and channel count given
    // to setSoundOutput: `frames` samples of every channel, the first of them
    // `timeMicros` into the movie.
    using SoundSink = std::function<void(const int16_t* samples, size_t frames, uint64_t timeMicros)>;

    enum class Step { Picture, End, Failed };

    virtual ~MovieReader() = default;

    // The sound's output format; a rate of 0 (the default) leaves the sound
    // undecoded. Before open.
    virtual void setSoundOutput(int rate, int channels) = 0;
    // The largest pictures to give, in pixels (the window they are shown in);
    // larger ones are scaled down to fit. Before open.
    virtual void setPictureBox(int width, int height) = 0;
    // A flag another thread sets to make opening and reading give up. Before open.
    virtual void setStopFlag(const std::atomic<bool>* stop) = 0;

    // False, with a short reason for the log, when the file is not a movie
    // this reader plays.
    virtual bool open(const std::string& path, std::string& reason) = 0;

    // The number of pictures the file declares, 0 when it does not say.
    virtual int64_t declaredPictures() const = 0;
    // The running time the file declares, 0 when it does not say.
    virtual uint64_t declaredMicros() const = 0;

    // Reads on to the next picture, handing the sound decoded on the way to
    // `sound`. Picture: `picture` holds it (its pixel buffer reused when large
    // enough) and `timeMicros` its time from the start. End: no more pictures;
    // `timeMicros` is when the last one ends. Failed: `reason` says why (cut
    // short, damaged, stopped); the pictures before it were good.
    virtual Step next(Picture& picture, uint64_t& timeMicros, const SoundSink& sound, std::string& reason) = 0;

    // A reader from the movie module, opened now if it is not yet; null with
    // the reason when the module cannot be opened. Any thread.
    static std::unique_ptr<MovieReader> create(std::string& reason);
};
