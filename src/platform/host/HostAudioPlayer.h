#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class HostAudioClip;
struct Mix_Chunk;

// One audio player: a clip, a loop count, a volume, the channel it plays on
// and the position in the clip. Effects play on the unreserved channels, music
// on the reserved ones; a music player counts the bytes its channel has played,
// so its position can be read, saved and resumed.
//
// Thread use: any thread may call the operations; each takes the player's own
// lock, which callers may also hold around several calls to re-check a state.
// The delegate hears of a natural end on the main thread, never of a stop made
// by a call of ours.
class HostAudioPlayer : public std::enable_shared_from_this<HostAudioPlayer> {
public:
    enum class Kind { Effect, Music };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        // The play reached its end (or its data could not be played).
        virtual void playerDidFinish(HostAudioPlayer& player) = 0;
    };

    static std::shared_ptr<HostAudioPlayer> create(Kind kind, std::shared_ptr<HostAudioClip> clip);
    ~HostAudioPlayer();
    HostAudioPlayer(const HostAudioPlayer&) = delete;
    HostAudioPlayer& operator=(const HostAudioPlayer&) = delete;

    // The player reaches its delegate through a weak reference: a delegate that
    // is gone when a play ends is simply not told.
    void setDelegate(std::weak_ptr<Delegate> delegate);

    // Replaces the clip; a playing player is stopped first. Null drops the data.
    void setClip(std::shared_ptr<HostAudioClip> clip);
    bool hasClip() const;

    // True when the player has data and the device is open.
    bool prepareToPlay();
    // -1 plays forever, 0 once, n plays n more times.
    void setNumberOfLoops(int loops);
    int numberOfLoops() const;
    // 0..1, applied at once to a playing channel.
    void setVolume(float volume);
    float volume() const;

    // Starts at the current time. False when there is no data or no free channel.
    bool play();
    // Halts the channel. The position stays where it was.
    void stop();
    bool isPlaying() const;
    // The channel of the current play, -1 when not playing.
    int channel() const;

    // Position in seconds (music players; effects answer 0 after a play).
    double currentTime() const;
    // Moves the position; a playing player continues from there.
    void setCurrentTime(double seconds);
    double duration() const;

    // The player's own lock, for callers that re-check a state around a call.
    std::recursive_mutex& mutex() { return mutex_; }

private:
    friend class HostAudio;

    HostAudioPlayer(Kind kind, std::shared_ptr<HostAudioClip> clip);

    size_t alignedOffset(double seconds) const;
    size_t playedBytesLocked() const;
    void haltLocked();
    void freeViewLocked();
    bool startLocked();
    // The mixer finished the channel during `play`. True when that was the
    // current play, which then ended naturally; `delegate` is who to tell.
    bool finishPlay(uint64_t play, std::shared_ptr<Delegate>* delegate);
    // The device closed under a playing player.
    void detach(uint64_t play);

    const Kind kind_;
    mutable std::recursive_mutex mutex_;
    std::shared_ptr<HostAudioClip> clip_;
    std::weak_ptr<Delegate> delegate_;
    Mix_Chunk* view_ = nullptr;   // a chunk over the clip's data from an offset
    int loops_ = 0;
    float volume_ = 1.0f;
    bool playing_ = false;
    int channel_ = -1;
    uint64_t play_ = 0;           // number of the current or last play
    size_t startOffset_ = 0;      // byte offset the current play started from
    std::atomic<uint64_t> bytesPlayed_{0};  // counted on the mixer's thread
    // When the current play started, on the host clock: with a fixed frame step
    // the position follows the virtual clock, not what the device consumed, so
    // scripted runs read the same positions every time.
    uint64_t playStartMicros_ = 0;
};
