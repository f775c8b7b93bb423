/*
 * Builds one cache key per resolution level and moves each key through the entry states, so that
 * one thread reads a file while others wait for it. `getImage` tries the levels upward through
 * `findImage`, which serves hits and hands a missing key to `loadFresh`; that method and
 * `loadInBackground` both choose the file through `loadShrunk` and `loadImageFile`. A `Loading`
 * entry is a claim: the thread that inserted it works unlocked, then locks again to record the
 * outcome. Releases only lower a count, and `purgeUnused` does the freeing. `levelsMutex_` may be
 * taken while `mutex_` is held, never the other way round.
 */
#include "resources/ImageManager.h"

#include "core/Device.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/FileNames.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofImage.h"
#include "platform/host/HostFiles.h"
#include "resources/ImageLoaderThread.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>

namespace image_manager_detail {

// How long a lookup sleeps between two looks at an entry that another thread is loading.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

const std::string& dataRoot()
{
    // Without hooks the root is empty, so a level path then starts with "/" and needs no prefix.
    static const std::string none;
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getDataRoot() : none;
}

// Puts a "/" in front of a path that has none; true when it did.
bool prefixKey(std::string& key)
{
    if (!key.empty() && key[0] == '/')
        return false;
    key.insert(key.begin(), '/');
    return true;
}

bool hasPicture(int result)
{
    // A result without a texture still counts: the pixels are decoded, and the entry can wait as
    // `TexturePending`.
    return result == OF_IMAGE_LOADED || result == OF_IMAGE_NO_TEXTURE;
}

// Whether the host's main context is current on this thread, so that a
// context in its share group can be made here.
bool mainContextIsCurrent(HostWindow* window)
{
    return window != nullptr && window->mainContext() != nullptr &&
           SDL_GL_GetCurrentContext() == window->mainContext();
}

// Whether the file the image load would open exists (a name whose last
// component has no "." is read with ".png", through the kit's data path).
bool fileExists(const std::string& path)
{
    // The dot is sought only after the last slash, so a dotted folder does not pass for an
    // extension: "v1.2/cat" has its slash at 4, the search starts at 5, and "v1.2/cat.png" is
    // probed.
    const size_t slash = path.rfind('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        return HostFiles::exists(ofToDataPath(path + ".png", false));
    return HostFiles::exists(ofToDataPath(path, false));
}

} // namespace image_manager_detail

ImageManager::ImageManager()
{
    HostWindow* window = HostWindow::mainWindow();
    if (image_manager_detail::mainContextIsCurrent(window))
        loaderContext_ = window->createSharedContext();
    // Created last, since its thread starts at once and calls back into this object; the context
    // must exist by then because the loader takes it in its constructor.
    loader_ = std::make_unique<ImageLoaderThread>(this, loaderContext_);
    subscribe(kSystemAspectChangingEvent);
}

ImageManager::~ImageManager()
{
    // The order matters: no event may arrive during teardown, and the loader must have ended
    // before the entries it writes to are cleared.
    unsubscribeAll();
    stopLoader();
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

void ImageManager::stopLoader()
{
    if (loader_ != nullptr) {
        loader_->stopAndJoin();
        // The null pointer is also the mark that makes later `preloadImage`, `holdLoader` and
        // `getPreloadRequests` calls do nothing.
        loader_.reset();
    }
    // The thread has ended: its context is current nowhere.
    if (loaderContext_)
        HostWindow::destroySharedContext(loaderContext_);
}

// ------------------------------------------------------------------ levels

void ImageManager::setResolution(int level, const ImageResolution& resolution)
{
    if (level < 0)
        return;
    std::unique_lock<std::shared_mutex> lock(levelsMutex_);
    // Grows to fit: level 3 on an empty list makes four levels, and lookups still try 0 to 2, with
    // the name directly below the resolution folder.
    if (static_cast<size_t>(level) >= resolutions_.size())
        resolutions_.resize(static_cast<size_t>(level) + 1);
    resolutions_[static_cast<size_t>(level)] = resolution;
}

ImageResolution ImageManager::getResolution(int level) const
{
    std::shared_lock<std::shared_mutex> lock(levelsMutex_);
    if (level < 0 || static_cast<size_t>(level) >= resolutions_.size())
        return ImageResolution();
    return resolutions_[static_cast<size_t>(level)];
}

int ImageManager::getResolutionCount() const
{
    std::shared_lock<std::shared_mutex> lock(levelsMutex_);
    return static_cast<int>(resolutions_.size());
}

void ImageManager::setShrinkFactor(const std::string& name, float factor)
{
    std::unique_lock<std::shared_mutex> lock(levelsMutex_);
    shrinkFactors_.emplace(name, factor);
}

std::map<std::string, float> ImageManager::getShrinkFactors() const
{
    std::shared_lock<std::shared_mutex> lock(levelsMutex_);
    return shrinkFactors_;
}

bool ImageManager::appendResolutionPath(std::string& out, const std::string& root, const std::string& name,
                                        int level) const
{
    std::shared_lock<std::shared_mutex> lock(levelsMutex_);
    if (level < 0 || static_cast<size_t>(level) >= resolutions_.size())
        return false;
    // The data path of "resolution" / folder / name, each joined with one "/".
    const std::string& folder = resolutions_[static_cast<size_t>(level)].folder;
    out += root;
    out += '/';
    out += kResolutionFolder;
    out += '/';
    // Outer slashes are trimmed to avoid doubled ones: root "/data", folder "/hd/" and name
    // "/ui/cat" give "/data/resolution/hd/ui/cat". A folder that is empty or only slashes adds no
    // part at all.
    const size_t folderEnd = folder.find_last_not_of('/');
    if (folderEnd != std::string::npos) {
        const size_t folderStart = folder.find_first_not_of('/');
        out.append(folder, folderStart, folderEnd + 1 - folderStart);
        out += '/';
    }
    const size_t nameStart = name.find_first_not_of('/');
    if (nameStart != std::string::npos)
        out.append(name, nameStart, std::string::npos);
    return true;
}

bool ImageManager::levelKey(std::string& key, const std::string& name, int level, float& scale, bool& prefixed) const
{
    // Cleared first because `appendResolutionPath` appends, and callers pass the same buffer again
    // for the next level.
    key.clear();
    if (!appendResolutionPath(key, image_manager_detail::dataRoot(), name, level))
        return false;
    // Takes `levelsMutex_` a second time, which works only because `appendResolutionPath` has
    // already let go of it. If the levels are cleared in between, the scale is 1.
    scale = levelScale(level);
    // The caller needs `prefixed` to get the real path back: root "data" gives the key
    // "/data/resolution/..." while the file to open has no leading slash.
    prefixed = image_manager_detail::prefixKey(key);
    return true;
}

float ImageManager::levelScale(int level) const
{
    std::shared_lock<std::shared_mutex> lock(levelsMutex_);
    if (level < 0 || static_cast<size_t>(level) >= resolutions_.size())
        return 1.0f;
    return resolutions_[static_cast<size_t>(level)].scale;
}

std::string ImageManager::getKey(const std::string& name, int level) const
{
    std::string key;
    float scale = 1.0f;
    bool prefixed = false;
    if (!levelKey(key, name, level, scale, prefixed))
        return std::string();
    return key;
}

std::string ImageManager::getPathKey(const std::string& path)
{
    std::string key = path;
    image_manager_detail::prefixKey(key);
    return key;
}

std::string ImageManager::getDoubleScalePath(const std::string& name, int level) const
{
    // Gives the name's path in the first level whose scale is exactly 2, for use by a level of
    // scale 1 or less. With scales {1, 2}, level 0 yields the path in level 1's folder and level 1
    // yields an empty string, which tells `loadShrunk` that there is no such file to try.
    std::string path;
    int half = -1;
    {
        // Scoped so that the lock is free again before `appendResolutionPath` takes it.
        std::shared_lock<std::shared_mutex> lock(levelsMutex_);
        if (level < 0 || static_cast<size_t>(level) >= resolutions_.size() ||
            resolutions_[static_cast<size_t>(level)].scale > 1.0f)
            return path;
        for (size_t i = 0; i < resolutions_.size() && half < 0; ++i)
            if (resolutions_[i].scale == 2.0f)
                half = static_cast<int>(i);
    }
    if (half >= 0 && !appendResolutionPath(path, image_manager_detail::dataRoot(), name, half))
        path.clear();
    return path;
}

bool ImageManager::onEvent(const Event& event)
{
    if (event.name == kSystemAspectChangingEvent) {
        std::unique_lock<std::shared_mutex> lock(levelsMutex_);
        // Only the levels go; cached pictures and the shrink list stay. Until `setResolution` is
        // called again, `getImage` sees no level and can find only pictures stored under the bare
        // name.
        resolutions_.clear();
    }
    return false;
}

// ------------------------------------------------------------------ lookups

ScalingImage* ImageManager::getImage(const std::string& name, bool keepPixels)
{
    if (name.empty())
        return nullptr;
    // Has no bound of its own: `findImage` answers `NoLevel` once the number passes the last
    // level.
    for (int level = 0;; ++level) {
        ScalingImage* image = nullptr;
        switch (findImage(name, false, keepPixels, level, image)) {
        case Lookup::Found:
            return image;
        case Lookup::Stop:
            // The picture exists at this level but its texture cannot be made here, so trying
            // further levels would be wrong: they could return a different file for the same name.
            return nullptr;
        case Lookup::Missing:
            break;
        case Lookup::NoLevel:
            // Past level 0 this means that every level has been tried without success.
            if (level > 0)
                return nullptr;
            // No levels at all: only a picture installed under the name itself.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                auto found = entries_.find(getPathKey(name));
                if (found == entries_.end() || found->second.state != ImageEntryState::Loaded)
                    return nullptr;
                ++found->second.refCount;
                return found->second.image.get();
            }
        }
    }
}

ScalingImage* ImageManager::getImageByPath(const std::string& path, bool keepPixels)
{
    if (path.empty())
        return nullptr;
    // `findImage` writes to it only on `Found`, so any other outcome returns null.
    ScalingImage* image = nullptr;
    findImage(path, true, keepPixels, 0, image);
    return image;
}

ImageManager::Lookup ImageManager::findImage(const std::string& name, bool byPath, bool keepPixels, int level,
                                             ScalingImage*& out)
{
    namespace d = image_manager_detail;
    // Built on every lookup: one buffer per thread keeps hits free of allocations.
    thread_local std::string key;
    float scale = 1.0f;
    bool prefixed = false;
    if (byPath) {
        key = name;
        prefixed = d::prefixKey(key);
        // An exact path belongs to no level, so it is drawn at the preferred level's scale.
        scale = levelScale(0);
    } else if (!levelKey(key, name, level, scale, prefixed)) {
        return Lookup::NoLevel;
    }

    ScalingImage* image = nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    // An entry that vanishes while this thread waits for it (a purge, or a
    // texture that could not be made) is loaded afresh once.
    bool freshLoadLeft = true;
    while (image == nullptr) {
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            if (!freshLoadLeft)
                return Lookup::Missing;
            freshLoadLeft = false;
            // A copy, because the thread-local buffer would change under `loadFresh` if anything
            // called during the load looked up another picture on this thread.
            const std::string stableKey = key;
            Lookup result = loadFresh(lock, stableKey, prefixed, name, byPath, keepPixels, level, image);
            if (result != Lookup::Found)
                return result;
            // Leaves the loop without counting: `loadFresh` already gave the entry this caller's
            // reference.
            break;
        }
        ImageCacheEntry& entry = found->second;
        switch (entry.state) {
        case ImageEntryState::Loaded:
            // Counted under the same lock that showed the entry as loaded, so a purge cannot free
            // the picture in between.
            ++entry.refCount;
            image = entry.image.get();
            break;
        case ImageEntryState::Failed:
            // A failure is remembered for names, so a repeated miss costs a map lookup and no file
            // access.
            return Lookup::Missing;
        case ImageEntryState::Loading:
            // Another thread reads the file: wait without the lock.
            lock.unlock();
            std::this_thread::sleep_for(d::kPollInterval);
            lock.lock();
            break;
        case ImageEntryState::TexturePending: {
            // Decoded on a thread without GL: this thread makes the texture.
            const int result = entry.image->loadImage(entry.image->getFileName(), !keepPixels);
            if (result == OF_IMAGE_LOADED) {
                entry.state = ImageEntryState::Loaded;
                ++entry.refCount;
                image = entry.image.get();
                break;
            }
            // Dropped after any failure, so a later lookup starts with a fresh load and does not
            // meet a half-made picture.
            entries_.erase(found);
            if (result == OF_IMAGE_NO_TEXTURE)
                return Lookup::Stop;
            if (result != OF_IMAGE_OUT_OF_MEMORY)
                return Lookup::Missing;
            // Out of texture memory: dropped, and loaded afresh below, which
            // purges and retries.
            break;
        }
        }
    }
    lock.unlock();
    // Set on every hit: `loadFresh` leaves the scale to this line, and a cached picture may have
    // been loaded before the levels were set anew.
    image->setScale(scale);
    out = image;
    return Lookup::Found;
}

