/*
 * Plays background music either from play lists that fade into one another or as a single chosen
 * track that takes over from them. load fills the track table first and then the lists, whose
 * items point into that table. update is the engine: it serves the single track while there is
 * one, and otherwise swaps in a queued list, follows the on/off switches and advances the lists.
 * Requests such as playPlayList and playTrack mostly set state that later updates act on. The
 * manager owns the Music objects and is their delegate.
 */
#include "platform/audio/MusicManager.h"

#include "core/Device.h"
#include "core/JMutexLock.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundFactory.h"
#include "platform/audio/SoundManager.h"

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------- play lists

Music* MusicManager::PlayList::currentMusic() const
{
    return hasCurrent() ? MusicManager::musicOf(*items_[current_].track) : nullptr;
}

void MusicManager::PlayList::next()
{
    if (items_.empty())
        return;
    // Counts the play about to start and stays on the item while its repeats last: with 3 repeats,
    // two calls keep the item and the third moves on. The unsigned comparison turns a negative
    // repeat count into a huge one.
    ++plays_;
    if (static_cast<unsigned>(plays_) <= static_cast<unsigned>(repeats_))
        return;
    const uint32_t count = static_cast<uint32_t>(items_.size());
    if (order_ == Shuffle) {
        if (count < 2) {
            current_ = 0;
        } else {
            const uint32_t previous = current_;
            // Draws until the item differs from the last one, which needs at least two items to
            // end; the count check above ensures that.
            do {
                current_ = static_cast<uint32_t>(std::rand()) % count;
            } while (current_ == previous);
            const Item& item = items_[current_];
            // A maximum below the minimum (possible in a data file) counts as the minimum.
            const uint32_t min = static_cast<uint32_t>(item.min);
            const uint32_t max = static_cast<uint32_t>(std::max(item.max, item.min));
            // Picks from min to max inclusive: for 2 and 4 the remainder is taken by 3, so a
            // remainder of 1 gives 3 plays.
            repeats_ = static_cast<int>(min + static_cast<uint32_t>(std::rand()) % (max - min + 1u));
        }
    } else {
        // Starts at the first item and wraps around after the last. In this order an item plays
        // once per round, whatever its min and max say.
        current_ = (current_ == kNone || current_ + 1 >= count) ? 0 : current_ + 1;
        repeats_ = 1;
    }
    plays_ = 1;
}

void MusicManager::PlayList::start()
{
    active_ = true;
    // A list that was paused keeps its item, so starting it again goes on with the same track
    // instead of choosing a new one.
    if (!hasCurrent())
        next();
    playCurrent();
}

void MusicManager::PlayList::playCurrent()
{
    if (!hasCurrent())
        return;
    const Item& item = items_[current_];
    Trace::write("music", item.name);
    if (Music* music = musicOf(*item.track)) {
        // The track's own volume is scaled by the fade level: 0.8 at level 0.5 plays at 0.4.
        music->setPlaybackVolume(item.track->volume * level_);
        music->play();
    }
}

void MusicManager::PlayList::pause()
{
    if (!hasCurrent())
        return;
    // An inactive list is passed over by its update, so the paused track is not mistaken for one
    // that has ended.
    active_ = false;
    if (Music* music = currentMusic())
        music->pause();
}

void MusicManager::PlayList::setLevel(float level)
{
    level_ = level;
    if (hasCurrent())
        if (Music* music = currentMusic())
            music->setPlaybackVolume(items_[current_].track->volume * level);
}

void MusicManager::PlayList::setFade(int fade)
{
    fade_ = fade;
    fadeElapsed_ = JTime::zero;
    // A fade-out begins at the level reached so far, so a fade-in interrupted at 0.4 goes down
    // from 0.4 without a jump.
    const float startLevel = fade == FadeIn ? 0.0f : fade == FadeNone ? 1.0f : level_;
    if (startLevel != level_)
        setLevel(startLevel);
}

void MusicManager::PlayList::update(JTime dt)
{
    if (!hasCurrent() || !active_)
        return;
    const JTime remaining = fadeDuration_ - fadeElapsed_;
    float level = level_;
    if (fade_ == FadeOut) {
        if (remaining <= JTime::zero || level_ <= 0.0f) {
            fadeElapsed_ = JTime::zero;
            fade_ = FadeNone;
            pause();
            level = 0.0f;
        } else {
            // Takes off the share of the remaining time that this frame covers, which makes the
            // fade linear: over 0.5 seconds with frames of 0.1, level 1 drops by 1/5 to 0.8, then
            // by 1/4 of that to 0.6.
            level = level_ - level_ * static_cast<float>(dt.ratio(remaining));
            fadeElapsed_ += dt;
        }
    } else if (fade_ == FadeIn) {
        if (remaining <= JTime::zero || level_ >= 1.0f) {
            fadeElapsed_ = JTime::zero;
            fade_ = FadeNone;
            level = 1.0f;
        } else {
            level = level_ + (1.0f - level_) * static_cast<float>(dt.ratio(remaining));
            fadeElapsed_ += dt;
        }
    }
    // A frame longer than the remaining time would carry the level past 0 or 1.
    level = std::clamp(level, 0.0f, 1.0f);
    if (level != level_)
        setLevel(level);

    Music* music = currentMusic();
    // Lists notice the end of a track by polling here. The active_ test matters because a fade-out
    // may have paused the list a few lines above.
    if (active_ && music && !music->isPlaying()) {
        next();
        playCurrent();
        music = currentMusic();
    }
    if (music)
        music->update(dt);
}

