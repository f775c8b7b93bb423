/*
 * Runs one movie by keeping a decoder stream and a sound buffer on the same elapsed time. The
 * constructor gives one shared buffer to the mixer and the stream, and sets the picture box before
 * starting the stream. Each update turns the caller's clock into elapsed time, takes the pictures
 * due, passes that time to the sound, then reads the stream's state. Drawing uses whatever picture
 * was taken last, even after the movie has stopped.
 */
#include "platform/host/MoviePlayback.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostWindow.h"
#include "platform/host/MovieSound.h"
#include "platform/host/MovieStream.h"

#include <algorithm>

MoviePlayback::MoviePlayback(const std::string& path, uint64_t startMicros) : start_(startMicros)
{
    const int rate = HostAudio::outputRate();
    const int channels = HostAudio::outputChannels();
    if (rate > 0 && channels > 0) {
        const size_t frameBytes = static_cast<size_t>(channels) * sizeof(int16_t);
        // At 48000 Hz with two channels a frame is 4 bytes, so two seconds take 384000 bytes.
        sound_ = std::make_shared<MovieSound>(static_cast<size_t>(rate) * frameBytes * kSoundSeconds, frameBytes,
                                              rate);
        HostAudio::setMovieSound(sound_);
    }
    stream_ = std::make_unique<MovieStream>(path, sound_, rate, channels);
    // Pictures no larger than the window: a movie shown at its own size is
    // drawn pixel for pixel.
    const DeviceProfile& profile = DeviceProfile::current();
    stream_->setPictureBox(static_cast<int>(profile.screenWidth * profile.scale),
                           static_cast<int>(profile.screenHeight * profile.scale));
    stream_->start();
}

MoviePlayback::~MoviePlayback()
{
    // May follow a stop already made by update, so everything stop calls must bear repeating.
    stop();
    HostOverlay::instance().forgetTexture(shown_);
}

bool MoviePlayback::followsFixedClock()
{
    if (!HostClock::isFixed())
        return false;
    const HostWindow* window = HostWindow::mainWindow();
    return window == nullptr || !window->isShownOnDisplay();
}

void MoviePlayback::stop()
{
    if (stream_ != nullptr)
        stream_->stop();
    if (sound_ != nullptr)
        HostAudio::removeMovieSound(sound_.get());
}

MoviePlayback::State MoviePlayback::update(uint64_t nowMicros)
{
    if (state_ != State::Playing)
        return state_;
    const bool fixed = followsFixedClock();
    // Opening the file (and the module) is not part of the movie's time.
    if (!fixed && !stream_->isOpen())
        start_ = std::max(start_, nowMicros);
    // The comparison keeps the unsigned subtraction from wrapping when the clock is still before
    // start_, and the outer max keeps movie time from running backwards: after 500000, a clock
    // giving 400000 leaves it at 500000.
    elapsed_ = std::max(elapsed_, nowMicros > start_ ? nowMicros - start_ : 0);
    const size_t taken = stream_->takeDue(elapsed_, fixed, shown_, &shownMicros_);
    if (taken > 0) {
        shownCount_ += static_cast<int64_t>(taken);
        fresh_ = true;
    }
    if (sound_ != nullptr)
        sound_->setClock(elapsed_, HostClock::steadyMicros());
    uint64_t end = 0;
    switch (stream_->state(end, reason_)) {
    case MovieStream::State::Running:
        break;
    case MovieStream::State::Failed:
        state_ = State::Failed;
        stop();
        break;
    case MovieStream::State::Ended:
        // The stream can end while its last picture is still due on screen: with an end of
        // 10000000, an update at 9990000 stays Playing.
        if (elapsed_ >= end) {
            state_ = State::Ended;
            stop();
        }
        break;
    }
    return state_;
}

HostOverlay::Rect MoviePlayback::draw(HostOverlay& overlay, float x, float y, float width, float height)
{
    if (shown_.width == 0 || shown_.height == 0)
        return HostOverlay::Rect{};
    // Uploads once per newly taken picture; later draws reuse the texture.
    if (fresh_) {
        overlay.refreshTexture(shown_);
        fresh_ = false;
    }
    return overlay.drawFitted(shown_, x, y, width, height, true);
}

uint64_t MoviePlayback::soundMicros() const
{
    return sound_ != nullptr ? sound_->position() : 0;
}

uint64_t MoviePlayback::lengthMicros() const
{
    return stream_->declaredMicros();
}

int64_t MoviePlayback::declaredPictures() const
{
    return stream_->declaredPictures();
}