ImageManager::Lookup ImageManager::loadFresh(std::unique_lock<std::mutex>& lock, const std::string& key,
                                             bool keyPrefixed, const std::string& name, bool byPath,
                                             bool keepPixels, int level, ScalingImage*& out)
{
    // Placed in the map before the lock is released, so that other threads asking for this key
    // wait and do not read the file too. The count of 1 is the caller's own reference.
    ImageCacheEntry& inserted = entries_[key];
    inserted.state = ImageEntryState::Loading;
    inserted.refCount = 1;
    trace(key);
    lock.unlock();

    const std::string candidate = keyPrefixed ? key.substr(1) : key;
    // Empty for exact paths, which have no counterpart in another level's folder.
    const std::string half = byPath ? std::string() : getDoubleScalePath(name, level);
    LoadResult loaded = loadShrunk(candidate, half, name, keepPixels, byPath);
    // Must run unlocked, since `purgeUnused` takes `mutex_` itself. The loop ends because each
    // further try needs at least one picture freed; when none is left to free, the load counts as
    // failed.
    while (loaded.result == OF_IMAGE_OUT_OF_MEMORY && purgeUnused())
        loaded = loadShrunk(candidate, half, name, keepPixels, byPath);

    lock.lock();
    // Nobody removes a `Loading` entry.
    ImageCacheEntry& entry = entries_[key];
    if (loaded.result == OF_IMAGE_LOADED && loaded.image != nullptr) {
        entry.image = std::move(loaded.image);
        entry.state = ImageEntryState::Loaded;
        out = entry.image.get();
        return Lookup::Found;
    }
    if (loaded.result == OF_IMAGE_NO_TEXTURE && loaded.image != nullptr) {
        // No GL on this thread: a later lookup on a GL thread makes the texture.
        entry.image = std::move(loaded.image);
        entry.state = ImageEntryState::TexturePending;
        // No pointer is handed out, so the reference taken above is given back; a purge may drop
        // the picture before any thread makes its texture.
        entry.refCount = 0;
        return Lookup::Stop;
    }
    if (byPath) {
        // The file may still arrive (a download): the next lookup probes again.
        entries_.erase(key);
        return Lookup::Missing;
    }
    // Kept as a marker so later lookups go straight to the next level. Purges leave it in place,
    // because it holds no picture to free.
    entry.state = ImageEntryState::Failed;
    entry.refCount = 0;
    return Lookup::Missing;
}

