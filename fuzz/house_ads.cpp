// Feeds outside input of the house ads to their readers: the catalogue, the
// clip catalogue "videoads.json", a clip path a layout names, and the offer
// wall's reward reply. The first byte picks the reader.
// Every file they keep must lie inside its folder; a credit is 1 to 2^31 - 1.
#include "FuzzTextDevice.h"

#include "ads/IOSSupersonic.h"
#include "ads/VideoAdManager.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/PathUtils.h"
#include "platform/host/HouseAdCatalogue.h"
#include "screens/ScreenServices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kFolder = "/bundle/ads/";

// Whether `path` is `folder` followed by a contained relative path.
bool inside(const std::string& path, const std::string& folder)
{
    return path.rfind(folder, 0) == 0 && isContainedRelativePath(path.substr(folder.size()));
}

class FuzzClipDevice : public FuzzTextDevice {
public:
    bool canShowVideoAd(const std::string&) override { return true; }
    bool playVideo(const std::string& path, VideoPlaybackDelegate*, bool) override
    {
        played.push_back(path);
        return true;
    }
    std::vector<std::string> played;
};

class FuzzClipServices : public ScreenServices {
public:
    std::string getDataPath(const std::string& relative) const override { return "/data/" + relative; }
    std::string getAspectPath(const std::string& relative) const override { return "/data/aspect/" + relative; }
};

struct FuzzClipWorld {
    FuzzClipDevice* device = new FuzzClipDevice;
    FuzzClipServices services;
    FuzzClipWorld()
    {
        device->served = {"videoads.json"};
        Device::setInstance(device);
        ScreenServices::setInstance(&services);
    }
};

FuzzClipWorld& world()
{
    static FuzzClipWorld* made = new FuzzClipWorld;
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const HouseAdCatalogue catalogue = HouseAdCatalogue::parse(text, kFolder);
        if (!catalogue.video().empty() && !inside(catalogue.video(), kFolder))
            abort();
        for (const HouseAdCatalogue::Interstitial& entry : catalogue.interstitials())
            if (!inside(entry.file, kFolder))
                abort();
        for (const char* wall : {"nativex", "supersonic"})
            for (const HouseOfferWallPanel::Offer& offer : catalogue.offers(wall))
                if (offer.credit < 1 || offer.credit > 2147483647)
                    abort();
        break;
    }
    case 1: {
        FuzzClipWorld& clips = world();
        clips.device->input = text;
        VideoAdManager videos;
        videos.load("videoads/videoads.json");
        for (const auto& [name, video] : videos.getVideos())
            if (video.files.empty())
                abort();
        for (const auto& [element, clip] : videos.getElementTriggers())
            if (element.empty() || videos.getVideos().count(clip) == 0)
                abort();
        break;
    }
    case 2: {
        // A clip path as a layout's button names it: played only inside the data folder.
        FuzzClipWorld& clips = world();
        clips.device->played.clear();
        clips.device->input = "{}";
        VideoAdManager videos;
        videos.load("videoads/videoads.json");
        const std::vector<std::string> clip{text};
        sendNamedEvent(kEventPlayVideoAd, EventValue(), EventValue(clip));
        for (const std::string& path : clips.device->played)
            if (!inside(path, "/data/"))
                abort();
        break;
    }
    default: {
        // Only a whole decimal number from 1 to 2^31 - 1 credits, and exactly
        // that much; leading zeros do not count, however many there are.
        const int credit = IOSSupersonic::parseReward(text);
        bool digits = !text.empty();
        for (char c : text)
            digits = digits && c >= '0' && c <= '9';
        const size_t first = text.find_first_not_of('0');
        const std::string number = first == std::string::npos ? std::string() : text.substr(first);
        const unsigned long long value =
            digits && number.size() <= 10 ? std::strtoull(number.c_str(), nullptr, 10) : 0;
        const long long expected = value >= 1 && value <= 2147483647ULL ? static_cast<long long>(value) : 0;
        if (credit != expected)
            abort();
        break;
    }
    }
    return 0;
}
