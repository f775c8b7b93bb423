#include "platform/ios/IOSMusic.h"

#include "platform/audio/MusicDelegate.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostAudioClip.h"
#include "platform/host/HostAudioPlayer.h"
#include "platform/host/HostLog.h"
#include "platform/host/MainThreadQueue.h"

#include <cstdio>

// The player's delegate: hands the end of the track to its music, if that still
// exists. Used on the main thread only.
class IOSMusic::IOSDelegate : public HostAudioPlayer::Delegate {
public:
    explicit IOSDelegate(IOSMusic* music) : music(music) {}
    void playerDidFinish(HostAudioPlayer&) override
    {
        if (music)
            music->finished();
    }

    IOSMusic* music;
};

IOSMusic::IOSMusic(const std::string& path) : Music(path), delegate_(std::make_shared<IOSDelegate>(this))
{
    // A file that cannot be opened leaves the track without a player: silent.
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        player_ = HostAudioPlayer::create(HostAudioPlayer::Kind::Music, nullptr);
        player_->setDelegate(delegate_);
    }
}

IOSMusic::~IOSMusic()
{
    delegate_->music = nullptr;
    if (player_)
        player_->setClip(nullptr);  // stops it and frees the data
}

void IOSMusic::finished()
{
    savedPosition_ = 0.0;
    // Nothing to resume after the end: the data goes until the next play.
    if (player_)
        player_->setClip(nullptr);
    if (MusicDelegate* delegate = getDelegate())
        delegate->trackFinished(this);
}

bool IOSMusic::ensureData()
{
    if (player_->hasClip())
        return true;
    if (!HostAudio::isOpen())
        return false;  // silent game; launch has logged why
    if (!undecodable_) {
        std::string error;
        if (auto clip = HostAudioClip::load(getPath(), &error)) {
            player_->setClip(std::move(clip));
            return true;
        }
        undecodable_ = true;
        HostLog::write("audioPlayerDecodeErrorDidOccur: %s", error.c_str());
    }
    // A track that does not decode ends at once, after the caller has returned.
    std::weak_ptr<IOSDelegate> weak = delegate_;
    MainThreadQueue::instance().post([weak] {
        if (auto delegate = weak.lock())
            if (delegate->music)
                delegate->music->finished();
    });
    return false;
}

void IOSMusic::sync(bool force)
{
    if (!player_)
        return;
    const bool wanted = playRequested_ && !HostAudio::isOtherAudioPlaying();
    const bool playing = player_->isPlaying();
    if (wanted == playing)
        return;
    if (wanted) {
        if (force && ensureData()) {
            player_->setCurrentTime(savedPosition_);
            player_->play();
        }
    } else {
        player_->stop();  // the saved position stays
    }
}

void IOSMusic::play()
{
    playRequested_ = true;
    sync(true);
}

void IOSMusic::stop()
{
    playRequested_ = false;
    if (player_)
        player_->setClip(nullptr);  // stops it; the position goes back to 0
    savedPosition_ = 0.0;
}

void IOSMusic::pause()
{
    playRequested_ = false;
    if (player_) {
        savedPosition_ = player_->currentTime();
        player_->stop();
    }
}

void IOSMusic::update(JTime)
{
    sync(false);
}

bool IOSMusic::isPlaying()
{
    return player_ && player_->isPlaying();
}

void IOSMusic::setPlaybackVolume(float volume)
{
    if (player_)
        player_->setVolume(volume);
}

JTime IOSMusic::getPosition()
{
    return player_ ? JTime::fromSeconds(player_->currentTime()) : JTime::zero;
}

void IOSMusic::seek(const JTime& position)
{
    if (player_)
        player_->setCurrentTime(position.seconds());
}

bool IOSMusic::hasData() const
{
    return player_ && player_->hasClip();
}