ImageManager::LoadResult ImageManager::loadShrunk(const std::string& candidate, const std::string& half,
                                                  const std::string& name, bool keepPixels, bool byPath)
{
    // Zero stands for a name that is not listed; such a picture loads at its stored size.
    float factor = 0.0f;
    {
        std::shared_lock<std::shared_mutex> lock(levelsMutex_);
        auto listed = shrinkFactors_.find(name);
        if (listed != shrinkFactors_.end())
            factor = listed->second;
    }
    if (factor == 0.0f)
        return loadImageFile(candidate, keepPixels, byPath, 1.0f, 1.0f);
    if (factor == 2.0f && !half.empty()) {
        // Prefers the file in the scale-2 folder, loaded as it is with its base scale doubled. If
        // that gives no picture, the candidate itself is loaded with a downscale of 2.
        LoadResult loaded = loadImageFile(half, keepPixels, byPath, 1.0f, 2.0f);
        if (loaded.image != nullptr)
            return loaded;
        return loadImageFile(candidate, keepPixels, byPath, 2.0f, 1.0f);
    }
    // Reached for other factors, and for a factor of 2 when there is no scale-2 path: a factor of
    // 3 loads the candidate with a downscale of 3.
    return loadImageFile(candidate, keepPixels, byPath, factor, 1.0f);
}

