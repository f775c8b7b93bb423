#pragma once

#include "core/IUpdatable.h"
#include "core/JMutex.h"
#include "core/JTime.h"
#include "platform/audio/MusicDelegate.h"
#include "platform/audio/SoundInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Music;
class TiXmlElement;

// The background music, read from "sounds/music.xml": named tracks and play
// lists of them. One list is current; switching lists crossfades linearly from
// the old one to the new one. One track can also play on its own (single-track
// mode), which pauses the lists until it ends or is stopped. Named switches
// silence the music: it plays only while every switch that was ever set is on.
//
// Threads: load runs on the set-up thread under the manager's mutex; everything
// else on the main thread.
class MusicManager : public IUpdatable, public MusicDelegate {
public:
    class PlayList : public IUpdatable {
    public:
        enum Order { InTurn = 0, Shuffle = 1 };
        enum Fade { FadeNone = 0, FadeIn = 1, FadeOut = 2 };
        static constexpr uint32_t kNone = 0xFFFFFFFFu;

        struct Item {
            SoundInfo* track;
            std::string name;
            int min;
            int max;
        };

        explicit PlayList(const std::string& id) : id_(id) {}

        // Moves on after the current item has ended.
        void next();
        void start();
        void playCurrent();
        void pause();
        void setLevel(float level);
        void setFade(int fade);
        void update(JTime dt) override;

        const std::string& getId() const { return id_; }
        int getOrder() const { return order_; }
        bool isActive() const { return active_; }
        uint32_t getCurrent() const { return current_; }
        int getRepeats() const { return repeats_; }
        float getLevel() const { return level_; }
        int getFade() const { return fade_; }
        const std::vector<Item>& getItems() const { return items_; }

    private:
        friend class MusicManager;

        bool hasCurrent() const { return current_ < items_.size(); }
        Music* currentMusic() const;

        std::string id_;
        int order_ = InTurn;
        std::vector<Item> items_;
        bool active_ = false;
        uint32_t current_ = kNone;
        int plays_ = 0;
        int repeats_ = 0;
        float level_ = 1.0f;
        int fade_ = FadeNone;
        JTime fadeElapsed_;
        JTime fadeDuration_;
    };

    MusicManager() = default;
    ~MusicManager() override;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Reads the tracks and play lists (full path of the file).
    void load(const std::string& path);
    void update(JTime dt) override;

    // The "app" switch: the music option and the application's focus.
    void setMusicEnabled(bool enabled) { setSwitch("app", enabled); }
    void setSwitch(const std::string& name, bool on) { switches_[name] = on; }
    // A switch's state (on when never set).
    bool isSwitchOn(const std::string& name) const
    {
        auto found = switches_.find(name);
        return found == switches_.end() || found->second;
    }

    // Makes the list current, crossfading from the previous one.
    void playPlayList(const std::string& id);
    // Id of the current list, "" when there is none.
    std::string getPlayListId() const;

    // Plays one track on its own; false when a switch is off or the name is unknown.
    bool playTrack(const std::string& name);
    // Stops the single track when it has that name.
    void stopTrack(const std::string& name);
    std::string getTrackName() const;
    bool isTrackPlaying();
    JTime getTrackPosition();
    bool canSeekTrack();
    void seekTrack(const JTime& position);

    void trackFinished(Music* music) override;

    // For tests and the widget toolkit.
    const PlayList* getPlayList(const std::string& id) const;
    bool isSingleTrackMode() const { return singleTrack_; }
    JTime getCrossfade() const { return crossfade_; }
    bool hasTrack(const std::string& name) const { return tracks_.count(name) != 0; }

private:
    bool allowed() const;
    void readTrack(const TiXmlElement* element, const std::string& xmlPath);
    void readPlayLists(const TiXmlElement* root);
    static Music* musicOf(const SoundInfo& entry);

    JMutex mutex_;
    std::map<std::string, SoundInfo> tracks_;
    SoundInfo* selected_ = nullptr;
    std::string selectedName_;
    bool singleTrack_ = false;
    std::map<std::string, bool> switches_;
    std::map<std::string, std::unique_ptr<PlayList>> playLists_;
    PlayList* current_ = nullptr;
    PlayList* queued_ = nullptr;
    JTime crossfade_;
};
