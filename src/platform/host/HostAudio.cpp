/*
 * Owns the mixer device and a table saying which player holds which channel for which play. A
 * player claims a slot before it starts; when the channel ends, the mixer's thread posts the
 * channel and play number to the main thread, where the slot is matched again, the player updated,
 * the slot freed and the delegate told. Stopping or closing empties the slot first, so a report
 * that arrives late matches nothing. Movie sound takes a separate path through the music hook,
 * under its own mutex.
 */
#include "platform/host/HostAudio.h"

#include "platform/host/HostAudioPlayer.h"
#include "platform/host/HostClock.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/MovieSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A slot is free when `player` is null; `play` may keep an old number after a release, so it means
// nothing by itself.
struct HostAudioSlot {
    std::shared_ptr<HostAudioPlayer> player;  // owner of the channel's current play
    uint64_t play = 0;
};

// The atomics are read without a lock, from whichever thread asks. The table mutex comes after a
// player's own mutex in lock order, because players claim and release channels while holding
// theirs.
struct HostAudioState {
    std::mutex openMutex;                 // open and close
    std::mutex mutex;                     // the channel table; never held across a mixer call
    HostAudioSlot slots[HostAudio::kChannelCount];
    std::atomic<bool> open{false};
    std::atomic<int> bytesPerSecond{0};
    std::atomic<int> bytesPerFrame{0};
    std::atomic<int> rate{0};            // of signed 16-bit output, else 0
    std::atomic<int> channels{0};
    std::mutex movieMutex;               // the movie's sound; held only to copy or swap it
    std::shared_ptr<MovieSound> movieSound;
    std::atomic<bool> otherAudio{false};
    std::atomic<uint64_t> nextPlay{0};
};

// Never destroyed: the mixer's thread may still report while the process ends.
HostAudioState& hostAudioState()
{
    static HostAudioState* state = new HostAudioState;
    return *state;
}

} // namespace

// Runs on the mixer's thread, under its lock, for every channel that ends or is
// halted. It must not call the mixer: it only names the play and posts it.
void HostAudio::onChannelFinished(int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    HostAudioState& s = hostAudioState();
    uint64_t play = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.slots[channel].player)
            return;
        // The number is copied now because the slot may belong to another play by the time the
        // main thread handles the report.
        play = s.slots[channel].play;
    }
    postFinished(channel, play);
}

void HostAudio::postFinished(int channel, uint64_t play)
{
    // Only the two numbers are captured, so a queued report does not keep a player alive.
    MainThreadQueue::instance().post([channel, play] { HostAudio::deliverFinished(channel, play); });
}

bool HostAudio::open(std::string* error)
{
    HostAudioState& s = hostAudioState();
    std::lock_guard<std::mutex> lock(s.openMutex);
    if (s.open.load())
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error)
            *error = Mix_GetError();
        // Undoes the successful subsystem start, so a failed open leaves nothing held and can be
        // tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The sizes come from what the device reports. For 16-bit stereo at 44100 Hz a frame is 16 / 8
    // * 2 = 4 bytes and a second is 4 * 44100 = 176400 bytes.
    const int frame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    s.bytesPerFrame.store(frame);
    s.bytesPerSecond.store(frame * frequency);
    const bool signed16 = format == AUDIO_S16SYS && channels > 0;
    // Zero marks a format that 16-bit movie samples cannot be written in.
    s.rate.store(signed16 ? frequency : 0);
    s.channels.store(signed16 ? channels : 0);
    Mix_AllocateChannels(kChannelCount);
    // Keeps the first four channels out of the mixer's own search for a free one; claimChannel()
    // applies the same split to the table.
    Mix_ReserveChannels(kMusicChannelCount);
    Mix_ChannelFinished(&HostAudio::onChannelFinished);
    Mix_HookMusic(&HostAudio::mixMovieSound, nullptr);
    // Set last, so a player that sees the device open also finds the channels allocated and the
    // finish callback in place.
    s.open.store(true);
    return true;
}

