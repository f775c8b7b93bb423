#pragma once

#include "platform/audio/Music.h"

#include <memory>

class HostAudioPlayer;

// A music track on one reserved mixer channel. The file is checked at
// construction, decoded at the first play, kept while paused and freed when
// the track stops or ends. The track stays silent while another program's
// audio holds the output. Driven from the main thread.
class IOSMusic : public Music {
public:
    explicit IOSMusic(const std::string& path);
    ~IOSMusic() override;

    void play() override;
    void stop() override;
    void setPlaybackVolume(float volume) override;
    bool isPlaying() override;
    void update(JTime dt) override;
    void pause() override;
    JTime getPosition() override;
    bool canSeek() override { return true; }
    void seek(const JTime& position) override;

    // Whether the decoded data is held now.
    bool hasData() const;

private:
    class IOSDelegate;

    void sync(bool force);
    bool ensureData();
    void finished();

    std::shared_ptr<HostAudioPlayer> player_;  // null when the file cannot be read
    std::shared_ptr<IOSDelegate> delegate_;
    bool playRequested_ = false;
    double savedPosition_ = 0.0;               // seconds
    bool undecodable_ = false;
};
