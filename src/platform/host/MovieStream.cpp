/*
 * Runs the decoding of one movie on a detached thread and passes its pictures to the caller
 * through a small queue. start launches run, which makes and opens a reader, then decodes picture
 * after picture while the queue has room; takeDue removes those that are due and hands their
 * buffers back through the free list. Both sides work on one Shared object, whose mutex guards the
 * queue, the free list and the outcome, and whose single condition variable wakes either side. The
 * picture box has to be set before start.
 */
#include "platform/host/MovieStream.h"

#include "platform/host/MovieSound.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

struct MovieStream::Shared {
    struct Picture {
        MovieReader::Picture image;
        uint64_t time = 0;
    };

    // Without a sound buffer the rate becomes 0, which tells the reader to leave the sound
    // undecoded.
    Shared(std::string file, std::shared_ptr<MovieSound> movieSound, int rate, int channels, ReaderFactory make)
        : path(std::move(file)), sound(std::move(movieSound)), soundRate(sound != nullptr ? rate : 0),
          soundChannels(sound != nullptr ? channels : 0), factory(std::move(make))
    {
    }

    // Takes the mutex itself, so it must not be called with it held. Pictures already queued stay
    // there, and state() goes on answering Running until they are taken.
    void finish(State ended, uint64_t end, const std::string& why)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A movie the main thread gave up on keeps its reason.
        if (state != State::Running)
            return;
        state = ended;
        endMicros = end;
        reason = why;
        changed.notify_all();
    }

    const std::string path;
    const std::shared_ptr<MovieSound> sound;
    const int soundRate;
    const int soundChannels;
    const ReaderFactory factory;
    int boxWidth = 0;   // set before the worker starts
    int boxHeight = 0;
    std::atomic<bool> stop{false};

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool opened = false;
    std::deque<std::unique_ptr<Picture>> queue;
    std::vector<std::unique_ptr<Picture>> free;
    State state = State::Running;
    uint64_t endMicros = 0;
    std::string reason;
    uint64_t declaredMicros = 0;
    int64_t declaredPictures = 0;
};

MovieStream::MovieStream(std::string path, std::shared_ptr<MovieSound> sound, int soundRate, int soundChannels,
                         ReaderFactory factory)
    : shared_(std::make_shared<Shared>(std::move(path), std::move(sound), soundRate, soundChannels,
                                       factory ? std::move(factory) : ReaderFactory(&MovieReader::create)))
{
}

MovieStream::~MovieStream()
{
    stop();
}

// Needs no lock as long as it comes before start: creating the thread makes these writes visible
// to the worker.
void MovieStream::setPictureBox(int width, int height)
{
    shared_->boxWidth = width;
    shared_->boxHeight = height;
}

void MovieStream::start()
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->started || shared_->stop.load())
            return;
        shared_->started = true;
    }
    try {
        // The thread holds its own reference to Shared, so the queue, the stop flag and the sound
        // buffer outlive the stream if the worker is still busy. The lock is released by now
        // because finish, below, takes it again.
        std::thread([shared = shared_] { run(*shared); }).detach();
    } catch (const std::system_error&) {
        shared_->finish(State::Failed, 0, "no thread can be started for it");
    }
}

void MovieStream::stop()
{
    shared_->stop.store(true, std::memory_order_release);
    // Taking the mutex between setting the flag and notifying closes a gap: a worker that has just
    // found the flag unset holds the mutex until it sleeps, so the notification cannot fall before
    // its wait and be lost.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->changed.notify_all();
}

