#pragma once

#include <cstdint>
#include <string>

// One featured banner: a picture of another game and the link a tap opens.
struct FeaturedBanner {
    std::string id;
    // Kept and written back; nothing here reads it.
    std::string target;
    std::string url;
    int32_t priority = 10000;
    // A web address or a picture path of the resolution folders.
    std::string image;
    int32_t reward = 0;
    // The picture could not be loaded; cleared when its download finishes.
    bool imageBroken = false;
    // Seconds of the game clock at the last tap; 0 when never tapped.
    uint64_t clickTime = 0;

    bool isValid() const { return !id.empty() && !image.empty(); }
};
