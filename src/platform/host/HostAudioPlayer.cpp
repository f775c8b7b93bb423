/*
 * Plays one clip on one mixer channel and tracks the position in bytes of output. A position is
 * startOffset_ plus what has been consumed since the start, so stopping folds the consumed bytes
 * into the offset and playing again resumes there. While it plays, the channel table holds a
 * shared_ptr to the player, which keeps it alive without other owners. A play ends through
 * haltLocked(), finishPlay() or detach(), and play numbers tell a current report from an old one.
 * Methods ending in Locked expect mutex_ to be held.
 */
#include "platform/host/HostAudioPlayer.h"

#include "platform/host/HostAudio.h"
#include "platform/host/HostAudioClip.h"
#include "platform/host/HostClock.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs on the mixer's thread for every block a music channel plays.
void SDLCALL hostAudioCountBytes(int, void*, int len, void* counter)
{
    // The block itself is left unchanged. Relaxed order is enough because the count guards no
    // other data.
    if (len > 0)
        static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(static_cast<uint64_t>(len),
                                                                 std::memory_order_relaxed);
}

} // namespace

std::shared_ptr<HostAudioPlayer> HostAudioPlayer::create(Kind kind, std::shared_ptr<HostAudioClip> clip)
{
    return std::shared_ptr<HostAudioPlayer>(new HostAudioPlayer(kind, std::move(clip)));
}

HostAudioPlayer::HostAudioPlayer(Kind kind, std::shared_ptr<HostAudioClip> clip)
    : kind_(kind), clip_(std::move(clip))
{
}

HostAudioPlayer::~HostAudioPlayer()
{
    // A playing player is owned by its channel, so nothing plays here any more.
    freeViewLocked();
}

void HostAudioPlayer::setDelegate(std::weak_ptr<Delegate> delegate)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    delegate_ = std::move(delegate);
}

void HostAudioPlayer::setClip(std::shared_ptr<HostAudioClip> clip)
{
    // Halting releases the channel's reference, which may be the last one. `keep` is declared
    // before the lock, so the mutex is unlocked before the player can be destroyed.
    auto keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The channel reads straight from the old clip's memory, so it has to stop before the clip is
    // let go.
    if (playing_)
        haltLocked();
    freeViewLocked();
    clip_ = std::move(clip);
    startOffset_ = 0;
    bytesPlayed_.store(0, std::memory_order_relaxed);
}

bool HostAudioPlayer::hasClip() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return clip_ != nullptr;
}

bool HostAudioPlayer::prepareToPlay()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return clip_ != nullptr && HostAudio::isOpen();
}

void HostAudioPlayer::setNumberOfLoops(int loops)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Values below -1 become -1, which the mixer takes as endless. The setting is read when a play
    // starts, so changing it does not affect a sound already running.
    loops_ = loops < -1 ? -1 : loops;
}

int HostAudioPlayer::numberOfLoops() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return loops_;
}

static int hostAudioMixVolume(float volume)
{
    // The mixer's scale runs from 0 to 128: 0.5 gives 64, and 1.5 is cut to 1.0 and gives 128. The
    // player's own volume_ keeps the uncut value.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void HostAudioPlayer::setVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    volume_ = volume;
    if (playing_)
        Mix_Volume(channel_, hostAudioMixVolume(volume_));
}

float HostAudioPlayer::volume() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return volume_;
}

bool HostAudioPlayer::play()
{
    auto keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (playing_)
        return true;
    return startLocked();
}

// Starts from startOffset_ under a new play number. Each failure frees the view and channel taken
// so far and leaves the player stopped. The lock is held throughout, so a very short sound's
// finish report waits in finishPlay() until playing_ and play_ are set.
bool HostAudioPlayer::startLocked()
{
    if (!clip_ || !HostAudio::isOpen())
        return false;
    size_t offset = startOffset_;
    // A position at or past the end starts over from the beginning instead of playing nothing.
    if (offset >= clip_->size())
        offset = 0;
    freeViewLocked();
    Mix_Chunk* chunk = clip_->chunk();
    if (offset > 0) {
        // The view is a second chunk header pointing into the clip's samples, not a copy, so clip_
        // must outlive it.
        view_ = Mix_QuickLoad_RAW(const_cast<Uint8*>(clip_->data()) + offset,
                                  static_cast<Uint32>(clip_->size() - offset));
        if (!view_)
            return false;
        chunk = view_;
    }
    const bool music = kind_ == Kind::Music;
    const uint64_t play = HostAudio::nextPlayNumber();
    // Claimed before the mixer starts, because the finish callback ignores a channel whose slot is
    // empty.
    const int channel = HostAudio::claimChannel(shared_from_this(), music, play);
    if (channel < 0) {
        freeViewLocked();
        return false;
    }
    startOffset_ = offset;
    bytesPlayed_.store(0, std::memory_order_relaxed);
    playStartMicros_ = HostClock::monotonicMicros();
    // A mixer channel keeps the volume of whoever used it last, so it is set before the first
    // block plays.
    Mix_Volume(channel, hostAudioMixVolume(volume_));
    // The channel is idle, so the counter stays registered until this play ends.
    if (music)
        Mix_RegisterEffect(channel, hostAudioCountBytes, nullptr, &bytesPlayed_);
    // Music is played once whatever loops_ says; only effects repeat, where a count of 2 means
    // three passes.
    if (Mix_PlayChannel(channel, chunk, music ? 0 : loops_) < 0) {
        Mix_UnregisterAllEffects(channel);
        HostAudio::releaseChannel(channel, play);
        freeViewLocked();
        return false;
    }
    playing_ = true;
    channel_ = channel;
    play_ = play;
    return true;
}

