#pragma once

#include "platform/host/HouseOfferWallPanel.h"

#include <map>
#include <string>
#include <vector>

// The bundle's house ads catalogue ("ads/house_ads.xml"):
//   <HouseAds>
//     <Video file="house_video.mp4"/>
//     <Interstitial file="a.png" title="..."/>...
//     <Wall name="nativex"><Offer title="..." title_key="KEY" credit="25"/>...</Wall>...
//   </HouseAds>
// An offer's title is the text of its "title_key" in the localization files,
// the "title" where there is none. Files are named relative to the
// catalogue's folder and must stay inside it;
// an entry naming any other file, or an offer without a credit of 1 or more,
// is left out. A missing or unreadable catalogue is an empty one (one log
// line when it cannot be parsed).
class HouseAdCatalogue {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;

    struct Interstitial {
        std::string file; // full path
        std::string title;
    };

    // Reads the catalogue file at `path`.
    static HouseAdCatalogue read(const std::string& path);
    // Parses a catalogue's text; `folder` (ending in "/") is where its files lie.
    static HouseAdCatalogue parse(const std::string& text, const std::string& folder);

    // The video (a movie, full path), empty without one.
    const std::string& video() const { return video_; }
    const std::vector<Interstitial>& interstitials() const { return interstitials_; }
    // The offers of a wall, in catalogue order; none for an unknown wall.
    std::vector<HouseOfferWallPanel::Offer> offers(const std::string& wall) const;

private:
    std::string video_;
    std::vector<Interstitial> interstitials_;
    std::map<std::string, std::vector<HouseOfferWallPanel::Offer>> walls_;
};