ImageManager::LoadResult ImageManager::loadImageFile(const std::string& path, bool keepPixels, bool byPath,
                                                     float downscale, float multiplier)
{
    LoadResult loaded;
    auto image = std::make_unique<ScalingImage>();
    if (downscale != 1.0f)
        image->setLoadDownscale(downscale);
    // For "ui/cat" this tries "ui/cat", "ui/cat_2" and "ui/cat_4" and stops at the first that
    // loads. The same image object serves all three, so the downscale set above applies to
    // whichever is found.
    for (int suffix : {1, 2, 4}) {
        const std::string file = suffix == 1 ? path : suffixedName(path, suffix);
        if (!image_manager_detail::fileExists(file)) {
            // Most names miss at some level or suffix: no decoder is asked, nothing is logged.
            loaded.result = OF_IMAGE_NOT_LOADED;
        } else if (byPath) {
            Device* device = Device::instance();
            loaded.result = device != nullptr ? device->loadImage(file, keepPixels ? 1u : 0u, image.get()) : 1;
            // Every failure by path becomes a plain miss, so path loads neither trigger a purge
            // and retry nor wait for a texture.
            if (loaded.result != OF_IMAGE_LOADED)
                loaded.result = OF_IMAGE_NOT_LOADED;
        } else {
            // The flag is inverted here: `loadImage` takes whether to drop the pixels, while the
            // callers pass whether to keep them.
            loaded.result = image->loadImage(file, !keepPixels);
        }
        if (image_manager_detail::hasPicture(loaded.result)) {
            // Makes up for a smaller stored file: suffix 2 found in the scale-2 folder (multiplier
            // 2) gives a base scale of 4, while an unsuffixed file with multiplier 1 keeps the
            // default.
            if (static_cast<float>(suffix) * multiplier > 1.0f)
                image->setBaseScale(static_cast<float>(suffix) * multiplier);
            loaded.image = std::move(image);
            return loaded;
        }
        // Stops here so that the next suffix cannot overwrite the result; `loadFresh` has to see
        // it to purge and try again.
        if (loaded.result == OF_IMAGE_OUT_OF_MEMORY)
            break;
    }
    return loaded;
}