void HostAudioPlayer::stop()
{
    auto keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (playing_)
        haltLocked();
}

void HostAudioPlayer::haltLocked()
{
    // Kept in locals because the fields are cleared before the halt, while the release still needs
    // both values.
    const int channel = channel_;
    const uint64_t play = play_;
    // Read while still playing: with a fixed frame step the position is the virtual one.
    const bool virtualPosition = HostClock::isFixed() && kind_ == Kind::Music;
    const size_t position = playedBytesLocked();
    // Marked first: the report the halt raises finds a play that is over.
    playing_ = false;
    channel_ = -1;
    Mix_HaltChannel(channel);
    // On a real clock the counter is read again after the halt, since the mixer may have taken
    // another block meanwhile. The virtual position cannot be read here, as playing_ is already
    // false, so the earlier reading is used.
    startOffset_ = virtualPosition ? position : playedBytesLocked();
    bytesPlayed_.store(0, std::memory_order_relaxed);
    HostAudio::releaseChannel(channel, play);
    freeViewLocked();
}

bool HostAudioPlayer::isPlaying() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return playing_;
}

int HostAudioPlayer::channel() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return channel_;
}

// Effects register no byte counter, so their position stays at startOffset_ during a play. With a
// fixed clock, playing music is measured by that clock instead of by the mixer's real progress.
size_t HostAudioPlayer::playedBytesLocked() const
{
    uint64_t consumed = bytesPlayed_.load(std::memory_order_relaxed);
    if (HostClock::isFixed() && playing_ && kind_ == Kind::Music) {
        const uint64_t now = HostClock::monotonicMicros();
        const uint64_t elapsed = now > playStartMicros_ ? now - playStartMicros_ : 0;
        const int rate = HostAudio::bytesPerSecond();
        const int frame = HostAudio::bytesPerFrame();
        // After 16000 microseconds at 176400 bytes per second this gives 2822 bytes, cut below to
        // 2820 so that the position stays on a 4-byte frame.
        consumed = rate > 0 ? static_cast<uint64_t>(static_cast<double>(elapsed) * rate / 1e6) : 0;
        if (frame > 0)
            consumed -= consumed % static_cast<uint64_t>(frame);
    }
    size_t pos = startOffset_ + static_cast<size_t>(consumed);
    const size_t size = clip_ ? clip_->size() : 0;
    // Keeps the position within the clip, and at 0 when there is none.
    return std::min(pos, size);
}

double HostAudioPlayer::currentTime() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const int rate = HostAudio::bytesPerSecond();
    return rate > 0 ? static_cast<double>(playedBytesLocked()) / rate : 0.0;
}

size_t HostAudioPlayer::alignedOffset(double seconds) const
{
    const int rate = HostAudio::bytesPerSecond();
    const int frame = HostAudio::bytesPerFrame();
    // Written as a negated comparison so that NaN also gives 0.
    if (!(seconds > 0.0) || rate <= 0 || frame <= 0)
        return 0;
    const double bytes = seconds * rate;
    const double limit = clip_ ? static_cast<double>(clip_->size()) : 0.0;
    // Rounded, not cut: a position read back from the bytes played (61440
    // bytes as 0.3482993... s) gives the same byte, not the frame before it.
    size_t offset = static_cast<size_t>(std::llround(std::min(bytes, limit)));
    // An offset inside a frame would swap or split samples. For example, 0.01001 s is 1765.764
    // bytes, rounded to 1766 and cut to 1764.
    return offset - offset % static_cast<size_t>(frame);
}

void HostAudioPlayer::setCurrentTime(double seconds)
{
    auto keep = shared_from_this();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const bool wasPlaying = playing_;
    if (wasPlaying)
        haltLocked();
    // Set after the halt, which stores the old position in the same field. A running sound is then
    // started again as a new play, so a finish report from before the jump is ignored.
    startOffset_ = alignedOffset(seconds);
    bytesPlayed_.store(0, std::memory_order_relaxed);
    if (wasPlaying)
        startLocked();
}

double HostAudioPlayer::duration() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return clip_ ? clip_->duration() : 0.0;
}

// Called once the view's channel has ended or before a new view is made; calling it with no view
// does nothing.
void HostAudioPlayer::freeViewLocked()
{
    if (view_) {
        Mix_FreeChunk(view_);  // frees only the view, never the clip's data
        view_ = nullptr;
    }
}

// Ends a play that ran to its end and hands back the delegate for the caller to notify after the
// lock is gone. It returns false for a play already stopped or replaced, so no finish is announced
// for it.
bool HostAudioPlayer::finishPlay(uint64_t play, std::shared_ptr<Delegate>* delegate)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!playing_ || play_ != play)
        return false;
    *delegate = delegate_.lock();
    playing_ = false;
    channel_ = -1;
    // A sound that ran out rewinds, unlike a stopped one, so the next play() begins at the start.
    startOffset_ = 0;
    bytesPlayed_.store(0, std::memory_order_relaxed);
    freeViewLocked();
    return true;
}

// Used when the device closes: the table has already given up the slot, so there is no channel to
// release and no delegate call. The position is read while playing_ is still true, which the
// fixed-clock case needs, and is kept so that a later play() can resume there.
void HostAudioPlayer::detach(uint64_t play)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (playing_ && play_ == play) {
        const size_t position = playedBytesLocked();
        playing_ = false;
        channel_ = -1;
        startOffset_ = position;
        bytesPlayed_.store(0, std::memory_order_relaxed);
        freeViewLocked();
    }
}