// ---------------------------------------------------------------- manager

MusicManager::~MusicManager()
{
    // Lists go first, since their items point at the entries of tracks_.
    playLists_.clear();
    for (auto& [name, entry] : tracks_) {
        BaseSound* sound = entry.getSound();
        entry.setSound(nullptr);
        delete sound;
    }
}

Music* MusicManager::musicOf(const SoundInfo& entry)
{
    // The cast is unchecked; it holds because readTrack stores only what newMusic returned.
    return static_cast<Music*>(entry.getSound());
}

bool MusicManager::allowed() const
{
    // One switch that is off silences the music; with no switches at all it is allowed.
    return std::all_of(switches_.begin(), switches_.end(), [](const auto& s) { return s.second; });
}

void MusicManager::readTrack(const TiXmlElement* element, const std::string& xmlPath)
{
    const std::string name = xmlAttrString(element, "name", "");
    if (name.empty())
        return;
    SoundInfo entry;
    entry.volume = xmlAttrFloat(element, "volume", 1.0f);
    const std::string file = xmlText(element, "");
    if (file.empty())
        return;
    entry.path = SoundManager::resolveFile(xmlPath, file);
    SoundFactory* factory = SoundFactory::instance();
    Music* music = factory ? factory->newMusic(entry.path) : nullptr;
    // A track that cannot be created gets no entry, and play list items naming it are skipped
    // later.
    if (!music)
        return;
    music->setVolume(entry.volume);
    music->setDelegate(this);
    entry.setSound(music);
    auto it = tracks_.find(name);
    if (it != tracks_.end()) {
        // A repeated name replaces the earlier track.
        delete it->second.getSound();
        // Assigning into the existing entry keeps its address, so list items that already point at
        // it now find the new track.
        it->second = entry;
    } else {
        tracks_.emplace(name, entry);
    }
}

void MusicManager::readPlayLists(const TiXmlElement* root)
{
    const TiXmlElement* lists = root->FirstChildElement("PlayLists");
    if (!lists)
        return;
    crossfade_ = JTime::fromSeconds(xmlAttrFloat(lists, "crossfade", 0.5f));
    Device* device = Device::instance();
    // Without overlap the fade-out and fade-in run one after the other, so each gets half: 0.5
    // seconds become 0.25 and 0.25.
    if (device && !device->canOverlapMusic())
        crossfade_ /= 2.0;
    for (const TiXmlElement* e = lists->FirstChildElement("List"); e; e = e->NextSiblingElement("List")) {
        const std::string id = xmlAttrString(e, "id", "");
        if (id.empty() || playLists_.count(id))
            continue;  // the first list with an id wins
        auto list = std::make_unique<PlayList>(id);
        list->order_ = toUpper(xmlAttrString(e, "type", "")) == "SHUFFLE" ? PlayList::Shuffle : PlayList::InTurn;
        for (const TiXmlElement* i = e->FirstChildElement("Item"); i; i = i->NextSiblingElement("Item")) {
            const std::string name = xmlAttrString(i, "name", "");
            auto track = tracks_.find(name);
            if (track == tracks_.end())
                continue;
            list->items_.push_back({&track->second, name, xmlAttrInt(i, "min", 1), xmlAttrInt(i, "max", 1)});
        }
        if (!list->items_.empty())
            list->fadeDuration_ = crossfade_;
        playLists_.emplace(id, std::move(list));
    }
}

void MusicManager::load(const std::string& path)
{
    JMutexLock lock(mutex_);
    std::string text;
    if (Device* device = Device::instance())
        device->readResource(path, text);
    TiXmlDocument document;
    xmlParseDocument(document, text, path);
    const TiXmlElement* root = document.RootElement();
    if (root && root->ValueStr() == "Musics") {
        // Tracks must be read before the play lists, which look their items up by name. Nothing is
        // cleared first, so loading another file adds to what is already there.
        for (const TiXmlElement* e = root->FirstChildElement("Music"); e; e = e->NextSiblingElement("Music"))
            readTrack(e, path);
        readPlayLists(root);
    }
    selected_ = nullptr;
    selectedName_.clear();
}

