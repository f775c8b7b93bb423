#pragma once

#include "ads/PromoLinkTarget.h"

#include <cstdint>
#include <string>

class PromoEntry;
class PromoFile;

// One full-screen promotion: its priorities, files, link and text, read from
// a "fullscreen" entry of the promotion list.
struct FullscreenPromoItem {
    int32_t verticalPriority = 0;
    int32_t horizontalPriority = 0;
    const PromoEntry* entry = nullptr;
    const PromoFile* video = nullptr;
    const PromoFile* backgroundImage = nullptr;
    const PromoFile* logoImage = nullptr;
    PromoLinkTarget linkTarget;
    std::string linkUrl;
    std::string bodyText;

    // The entry's id; 0 without one.
    int32_t entryId() const;
    // Both pictures are named and stored in the documents folder; the movie
    // does not count.
    bool isReady() const;
};
