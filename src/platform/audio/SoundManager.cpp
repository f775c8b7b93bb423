/*
 * Fills two tables of named entries, effects and voices, from an XML file and starts a random
 * variant of a name on request. A play that finds a made sound starts it at once and returns its
 * handle; otherwise a loader thread is queued to make and play it, and the caller gets null. Purge
 * and clear join the loaders before deleting sounds, because loaders hold bare pointers to the
 * entries. The mutex covers the loader queue and the filling and clearing of the tables; lookups
 * during play do not take it, so load must not overlap with plays.
 */
#include "platform/audio/SoundManager.h"

#include "core/Device.h"
#include "core/JMutexLock.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundFactory.h"
#include "platform/audio/SoundLoader.h"

#include <cstdlib>

namespace soundmanager_detail {

bool allDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Looks at characters instead of converting, so a number of any length cannot overflow: "000"
// gives false and "010" gives true.
bool hasNonZeroDigit(const std::string& text)
{
    return text.find_first_not_of('0') != std::string::npos;
}

// "loop" is on only for a whole unsigned number other than 0 ("true" is off).
bool readLoop(const std::string& text)
{
    return allDigits(text) && hasNonZeroDigit(text);
}

// "preload" is off only for a whole number that is 0 and for an empty text;
// anything that is not a whole number ("true", "false", "2x") preloads.
bool readPreload(const std::string& text)
{
    if (text.empty())
        return false;
    if (!allDigits(text))
        return true;
    return hasNonZeroDigit(text);
}

} // namespace soundmanager_detail

SoundManager::SoundManager() = default;

SoundManager::~SoundManager()
{
    {
        JMutexLock lock(mutex_);
        removeFinishedLoaders();
    }
    // Clear joins the loaders still running: none may outlive the entries it uses.
    clear();
}

std::string SoundManager::resolveFile(const std::string& xmlPath, const std::string& file)
{
    std::string resolved = resolvePath(xmlPath, file);
    if (!resolved.empty() && resolved[0] != '/')
        if (ServiceHooks* hooks = ServiceHooks::instance())
            resolved = hooks->getDataPath(resolved);
    return resolved;
}

bool SoundManager::readEntry(const TiXmlElement* element, const std::string& xmlPath, SoundInfo& entry)
{
    const float volume = xmlAttrFloat(element, "volume", 1.0f);
    const std::string file = xmlText(element, "");
    // A missing attribute falls back to "0", so looping and preloading both have to be asked for.
    const bool loop = soundmanager_detail::readLoop(xmlAttrString(element, "loop", "0"));
    const bool preload = soundmanager_detail::readPreload(xmlAttrString(element, "preload", "0"));
    // Leaving here, before any sound is made, means a false result gives the caller nothing to
    // free.
    if (file.empty())
        return false;
    entry.path = resolveFile(xmlPath, file);
    entry.volume = volume;
    entry.loop = loop;
    entry.preload = preload;
    if (preload) {
        SoundFactory* factory = SoundFactory::instance();
        // When no sound comes back the entry is still kept, and its first play hands it to a
        // loader.
        if (Sound* sound = factory ? factory->newSound(entry.path, loop) : nullptr) {
            sound->setPlaybackVolume(volume);
            entry.setSound(sound);
        }
    }
    return true;
}

void SoundManager::load(const std::string& path)
{
    std::string text;
    Device* device = Device::instance();
    if (device)
        device->readResource(path, text);
    TiXmlDocument document;
    xmlParseDocument(document, text, path);

    // The old library goes even when the new file has no usable root, which leaves both tables
    // empty.
    clear();

    JMutexLock lock(mutex_);
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "Sounds")
        return;
    for (const TiXmlElement* e = root->FirstChildElement("Sound"); e; e = e->NextSiblingElement("Sound")) {
        const std::string name = xmlAttrString(e, "name", "");
        if (name.empty())
            continue;
        SoundInfo entry;
        // The table gets a copy with the same sound pointer; the local entry does not delete it,
        // so the table becomes its owner.
        if (readEntry(e, path, entry))
            sounds_[name].push_back(entry);
    }
    for (const TiXmlElement* e = root->FirstChildElement("Voice"); e; e = e->NextSiblingElement("Voice")) {
        const std::string name = xmlAttrString(e, "name", "");
        if (name.empty())
            continue;
        SoundInfo entry;
        if (!readEntry(e, path, entry))
            continue;
        // Without a device no file can be confirmed, so every voice is dropped.
        if (device && device->fileExists(entry.path)) {
            voices_[name].push_back(entry);
        } else {
            delete entry.getSound();  // a voice without its file is left out
        }
    }
}

