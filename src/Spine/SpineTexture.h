#pragma once

#include <string>

class ImageManager;
class ScalingImage;

// The picture of one atlas page, taken from the image cache (one reference,
// released when destroyed).
class SpineTexture {
public:
    // `pagePath` is the page's full path below the level-0 resolution folder.
    explicit SpineTexture(const std::string& pagePath);
    ~SpineTexture();
    SpineTexture(const SpineTexture&) = delete;
    SpineTexture& operator=(const SpineTexture&) = delete;

    // The cache name of the page: the path with the resolution folder prefix
    // (`levelFolder`, the full path of the level's folder) taken off, keeping
    // the separator that follows it; empty for a path outside that folder.
    static std::string pictureName(const std::string& pagePath, const std::string& levelFolder);

    const std::string& getName() const { return name_; }
    ScalingImage* getImage() const { return image_; }

private:
    std::string name_;
    ImageManager* cache_ = nullptr;
    ScalingImage* image_ = nullptr;
};
