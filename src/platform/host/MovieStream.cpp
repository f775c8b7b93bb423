#include "platform/host/MovieStream.h"

#include "platform/host/MovieDecoder.h"
#include "platform/host/MovieSound.h"

#include <chrono>
#include <utility>

MovieStream::MovieStream(std::string path, std::shared_ptr<MovieSound> sound, int soundRate, int soundChannels)
    : path_(std::move(path)), sound_(std::move(sound)), soundRate_(sound_ != nullptr ? soundRate : 0),
      soundChannels_(sound_ != nullptr ? soundChannels : 0)
{
}

MovieStream::~MovieStream()
{
    stop();
}

void MovieStream::setPictureBox(int width, int height)
{
    boxWidth_ = width;
    boxHeight_ = height;
}

void MovieStream::start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_.joinable() || stop_.load())
        return;
    worker_ = std::thread([this] { run(); });
}

void MovieStream::stop()
{
    stop_.store(true, std::memory_order_release);
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed_.notify_all();
        worker = std::move(worker_);
    }
    if (worker.joinable())
        worker.join();
}

void MovieStream::finish(State state, uint64_t endMicros, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A movie the main thread gave up on keeps its reason.
    if (state_ != State::Running)
        return;
    state_ = state;
    endMicros_ = endMicros;
    reason_ = reason;
    changed_.notify_all();
}

void MovieStream::run()
{
    MovieDecoder decoder;
    decoder.setStopFlag(&stop_);
    decoder.setSoundOutput(soundRate_, soundChannels_);
    if (boxWidth_ > 0 && boxHeight_ > 0)
        decoder.setPictureBox(boxWidth_, boxHeight_);
    std::string reason;
    if (!decoder.open(path_, reason)) {
        finish(State::Failed, 0, reason);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        declaredMicros_ = decoder.declaredMicros();
        declaredPictures_ = decoder.declaredPictures();
    }
    MovieDecoder::SoundSink sink;
    if (sound_ != nullptr) {
        sink = [this](const int16_t* samples, size_t frames) {
            sound_->write(reinterpret_cast<const uint8_t*>(samples), frames * sound_->frameBytes());
        };
    }
    for (;;) {
        std::unique_ptr<Picture> picture;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stop_.load() || queue_.size() < kQueuedPictures; });
            if (stop_.load()) {
                if (state_ == State::Running) {
                    state_ = State::Failed;
                    reason_ = "stopped";
                }
                return;
            }
            if (!free_.empty()) {
                picture = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (picture == nullptr)
            picture = std::make_unique<Picture>();
        uint64_t time = 0;
        const MovieDecoder::Step step = decoder.next(picture->image, time, sink, reason);
        if (step != MovieDecoder::Step::Picture) {
            finish(step == MovieDecoder::Step::End ? State::Ended : State::Failed, time, reason);
            return;
        }
        picture->time = time;
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(picture));
        changed_.notify_all();
    }
}

size_t MovieStream::takeDue(uint64_t timeMicros, bool wait, PngImage& shown)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kWaitMicros);
    size_t taken = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (!queue_.empty() && queue_.front()->time <= timeMicros) {
            std::unique_ptr<Picture> due = std::move(queue_.front());
            queue_.pop_front();
            std::swap(shown.rgba, due->image.rgba);
            shown.width = due->image.width;
            shown.height = due->image.height;
            free_.push_back(std::move(due));
            ++taken;
            changed_.notify_all();
        }
        // A later picture queued, or none to come: the one due is certain.
        if (!wait || !queue_.empty() || state_ != State::Running)
            return taken;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && queue_.empty() &&
            state_ == State::Running) {
            state_ = State::Failed;
            reason_ = "its pictures take too long to decode";
            stop_.store(true, std::memory_order_release);
            changed_.notify_all();
            return taken;
        }
    }
}

MovieStream::State MovieStream::state(uint64_t& endMicros, std::string& reason) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty() || state_ == State::Running)
        return State::Running;
    endMicros = endMicros_;
    reason = reason_;
    return state_;
}

uint64_t MovieStream::declaredMicros() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return declaredMicros_;
}

int64_t MovieStream::declaredPictures() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return declaredPictures_;
}