void MusicManager::update(JTime dt)
{
    if (singleTrack_) {
        if (selected_)
            if (Music* music = musicOf(*selected_))
                music->update(dt);
        // Lists stay paused while a single track has the floor. Once singleTrack_ is false again,
        // a later update finds the current list inactive and starts it where it stopped.
        for (auto& [id, list] : playLists_)
            if (list->isActive())
                list->pause();
        return;
    }
    const bool on = allowed();
    if (queued_) {
        if (!current_) {
            current_ = queued_;
        } else if (current_->fade_ == PlayList::FadeNone) {
            current_ = queued_;
            current_->start();
            current_->setLevel(0.0f);
            current_->setFade(PlayList::FadeIn);
        }
        if (current_ == queued_)
            queued_ = nullptr;
    }
    // Compares what the switches want with what the list is doing, so it acts only on a change,
    // and the lists advance again from the next call.
    if (current_ && on != current_->isActive()) {
        if (on) {
            current_->start();
        } else {
            current_->pause();
            // A list still fading out would play on while the music is off:
            // its fade ends here.
            for (auto& [id, list] : playLists_) {
                if (list.get() != current_ && list->isActive() && list->fade_ == PlayList::FadeOut) {
                    list->pause();
                    list->fade_ = PlayList::FadeNone;
                    list->fadeElapsed_ = JTime::zero;
                    list->setLevel(0.0f);
                }
            }
        }
        return;
    }
    for (auto& [id, list] : playLists_)
        list->update(dt);
}

void MusicManager::playPlayList(const std::string& id)
{
    auto it = playLists_.find(id);
    if (it == playLists_.end() || it->second.get() == current_)
        return;
    PlayList* list = it->second.get();
    Device* device = Device::instance();
    const bool overlap = device && device->canOverlapMusic();
    if (overlap) {
        // With nothing playing there is nothing to blend with, so the list starts at full level;
        // otherwise both lists run at once, one falling and one rising.
        if (!current_) {
            list->setFade(PlayList::FadeNone);
            list->setLevel(1.0f);
        } else {
            current_->setFade(PlayList::FadeOut);
            list->setFade(PlayList::FadeIn);
        }
        current_ = list;
    } else if (current_) {
        current_->setFade(PlayList::FadeOut);
        // The new list waits for update to see the fade-out finish. Another request in the
        // meantime takes its place in the queue.
        queued_ = list;
        return;
    } else {
        list->setFade(PlayList::FadeNone);
        list->setLevel(1.0f);
        current_ = list;
    }
    current_->start();
    // A zero-time update applies the current state at once: if the music is switched off or a
    // single track is playing, the list just started is paused again straight away.
    update(JTime::zero);
}

std::string MusicManager::getPlayListId() const
{
    // While a list is queued this is still the id of the one fading out.
    return current_ ? current_->getId() : std::string();
}

const MusicManager::PlayList* MusicManager::getPlayList(const std::string& id) const
{
    auto it = playLists_.find(id);
    return it == playLists_.end() ? nullptr : it->second.get();
}

bool MusicManager::playTrack(const std::string& name)
{
    if (!allowed())
        return false;
    auto it = tracks_.find(name);
    if (it == tracks_.end())
        return false;
    Trace::write("music", name);
    // The list is paused, not stopped, so it can go on after the track. If a single track was
    // already chosen, update has the lists paused.
    if (!singleTrack_ && current_)
        current_->pause();
    selected_ = &it->second;
    selectedName_ = name;
    if (Music* music = musicOf(*selected_)) {
        music->setPlaybackVolume(selected_->volume);
        music->play();
    }
    singleTrack_ = true;
    return true;
}

void MusicManager::stopTrack(const std::string& name)
{
    // The name has to match, so a late stop for an earlier track does not cut off the one chosen
    // since.
    if (!singleTrack_ || !selected_ || selectedName_ != name)
        return;
    if (Music* music = musicOf(*selected_))
        music->stop();
    selected_ = nullptr;
    selectedName_.clear();
    singleTrack_ = false;
}

std::string MusicManager::getTrackName() const
{
    return selected_ ? selectedName_ : std::string();
}

bool MusicManager::isTrackPlaying()
{
    if (!singleTrack_ || !selected_)
        return false;
    Music* music = musicOf(*selected_);
    return music && music->isPlaying();
}

JTime MusicManager::getTrackPosition()
{
    if (!singleTrack_ || !selected_)
        return JTime::zero;
    Music* music = musicOf(*selected_);
    return music ? music->getPosition() : JTime::zero;
}

bool MusicManager::canSeekTrack()
{
    if (!selected_)
        return false;
    Music* music = musicOf(*selected_);
    return music && music->canSeek();
}

void MusicManager::seekTrack(const JTime& position)
{
    if (!singleTrack_ || !selected_)
        return;
    if (Music* music = musicOf(*selected_))
        music->seek(position);
}

void MusicManager::trackFinished(Music* music)
{
    // Tracks ending inside a play list do not match and are ignored here, as the list moves on by
    // itself. For the single track, clearing the state hands the music back to the lists.
    if (selected_ && musicOf(*selected_) == music) {
        singleTrack_ = false;
        selected_ = nullptr;
        selectedName_.clear();
    }
}
