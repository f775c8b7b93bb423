#pragma once

#include <cstdint>
#include <memory>
#include <string>

class HostAudioPlayer;
class MovieSound;

// The audio device and its channel table: the only place that opens, closes and
// watches the mixer. The device is opened once (44100 Hz, signed 16-bit stereo,
// 1024-sample buffer) with 32 channels; the first four are reserved for music,
// which plays as ordinary chunks so that two tracks can overlap in a crossfade.
// Sound effects take any free channel after those.
//
// The mixer reports a finished channel on its own audio thread. That report is
// turned into a (channel, play number) pair and posted to the main thread, where
// the owning player handles it; a pair whose play has since been stopped or
// replaced is ignored.
//
// The movie on show plays its sound in the mixer's music stream, which the
// game's music (on channels) leaves free: the mixer's thread takes from the
// movie's buffer, as it mixes, the sound due on the movie's clock.
class HostAudio {
public:
    static constexpr int kChannelCount = 32;
    static constexpr int kMusicChannelCount = 4;

    // Opens the device; false, with SDL's reason in `error`, when it cannot.
    // Opening an open device succeeds at once.
    static bool open(std::string* error);
    // Halts every channel and closes the device. Players still marked as
    // playing are released silently.
    static void close();
    static bool isOpen();

    // Bytes of output per second and per frame (all channels of one sample).
    static int bytesPerSecond();
    static int bytesPerFrame();
    // The output's sample rate and channel count for signed 16-bit samples;
    // 0 while the device is closed or plays another sample format.
    static int outputRate();
    static int outputChannels();

    // Plays the movie's sound from now on in place of any other movie's;
    // null plays none.
    static void setMovieSound(std::shared_ptr<MovieSound> sound);
    // Stops the movie's sound when it is the one playing.
    static void removeMovieSound(const MovieSound* sound);

    // Whether another program's audio holds the output. The desktop never has
    // one; tests set it.
    static bool isOtherAudioPlaying();
    static void setOtherAudioPlaying(bool playing);

    // How many music channels (or effect channels) the mixer is playing now.
    static int playingChannels(bool music);

private:
    friend class HostAudioPlayer;

    static uint64_t nextPlayNumber();
    // Finds a free channel of the kind and records the player as its owner for
    // that play. -1 when every channel of the kind is taken.
    static int claimChannel(const std::shared_ptr<HostAudioPlayer>& player, bool music, uint64_t play);
    // Frees the channel when that play still owns it.
    static void releaseChannel(int channel, uint64_t play);
    // Main thread: the mixer said the channel finished during that play.
    static void deliverFinished(int channel, uint64_t play);
    static void postFinished(int channel, uint64_t play);
    // The mixer's finish callback.
    static void onChannelFinished(int channel);
    // The mixer's music hook: the movie's sound.
    static void mixMovieSound(void* unused, uint8_t* stream, int bytes);
};
