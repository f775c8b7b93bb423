#pragma once

#include "platform/host/MovieReader.h"
#include "platform/host/PngImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MovieSound;

// A movie decoded ahead on a thread of its own (a MovieReader of the movie
// module), a few pictures at most: the worker opens the file, decodes the
// pictures into a small queue (waiting while it is full) and hands the sound,
// stamped with its time, to the movie's sound buffer as it comes. The main
// thread takes the picture due at each moment; the picture buffers go round
// between the two, so a steady movie allocates nothing.
//
// The worker shares what it works on with the stream (shared ownership) and
// is never waited for: stop() sets the flag that every read, the index walk
// and the demuxer's loops check and returns at once; a worker still inside a
// read that blocks (a stalled disk) ends on its own when the read returns,
// after the stream itself may be gone.
class MovieStream {
public:
    static constexpr size_t kQueuedPictures = 4;

    enum class State { Running, Ended, Failed };

    // Makes the reader the worker reads with; null with the reason when there
    // is none. MovieReader::create by default (the movie module).
    using ReaderFactory = std::function<std::unique_ptr<MovieReader>(std::string& reason)>;

    // `sound`: where the sound goes, with the mixer's rate and channel count
    // (null: the sound is not decoded).
    MovieStream(std::string path, std::shared_ptr<MovieSound> sound, int soundRate, int soundChannels,
                ReaderFactory factory = nullptr);
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    // The largest pictures to decode (MovieReader::setPictureBox). Before start.
    void setPictureBox(int width, int height);
    void start();
    // Any thread; idempotent; never waits for the worker.
    void stop();

    // Main thread. Takes the last picture whose time is at or before
    // `timeMicros` into `shown` (their pixel buffers are swapped) and drops
    // the earlier ones; how many it took (0: `shown` did not change). With
    // `wait` it first waits for the worker until that picture is certain (a
    // later picture is queued, or the movie has ended or failed), at most
    // kWaitMicros; a worker that keeps it waiting longer fails the movie.
    // `shownMicros`, when given, receives the time of the picture taken last.
    size_t takeDue(uint64_t timeMicros, bool wait, PngImage& shown, uint64_t* shownMicros = nullptr);
    static constexpr uint64_t kWaitMicros = 10000000;

    // Running while pictures are queued or to come; then how the movie
    // ended, with (Ended) when its last picture ends and (Failed) why.
    State state(uint64_t& endMicros, std::string& reason) const;
    // Whether the worker is past opening the file: it is open, or the movie
    // has failed or been stopped.
    bool isOpen() const;
    // What the file declares once it is open (0 before, or when it does not say).
    uint64_t declaredMicros() const;
    int64_t declaredPictures() const;

private:
    struct Shared;
    static void run(Shared& shared);

    std::shared_ptr<Shared> shared_;
};
