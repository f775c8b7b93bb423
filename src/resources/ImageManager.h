#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class ScalingImage;

// STAND-IN for the image cache until it lands: synchronous and reference
// counted by name. `getImage` hands out the cached picture of a name, loading
// it at once from the first resolution folder that has it; `releaseImage`
// drops one count (pictures stay cached); `preloadImage` only records the
// request. Its owner replaces this file and keeps these calls.
class ImageManager {
public:
    ImageManager();
    ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // The picture of the name with one more reference; null for an empty name
    // or a picture that cannot be had.
    ScalingImage* getImage(const std::string& name, bool keepPixels = false);
    void releaseImage(const std::string& name);
    void preloadImage(const std::string& name, bool keepPixels, bool skip, int level);

    // For tests and the stand-in only: installs a picture under a name (owned).
    void addImage(const std::string& name, std::unique_ptr<ScalingImage> image);
    // The reference count of a name (0 when unknown).
    unsigned getReferenceCount(const std::string& name) const;
    const std::vector<std::string>& getPreloadRequests() const { return preloadRequests_; }

private:
    struct Entry {
        std::unique_ptr<ScalingImage> image;
        unsigned references = 0;
    };
    std::map<std::string, Entry> entries_;
    std::vector<std::string> preloadRequests_;
};