std::string ImageManager::suffixedName(const std::string& path, int suffix)
{
    return path + "_" + std::to_string(suffix);
}

// ------------------------------------------------------------------ the loader

void ImageManager::preloadImage(const std::string& name, bool keepPixels, bool skip, int level)
{
    if (skip || name.empty() || loader_ == nullptr)
        return;
    // Only the request lock is taken here, so queuing does not wait for the cache or for a running
    // load.
    loader_->addRequest(name, keepPixels, level);
}

void ImageManager::loadInBackground(const std::string& name, bool keepPixels, int level)
{
    std::string key;
    // Climbs the levels as `getImage` does, but claims, loads and records each one itself; it ends
    // at the first picture or when the levels run out.
    for (int at = level;; ++at) {
        float scale = 1.0f;
        bool prefixed = false;
        if (!levelKey(key, name, at, scale, prefixed))
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto found = entries_.find(key);
            if (found != entries_.end()) {
                // Cached, or being loaded: nothing to do. Failed: the next level.
                if (found->second.state != ImageEntryState::Failed)
                    return;
                continue;
            }
            ImageCacheEntry& entry = entries_[key];
            entry.state = ImageEntryState::Loading;
            // Nobody holds a preloaded picture yet. A `getImage` that waits on this entry adds its
            // own reference once it is loaded.
            entry.refCount = 0;
            trace(key);
        }
        LoadResult loaded = loadShrunk(prefixed ? key.substr(1) : key, getDoubleScalePath(name, at), name,
                                       keepPixels, false);
        if (loaded.image != nullptr) {
            // Everything about the picture is set before anyone else can see it.
            loaded.image->setScale(scale);
            // The main context may draw the texture as soon as it is published:
            // this context's commands must have finished.
            if (loaded.result == OF_IMAGE_LOADED)
                glFinish();
        }
        // Taken again only after the decode and `glFinish`, so lookups of other pictures are not
        // held up by them.
        std::lock_guard<std::mutex> lock(mutex_);
        ImageCacheEntry& entry = entries_[key];
        if (loaded.image != nullptr && loaded.result == OF_IMAGE_LOADED) {
            entry.image = std::move(loaded.image);
            entry.state = ImageEntryState::Loaded;
            return;
        }
        if (loaded.image != nullptr && loaded.result == OF_IMAGE_NO_TEXTURE) {
            entry.image = std::move(loaded.image);
            entry.state = ImageEntryState::TexturePending;
            return;
        }
        // Marks this level as a miss for lookups and later preloads alike, then the loop moves on
        // to the next level.
        entry.state = ImageEntryState::Failed;
        entry.refCount = 0;
    }
}

// ------------------------------------------------------------------ releases and purges

