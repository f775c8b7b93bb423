#pragma once

#include "core/JMutex.h"
#include "platform/audio/SoundInfo.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>

class SoundLoader;
class TiXmlElement;

// The sound library: named sound effects and voice lines read from
// "sounds/sounds.xml". A name may have several variants, one of which is
// chosen at random on each play. Sounds marked for preloading are made at
// load; the others are made by a loader thread on their first play (and again
// after a purge).
//
// Threads: load runs on the set-up thread; plays, stops, switches and purges
// on the main thread; loaders on threads of their own. The tables do not
// change after load, so plays look them up without the library lock.
class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Replaces both tables with the file's entries (full path of the file).
    void load(const std::string& path);
    // Starts a variant of the named effect; null when effects are off, the name
    // is unknown or the variant is still being loaded.
    void* playSound(const std::string& name, bool loop);
    // The same for voice lines.
    void* playVoice(const std::string& name, bool loop);
    // Stops the voice line's instance with that handle, or every instance of
    // every variant when the handle is null. Nothing while voices are off.
    void stopVoice(const std::string& name, void* handle);

    // The switches affect later plays only.
    void setSoundsEnabled(bool enabled) { soundsOn_.store(enabled); }
    void setVoicesEnabled(bool enabled) { voicesOn_.store(enabled); }
    bool isSoundsEnabled() const { return soundsOn_.load(); }
    bool isVoicesEnabled() const { return voicesOn_.load(); }

    // Voice entries, names and variants together.
    size_t getVoiceCount() const;

    // Waits for running loaders, then frees the sounds that load again on
    // demand (preload off). Preloaded sounds stay.
    void purge();
    // Deletes every sound and empties both tables.
    void clear();
    // Stops every playing instance of every sound and voice, then purges.
    void stopAll();

    // The full path of a file named in a sound or music file: beside that
    // file, or from the data root when the name starts with "/".
    static std::string resolveFile(const std::string& xmlPath, const std::string& file);

private:
    using Table = std::map<std::string, std::deque<SoundInfo>>;

    void* pickAndPlay(Table& table, const std::string& name, bool loop);
    bool readEntry(const TiXmlElement* element, const std::string& xmlPath, SoundInfo& entry);
    void removeFinishedLoaders();
    void joinLoaders();
    static void deleteSounds(Table& table, bool onlyLoadable);

    Table sounds_;
    Table voices_;
    std::deque<std::unique_ptr<SoundLoader>> loaders_;  // in start order
    std::atomic<bool> soundsOn_{true};
    std::atomic<bool> voicesOn_{true};
    JMutex mutex_;
};
