#pragma once

#include "resources/GroupImageRecord.h"
#include "types/ofPoint.h"

#include <cstdint>
#include <map>
#include <string>

class ImageManager;
class ScalingImage;

// The icons and colours of the element groups, cut from the sheets that a
// figure description ("groups/groups.xml") names. Loaded once on the main
// thread; the sheets are held in the image cache until destruction.
class GroupImagesManager {
public:
    GroupImagesManager() = default;
    virtual ~GroupImagesManager();
    GroupImagesManager(const GroupImagesManager&) = delete;
    GroupImagesManager& operator=(const GroupImagesManager&) = delete;

    // Reads the description at `path` (a data path); a missing or broken file
    // leaves no groups but still counts as loaded. Of a group in several
    // sheets, the sheet whose path sorts first gives its record.
    void load(const std::string& path);
    bool isLoaded() const { return loaded_; }

    // Copies; an empty region for an unknown group.
    ImageRegion getGroupRegion(const std::string& group) const;
    // 0xFFFFFFFF for an unknown group or one without colour.
    uint32_t getGroupColor(const std::string& group) const;
    float getMaxImageWidth() const { return maxSize_.x; }
    float getMaxImageHeight() const { return maxSize_.y; }
    // The sheet held for the path, asking the image cache the first time; null
    // for an empty path or a sheet the cache does not have.
    ScalingImage* getSheetImage(const std::string& path);

private:
    std::map<std::string, GroupImageRecord> groups_;
    std::map<std::string, ScalingImage*> sheets_;
    ofPoint maxSize_;
    bool loaded_ = false;
    // The cache the sheets are held in.
    ImageManager* cache_ = nullptr;
};
