/*
 * Plays one movie as an overlay item and reports its end through a callback. The overlay's loop
 * drives `update`, which asks the playback for its state, while touches and the back key come in
 * from the overlay's input. All of these end in `close`, which stops the movie, marks the item
 * finished and calls the callback; the overlay removes the item later, in its own update.
 */
#include "platform/host/HostMoviePlayer.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/MoviePlayback.h"

#include <utility>

HostMoviePlayer::HostMoviePlayer(std::string file, const std::string& path, uint64_t nowMicros, Ended ended)
    : file_(std::move(file)), movie_(std::make_unique<MoviePlayback>(path, nowMicros)), ended_(std::move(ended)),
      widthPoints_(DeviceProfile::current().screenWidth)
{
}

// Defined here, where MoviePlayback is a complete type, as the unique_ptr needs in order to delete
// it.
HostMoviePlayer::~HostMoviePlayer() = default;

HostMoviePlayer* HostMoviePlayer::play(const std::string& file, const std::string& path, Ended ended)
{
    // The cast holds because `push` returns the very item it was given.
    return static_cast<HostMoviePlayer*>(HostOverlay::instance().push(
        std::make_unique<HostMoviePlayer>(file, path, HostClock::monotonicMicros(), std::move(ended))));
}

void HostMoviePlayer::close(bool closedByUser)
{
    if (!playing_)
        return;
    // Cleared before anything else, so that a second `close`, even one made from the callback,
    // returns at once.
    playing_ = false;
    movie_->stop();
    finish();
    // Moved to a local first, so that the member is already empty when the callback runs.
    Ended ended = std::move(ended_);
    ended_ = nullptr;
    if (ended)
        ended(closedByUser);
}

void HostMoviePlayer::touch(Touch phase, float x, float y)
{
    // The press must both start and end on the button; sliding off before release, or a cancelled
    // touch, closes nothing.
    const bool inside = HouseAdPanel::isOnCloseButton(widthPoints_, x, y);
    if (phase == Touch::Down)
        pressed_ = inside;
    else if (phase == Touch::Up && pressed_ && inside)
        close(true);
    if (phase == Touch::Up || phase == Touch::Cancel)
        pressed_ = false;
}

void HostMoviePlayer::back()
{
    close(true);
}

void HostMoviePlayer::update(uint64_t nowMicros)
{
    if (!playing_)
        return;
    switch (movie_->update(nowMicros)) {
    case MoviePlayback::State::Playing:
        break;
    case MoviePlayback::State::Ended:
        close(false);
        break;
    case MoviePlayback::State::Failed:
        HostLog::line("movie: cannot play " + file_ + ": " + movie_->reason());
        close(false);
        break;
    }
}

void HostMoviePlayer::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    // Kept for `touch`, which finds the button from the window's right edge.
    widthPoints_ = widthPoints;
    const float width = widthPoints * scale;
    const float height = heightPoints * scale;
    // Black around the picture (all of it before the first picture).
    const HostOverlay::Rect picture = movie_->draw(overlay, 0.0f, 0.0f, width, height);
    const float right = picture.x + picture.w;
    const float bottom = picture.y + picture.h;
    // Four strips surround the picture: in a 1000 x 500 window with an 800 x 500 picture at x 100,
    // the first two have no height and the others cover 0 to 100 and 900 to 1000. An empty picture
    // at the origin makes `bottom` 0, so the second strip fills the window.
    overlay.fillRect(0.0f, 0.0f, width, picture.y, 0.0f, 0.0f, 0.0f, 1.0f);
    overlay.fillRect(0.0f, bottom, width, height - bottom, 0.0f, 0.0f, 0.0f, 1.0f);
    overlay.fillRect(0.0f, picture.y, picture.x, picture.h, 0.0f, 0.0f, 0.0f, 1.0f);
    overlay.fillRect(right, picture.y, width - right, picture.h, 0.0f, 0.0f, 0.0f, 1.0f);
    HouseAdPanel::drawCloseButton(overlay, widthPoints, scale);
}

std::string HostMoviePlayer::dumpLine() const
{
    return "movie file=" + file_ + " state=" + (playing_ ? "playing" : "ended");
}