ImageCacheEntry* ImageManager::findReleaseEntry(const std::string& name, bool byPath)
{
    thread_local std::string key;
    if (byPath) {
        key = name;
        image_manager_detail::prefixKey(key);
        auto found = entries_.find(key);
        if (found != entries_.end() && found->second.state != ImageEntryState::Failed)
            return &found->second;
    } else {
        float scale = 1.0f;
        bool prefixed = false;
        // A release carries no level, so the first entry that has not failed is taken: with level
        // 0 failed and level 1 loaded, level 1 is returned. Each `levelKey` call locks
        // `levelsMutex_` while the caller holds `mutex_`.
        for (int level = 0; levelKey(key, name, level, scale, prefixed); ++level) {
            auto found = entries_.find(key);
            if (found != entries_.end() && found->second.state != ImageEntryState::Failed)
                return &found->second;
        }
    }
    // Last resort is the bare name, the key that `addImage` uses while there are no levels. It may
    // return a failed entry, so callers must check the state.
    key = name;
    image_manager_detail::prefixKey(key);
    auto found = entries_.find(key);
    return found != entries_.end() ? &found->second : nullptr;
}

void ImageManager::releaseEntry(const std::string& name, bool byPath)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ImageCacheEntry* entry = findReleaseEntry(name, byPath);
    // Surplus releases are ignored and the count never drops below zero. An entry still loading is
    // skipped, as its count belongs to the thread that is loading it.
    if (entry != nullptr && entry->state == ImageEntryState::Loaded && entry->refCount > 0)
        --entry->refCount;
}

void ImageManager::releaseImage(const std::string& name)
{
    releaseEntry(name, false);
}

void ImageManager::releaseImageByPath(const std::string& path)
{
    releaseEntry(path, true);
}

bool ImageManager::purgeUnused()
{
    std::vector<std::unique_ptr<ScalingImage>> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            ImageCacheEntry& entry = it->second;
            // A `Loading` entry can also have a count of zero, from a preload, but must stay
            // because its loader will write the outcome into it.
            const bool holdsPicture =
                entry.state == ImageEntryState::Loaded || entry.state == ImageEntryState::TexturePending;
            if (holdsPicture && entry.refCount == 0) {
                // Only moved here; the list destroys the pictures when the function returns, after
                // the inner scope has released the lock.
                freed.push_back(std::move(entry.image));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The pictures (and their textures) go outside the lock.
    return !freed.empty();
}

// ------------------------------------------------------------------ for tests and tools

void ImageManager::trace(const std::string& key) const
{
    // Callers hold `mutex_`, which keeps `setTraceHook` from replacing the hook during the call.
    if (traceHook_)
        traceHook_(key, std::this_thread::get_id());
}

bool ImageManager::findEntry(const std::string& key, EntryInfo& info) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end())
        return false;
    info.key = key;
    info.state = found->second.state;
    info.refCount = found->second.refCount;
    return true;
}

std::vector<ImageManager::EntryInfo> ImageManager::dumpEntries() const
{
    std::vector<EntryInfo> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [key, entry] : entries_)
            all.push_back(EntryInfo{key, entry.state, entry.refCount});
    }
    // Sorted because the map has no stable order, and after unlocking because the copies no longer
    // need the cache.
    std::sort(all.begin(), all.end(), [](const EntryInfo& a, const EntryInfo& b) { return a.key < b.key; });
    return all;
}

void ImageManager::setTraceHook(TraceHook hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    traceHook_ = std::move(hook);
}

void ImageManager::holdLoader(bool held)
{
    if (loader_ != nullptr)
        loader_->setHeld(held);
}

std::vector<std::string> ImageManager::getPreloadRequests()
{
    return loader_ != nullptr ? loader_->getQueuedNames() : std::vector<std::string>();
}

void ImageManager::addImage(const std::string& name, std::unique_ptr<ScalingImage> image)
{
    // Built before `mutex_` is taken. The bare key used without levels is the one `getImage` falls
    // back to.
    std::string key = getKey(name, 0);
    if (key.empty())
        key = getPathKey(name);
    std::lock_guard<std::mutex> lock(mutex_);
    ImageCacheEntry& entry = entries_[key];
    entry.image = std::move(image);
    // The count is not touched: a new entry starts at zero, so a purge may free the picture until
    // `getImage` takes a reference.
    entry.state = ImageEntryState::Loaded;
}

unsigned ImageManager::getReferenceCount(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The cast is needed only because the shared search returns a writable entry; nothing is
    // changed through it here.
    ImageCacheEntry* entry = const_cast<ImageManager*>(this)->findReleaseEntry(name, false);
    return entry != nullptr ? static_cast<unsigned>(entry->refCount) : 0u;
}