void MovieStream::run(Shared& s)
{
    std::string reason;
    std::unique_ptr<MovieReader> reader = s.stop.load() ? nullptr : s.factory(reason);
    if (reader == nullptr) {
        s.finish(State::Failed, 0, s.stop.load() ? "stopped" : reason);
        return;
    }
    // The reader takes the flag, the sound format and the picture box only before open, so all
    // three come first.
    reader->setStopFlag(&s.stop);
    reader->setSoundOutput(s.soundRate, s.soundChannels);
    if (s.boxWidth > 0 && s.boxHeight > 0)
        reader->setPictureBox(s.boxWidth, s.boxHeight);
    if (!reader->open(s.path, reason)) {
        s.finish(State::Failed, 0, reason);
        return;
    }
    {
        // Set under one lock, so whoever sees the movie open also sees what it declares.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.opened = true;
        s.declaredMicros = reader->declaredMicros();
        s.declaredPictures = reader->declaredPictures();
    }
    MovieReader::SoundSink sink;
    if (s.sound != nullptr) {
        // A plain pointer is enough, since Shared keeps the buffer alive for as long as run uses
        // it.
        MovieSound* sound = s.sound.get();
        sink = [sound](const int16_t* samples, size_t frames, uint64_t timeMicros) {
            sound->write(reinterpret_cast<const uint8_t*>(samples), frames * sound->frameBytes(), timeMicros);
        };
    }
    for (;;) {
        std::unique_ptr<Shared::Picture> picture;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&s] { return s.stop.load() || s.queue.size() < kQueuedPictures; });
            if (s.stop.load()) {
                // When takeDue has already failed the movie for being slow, that reason stays.
                if (s.state == State::Running) {
                    s.state = State::Failed;
                    s.reason = "stopped";
                }
                return;
            }
            if (!s.free.empty()) {
                picture = std::move(s.free.back());
                s.free.pop_back();
            }
        }
        // A new picture is made only when none is free and fewer than kQueuedPictures are queued,
        // so no more than 4 ever go round.
        if (picture == nullptr)
            picture = std::make_unique<Shared::Picture>();
        uint64_t time = 0;
        // Decoding runs without the mutex, so the main thread can take queued pictures meanwhile.
        const MovieReader::Step step = reader->next(picture->image, time, sink, reason);
        if (step != MovieReader::Step::Picture) {
            s.finish(step == MovieReader::Step::End ? State::Ended : State::Failed, time, reason);
            return;
        }
        picture->time = time;
        std::lock_guard<std::mutex> lock(s.mutex);
        s.queue.push_back(std::move(picture));
        s.changed.notify_all();
    }
}

size_t MovieStream::takeDue(uint64_t timeMicros, bool wait, PngImage& shown, uint64_t* shownMicros)
{
    Shared& s = *shared_;
    // Fixed once, so pictures that arrive during the wait do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kWaitMicros);
    size_t taken = 0;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        // With pictures at 0, 40000 and 80000 and a time of 50000, this takes two, leaves the
        // second in `shown` and keeps the third queued, which proves that nothing later is due.
        // Each one taken makes room, so the worker is woken.
        while (!s.queue.empty() && s.queue.front()->time <= timeMicros) {
            std::unique_ptr<Shared::Picture> due = std::move(s.queue.front());
            s.queue.pop_front();
            std::swap(shown.rgba, due->image.rgba);
            shown.width = due->image.width;
            shown.height = due->image.height;
            if (shownMicros != nullptr)
                *shownMicros = due->time;
            s.free.push_back(std::move(due));
            ++taken;
            s.changed.notify_all();
        }
        // A later picture queued, or none to come: the one due is certain.
        if (!wait || !s.queue.empty() || s.state != State::Running)
            return taken;
        // A timeout alone does not fail the movie: a picture or an end that came just then is
        // handled by another turn of the loop.
        if (s.changed.wait_until(lock, deadline) == std::cv_status::timeout && s.queue.empty() &&
            s.state == State::Running) {
            s.state = State::Failed;
            s.reason = "its pictures take too long to decode";
            s.stop.store(true, std::memory_order_release);
            s.changed.notify_all();
            return taken;
        }
    }
}

// `endMicros` and `reason` are left untouched while the answer is Running.
MovieStream::State MovieStream::state(uint64_t& endMicros, std::string& reason) const
{
    const Shared& s = *shared_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.queue.empty() || s.state == State::Running)
        return State::Running;
    endMicros = s.endMicros;
    reason = s.reason;
    return s.state;
}

bool MovieStream::isOpen() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->opened || shared_->state != State::Running || shared_->stop.load();
}

uint64_t MovieStream::declaredMicros() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->declaredMicros;
}

int64_t MovieStream::declaredPictures() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->declaredPictures;
}
