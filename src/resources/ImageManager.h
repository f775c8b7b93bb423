#pragma once

#include "core/EventListener.h"
#include "platform/host/HostWindow.h"
#include "resources/ImageCacheEntry.h"
#include "resources/ImageResolution.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class ImageLoaderThread;
class ScalingImage;

// The reference-counted cache of every picture drawn from the bundle. A name
// (a path below the resolution folders, with or without extension) is looked
// up level by level, the preferred folder first; files stored at half or a
// quarter of their size ("name_2", "name_4") and the per-device shrink list
// are taken into account. Pictures stay cached at zero references until a
// purge. A loader thread with its own GL context loads queued pictures ahead
// of use.
//
// Locks: `mutex_` guards the entries and is held only for map work and for
// making the texture of a picture decoded elsewhere; files are read and decoded
// outside it. The loader's request lock is never held together with it. The
// levels and the shrink list sit behind a small leaf lock of their own.
class ImageManager : public EventListener {
public:
    // On the main thread: when the host's main GL context is current here, the
    // loader gets a context in its share group. The loader starts at once.
    ImageManager();
    // Stops and joins the loader, then frees every cached picture.
    ~ImageManager() override;
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // Sets or replaces a level; levels between are left with an empty folder.
    void setResolution(int level, const ImageResolution& resolution);
    // A copy of the level; folder "" and scale 1 for a level that does not exist.
    ImageResolution getResolution(int level) const;
    int getResolutionCount() const;
    // Adds a name to the shrink list; a listed name keeps its first factor.
    void setShrinkFactor(const std::string& name, float factor);
    std::map<std::string, float> getShrinkFactors() const;
    // root + "/resolution/" + folder of the level + "/" + name (the data path of
    // the image at that level); false, leaving `out` alone, for no such level.
    bool appendResolutionPath(std::string& out, const std::string& root, const std::string& name, int level) const;

    // The picture with one more reference, found at the first level that has
    // it; null for an empty name or a picture that no level has.
    ScalingImage* getImage(const std::string& name, bool keepPixels = false);
    // The same for an exact file path (downloaded pictures), loaded through the
    // device; a path that fails is probed again on the next lookup.
    ScalingImage* getImageByPath(const std::string& path, bool keepPixels = false);
    // Give back one reference; the picture stays cached until a purge.
    void releaseImage(const std::string& name);
    void releaseImageByPath(const std::string& path);
    // Queues the name for the loader unless `skip`; returns at once. `level` is
    // kept as a hint.
    void preloadImage(const std::string& name, bool keepPixels, bool skip, int level);
    // Frees every picture nobody holds; true when one was freed.
    bool purgeUnused();
    // "system_aspect_changing_event" clears the levels. Never consumes.
    bool onEvent(const Event& event) override;

    // The loader's work for one request: loads the name at the first level
    // that has it, counting no reference. A picture already cached is left alone.
    void loadInBackground(const std::string& name, bool keepPixels, int level);
    // Stops and joins the loader and destroys its GL context; later preloads
    // are dropped. Called at exit and by the destructor.
    void stopLoader();

    // --- for tests and tools; the game does not use these.
    struct EntryInfo {
        std::string key;
        ImageEntryState state = ImageEntryState::Loading;
        int refCount = 0;
    };
    // The key of a name at a level ("" for no such level), of a path.
    std::string getKey(const std::string& name, int level) const;
    static std::string getPathKey(const std::string& path);
    bool findEntry(const std::string& key, EntryInfo& info) const;
    // Every entry, by key.
    std::vector<EntryInfo> dumpEntries() const;
    // Called for every load of an entry, with its key, on the loading thread,
    // while the cache lock is held: keep it short and leave the cache alone.
    using TraceHook = std::function<void(const std::string& key, std::thread::id thread)>;
    void setTraceHook(TraceHook hook);
    // While held the loader serves no request.
    void holdLoader(bool held);
    // The names queued for the loader and not served yet, oldest first.
    std::vector<std::string> getPreloadRequests();
    // Installs a picture (owned) as loaded under the name at the preferred
    // level, or under the name itself while there are no levels.
    void addImage(const std::string& name, std::unique_ptr<ScalingImage> image);
    // The references of the entry a release of the name would act on; 0 when none.
    unsigned getReferenceCount(const std::string& name) const;

private:
    enum class Lookup { Found, Missing, Stop, NoLevel };
    struct LoadResult {
        std::unique_ptr<ScalingImage> image;
        int result = 1;
    };

    Lookup findImage(const std::string& name, bool byPath, bool keepPixels, int level, ScalingImage*& out);
    // A fresh synchronous load for the key, purging and retrying while texture
    // memory runs out. Called with `lock` held; returns with it held.
    Lookup loadFresh(std::unique_lock<std::mutex>& lock, const std::string& key, bool keyPrefixed,
                     const std::string& name, bool byPath, bool keepPixels, int level, ScalingImage*& out);
    LoadResult loadShrunk(const std::string& candidate, const std::string& half, const std::string& name,
                          bool keepPixels, bool byPath);
    LoadResult loadImageFile(const std::string& path, bool keepPixels, bool byPath, float downscale,
                             float multiplier);
    std::string getDoubleScalePath(const std::string& name, int level) const;
    static std::string suffixedName(const std::string& path, int suffix);
    // The entry a release acts on; null when none. Called with `mutex_` held.
    ImageCacheEntry* findReleaseEntry(const std::string& name, bool byPath);
    void releaseEntry(const std::string& name, bool byPath);
    // The key of the name at the level into `key`, the level's scale into
    // `scale`; whether a "/" was put in front of the path. False for no such level.
    bool levelKey(std::string& key, const std::string& name, int level, float& scale, bool& prefixed) const;
    float levelScale(int level) const;
    void trace(const std::string& key) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, ImageCacheEntry> entries_;
    TraceHook traceHook_;

    mutable std::shared_mutex levelsMutex_;
    std::vector<ImageResolution> resolutions_;
    std::map<std::string, float> shrinkFactors_;

    HostWindow::SharedContext loaderContext_;
    std::unique_ptr<ImageLoaderThread> loader_;
};
