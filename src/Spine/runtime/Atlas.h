#pragma once

#include "Spine/runtime/AtlasPage.h"
#include "Spine/runtime/AtlasRegion.h"

#include <memory>
#include <string>
#include <vector>

namespace skel {

// The pages and regions of an atlas text. Page textures are made through the
// texture hook when the atlas is read and disposed when it is destroyed.
class Atlas {
public:
    // Reads the file through the file hook; null when it cannot be read.
    static std::unique_ptr<Atlas> readFile(const std::string& path);
    // Parses `text`; page paths are `folder` + "/" + page name (`folder` empty: the name).
    static std::unique_ptr<Atlas> parse(const std::string& text, const std::string& folder);

    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }

private:
    Atlas() = default;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<AtlasRegion> regions_;
};

} // namespace skel