void* SoundManager::playSound(const std::string& name, bool loop)
{
    if (!soundsOn_.load())
        return nullptr;
    return pickAndPlay(sounds_, name, loop);
}

void* SoundManager::playVoice(const std::string& name, bool loop)
{
    if (!voicesOn_.load())
        return nullptr;
    return pickAndPlay(voices_, name, loop);
}

void* SoundManager::pickAndPlay(Table& table, const std::string& name, bool loop)
{
    auto it = table.find(name);
    if (it == table.end() || it->second.empty())
        return nullptr;
    Trace::write("sound", name);
    std::deque<SoundInfo>& variants = it->second;
    // The empty check above keeps the modulo from dividing by zero; with 3 variants a random 7
    // picks index 1.
    SoundInfo& entry = variants[static_cast<size_t>(std::rand()) % variants.size()];
    if (BaseSound* sound = entry.getSound())
        return static_cast<Sound*>(sound)->start(loop);

    // Not made yet: a loader makes it and plays it once; the caller gets no handle.
    JMutexLock lock(mutex_);
    removeFinishedLoaders();
    // The loader keeps this address, which stays valid because the deque is left alone until clear
    // has joined the loaders.
    loaders_.push_back(std::make_unique<SoundLoader>(&entry, true));
    loaders_.back()->startThread(true, false);
    return nullptr;
}

void SoundManager::stopVoice(const std::string& name, void* handle)
{
    if (!voicesOn_.load())
        return;
    auto it = voices_.find(name);
    if (it == voices_.end())
        return;
    // The handle is offered to every variant that has a sound, as nothing here records which one
    // started it.
    for (SoundInfo& entry : it->second) {
        Sound* sound = static_cast<Sound*>(entry.getSound());
        if (!sound)
            continue;
        if (handle)
            sound->stopInstance(handle);
        else
            sound->stop();
    }
}

size_t SoundManager::getVoiceCount() const
{
    size_t count = 0;
    for (const auto& [name, variants] : voices_)
        count += variants.size();
    return count;
}

void SoundManager::removeFinishedLoaders()
{
    for (auto it = loaders_.begin(); it != loaders_.end();) {
        if ((*it)->isFinished())
            it = loaders_.erase(it);  // joins the thread, which has returned
        else
            ++it;
    }
}

void SoundManager::joinLoaders()
{
    // Passing false waits for each loader to run to its end without asking it to stop. The loader
    // locks its entry's mutex, not the library mutex the callers hold here.
    for (auto& loader : loaders_)
        loader->waitForThread(false);
    loaders_.clear();
}

void SoundManager::deleteSounds(Table& table, bool onlyLoadable)
{
    for (auto& [name, variants] : table) {
        for (SoundInfo& entry : variants) {
            if (onlyLoadable && entry.preload)
                continue;
            BaseSound* sound = entry.getSound();
            // With the pointer null, the next play of this entry takes the loader path again
            // instead of reaching a deleted sound.
            entry.setSound(nullptr);
            delete sound;
        }
    }
}

void SoundManager::purge()
{
    JMutexLock lock(mutex_);
    joinLoaders();
    deleteSounds(sounds_, true);
    deleteSounds(voices_, true);
}

void SoundManager::clear()
{
    JMutexLock lock(mutex_);
    joinLoaders();
    deleteSounds(sounds_, false);
    deleteSounds(voices_, false);
    sounds_.clear();
    voices_.clear();
}

void SoundManager::stopAll()
{
    for (Table* table : {&sounds_, &voices_})
        for (auto& [name, variants] : *table)
            for (SoundInfo& entry : variants)
                if (BaseSound* sound = entry.getSound())
                    sound->stop();
    purge();
}