void HostAudio::close()
{
    HostAudioState& s = hostAudioState();
    std::lock_guard<std::mutex> lock(s.openMutex);
    if (!s.open.load())
        return;
    // Halting reports every playing channel; those reports find empty slots.
    Mix_HaltChannel(-1);
    // The slots are moved out first because detach() locks the player. Doing that under the table
    // mutex would reverse the order used by a player that is stopping, and the two threads could
    // deadlock.
    std::vector<HostAudioSlot> taken;
    {
        std::lock_guard<std::mutex> tableLock(s.mutex);
        for (HostAudioSlot& slot : s.slots) {
            if (slot.player)
                taken.push_back(std::move(slot));
            slot = HostAudioSlot{};
        }
    }
    for (HostAudioSlot& slot : taken)
        slot.player->detach(slot.play);
    // Drops the table's hold on the players while the device is still open, since a player or clip
    // that dies here frees mixer chunks.
    taken.clear();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusic(nullptr, nullptr);
    // The byte rates are left as they were, so a detached player can still turn its offset into
    // seconds.
    s.rate.store(0);
    s.channels.store(0);
    s.open.store(false);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool HostAudio::isOpen()
{
    return hostAudioState().open.load();
}

int HostAudio::bytesPerSecond()
{
    return hostAudioState().bytesPerSecond.load();
}

int HostAudio::bytesPerFrame()
{
    return hostAudioState().bytesPerFrame.load();
}

int HostAudio::outputRate()
{
    return hostAudioState().rate.load();
}

int HostAudio::outputChannels()
{
    return hostAudioState().channels.load();
}

void HostAudio::setMovieSound(std::shared_ptr<MovieSound> sound)
{
    HostAudioState& s = hostAudioState();
    std::lock_guard<std::mutex> lock(s.movieMutex);
    // After the swap `sound` holds the previous movie's sound. Parameters outlive the local lock,
    // so its destructor cannot hold up the mixer's thread on this mutex.
    s.movieSound.swap(sound);
    // The previous one goes when `sound` does, after the lock.
}

void HostAudio::removeMovieSound(const MovieSound* sound)
{
    HostAudioState& s = hostAudioState();
    std::shared_ptr<MovieSound> removed;  // dropped after the lock
    std::lock_guard<std::mutex> lock(s.movieMutex);
    // Compared by address, so a movie that ends late cannot silence the one that replaced it.
    if (sound != nullptr && s.movieSound.get() == sound)
        removed = std::move(s.movieSound);
}

// Runs on the mixer's thread with the output silent; the channels are mixed
// over it afterwards.
void HostAudio::mixMovieSound(void*, uint8_t* stream, int bytes)
{
    std::shared_ptr<MovieSound> sound;
    {
        HostAudioState& s = hostAudioState();
        std::lock_guard<std::mutex> lock(s.movieMutex);
        // The copy keeps the sound alive through read() even if it is replaced meanwhile, and lets
        // the lock go before the reading starts.
        sound = s.movieSound;
    }
    if (sound != nullptr && bytes > 0)
        sound->read(stream, static_cast<size_t>(bytes), HostClock::steadyMicros());
}

bool HostAudio::isOtherAudioPlaying()
{
    return hostAudioState().otherAudio.load();
}

void HostAudio::setOtherAudioPlaying(bool playing)
{
    hostAudioState().otherAudio.store(playing);
}

int HostAudio::playingChannels(bool music)
{
    if (!isOpen())
        return 0;
    // Music covers channels 0 to 3 and effects 4 to 31. The count comes from the mixer, so it can
    // differ from the table while a finish report is still queued.
    const int first = music ? 0 : kMusicChannelCount;
    const int last = music ? kMusicChannelCount : kChannelCount;
    int count = 0;
    for (int channel = first; channel < last; ++channel)
        if (Mix_Playing(channel))
            ++count;
    return count;
}

uint64_t HostAudio::nextPlayNumber()
{
    // fetch_add returns the old value, so the first play is number 1 and 0 stays the mark of an
    // unused slot.
    return hostAudioState().nextPlay.fetch_add(1) + 1;
}

int HostAudio::claimChannel(const std::shared_ptr<HostAudioPlayer>& player, bool music, uint64_t play)
{
    HostAudioState& s = hostAudioState();
    const int first = music ? 0 : kMusicChannelCount;
    const int last = music ? kMusicChannelCount : kChannelCount;
    std::lock_guard<std::mutex> lock(s.mutex);
    for (int channel = first; channel < last; ++channel) {
        HostAudioSlot& slot = s.slots[channel];
        // The lowest free channel wins. A channel whose sound has ended still counts as taken
        // until the main thread has handled its report, so its owner is not overwritten early.
        if (!slot.player) {
            slot.player = player;
            slot.play = play;
            return channel;
        }
    }
    return -1;
}

void HostAudio::releaseChannel(int channel, uint64_t play)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    HostAudioState& s = hostAudioState();
    std::shared_ptr<HostAudioPlayer> released;  // dropped after the lock
    std::lock_guard<std::mutex> lock(s.mutex);
    HostAudioSlot& slot = s.slots[channel];
    // The number must match as well as the channel: if play 7 gave way to play 8 here, a late
    // release for 7 leaves 8 alone.
    if (slot.player && slot.play == play)
        released = std::move(slot.player);
}

void HostAudio::deliverFinished(int channel, uint64_t play)
{
    HostAudioState& s = hostAudioState();
    std::shared_ptr<HostAudioPlayer> player;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const HostAudioSlot& slot = s.slots[channel];
        // Copied out so that finishPlay() can lock the player without the table mutex being held;
        // the copy also keeps the player alive until its delegate has returned.
        if (slot.player && slot.play == play)
            player = slot.player;
    }
    if (!player)
        return;  // stopped by us, or the device closed
    std::shared_ptr<HostAudioPlayer::Delegate> delegate;
    const bool ended = player->finishPlay(play, &delegate);
    // Freed before the delegate is told, with no lock held here, so the delegate can start the
    // same player again and find this channel available.
    releaseChannel(channel, play);
    if (ended && delegate)
        delegate->playerDidFinish(*player);
}
