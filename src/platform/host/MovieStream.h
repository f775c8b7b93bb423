#pragma once

#include "platform/host/PngImage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MovieSound;

// A movie decoded ahead on a thread of its own (MovieDecoder), a few pictures
// at most: the worker opens the file, decodes the pictures into a small queue
// (waiting while it is full) and hands the sound to the movie's sound buffer
// as it comes. The main thread takes the picture due at each moment; the
// picture buffers go round between the two, so a steady movie allocates
// nothing. stop() makes the worker give up at once, also inside a read, and
// returns when it has ended.
class MovieStream {
public:
    static constexpr size_t kQueuedPictures = 4;

    enum class State { Running, Ended, Failed };

    // `sound`: where the sound goes, with the mixer's rate and channel count
    // (null: the sound is not decoded).
    MovieStream(std::string path, std::shared_ptr<MovieSound> sound, int soundRate, int soundChannels);
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    // The largest pictures to decode (MovieDecoder::setPictureBox). Before start.
    void setPictureBox(int width, int height);
    void start();
    // Any thread; idempotent.
    void stop();

    // Main thread. Takes the last picture whose time is at or before
    // `timeMicros` into `shown` (their pixel buffers are swapped) and drops
    // the earlier ones; how many it took (0: `shown` did not change). With `wait` it first waits
    // for the worker until that picture is certain (a later picture is
    // queued, or the movie has ended or failed), at most kWaitMicros; a
    // worker that keeps it waiting longer fails the movie.
    size_t takeDue(uint64_t timeMicros, bool wait, PngImage& shown);
    static constexpr uint64_t kWaitMicros = 10000000;

    // Running while pictures are queued or to come; then how the movie
    // ended, with (Ended) when its last picture ends and (Failed) why.
    State state(uint64_t& endMicros, std::string& reason) const;
    // What the file declares once it is open (0 before, or when it does not say).
    uint64_t declaredMicros() const;
    int64_t declaredPictures() const;

private:
    struct Picture {
        PngImage image;
        uint64_t time = 0;
    };

    void run();
    void finish(State state, uint64_t endMicros, const std::string& reason);

    const std::string path_;
    const std::shared_ptr<MovieSound> sound_;
    const int soundRate_;
    const int soundChannels_;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Picture>> queue_;
    std::vector<std::unique_ptr<Picture>> free_;
    State state_ = State::Running;
    uint64_t endMicros_ = 0;
    std::string reason_;
    uint64_t declaredMicros_ = 0;
    int64_t declaredPictures_ = 0;
};
