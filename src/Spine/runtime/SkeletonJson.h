#pragma once

#include <memory>
#include <string>

namespace skel {

class Atlas;
class SkeletonData;

// Reads skeleton JSON, resolving region attachments against an atlas (which
// may be null: attachments then have no page).
class SkeletonJson {
public:
    explicit SkeletonJson(const Atlas* atlas) : atlas_(atlas) {}

    // Null when the file cannot be read or is not a JSON object.
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& text);

private:
    const Atlas* atlas_;
};

} // namespace skel
