/*
 * Turns an XML text into a catalogue of a video, interstitial pictures and named walls of offers.
 * Reading a file checks its size, derives its folder and passes both text and folder to the
 * parser, which joins that folder to the file names it accepts. An unusable document yields an
 * empty catalogue, while a bad entry costs only itself.
 */
#include "platform/host/HouseAdCatalogue.h"

#include "core/BalanceAmount.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "platform/host/HostFiles.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>


namespace {

// The file an entry names, as a full path; empty when it is missing or leaves
// the folder.
std::string containedFile(const TiXmlElement* entry, const std::string& folder)
{
    const char* file = entry->Attribute("file");
    if (file == nullptr || !isContainedRelativePath(file))
        return std::string();
    // Plain joining, so `folder` must be empty or end in a slash: "ads/" and "a.png" give
    // "ads/a.png".
    return folder + file;
}

} // namespace

HouseAdCatalogue HouseAdCatalogue::read(const std::string& path)
{
    std::string text;
    if (path.empty() || !HostFiles::readAll(path, text))
        return HouseAdCatalogue();
    if (text.size() > kMaxBytes) {
        ofLog(OF_LOG_WARNING, "house ads: %s is larger than 64 KiB; no catalogue", path.c_str());
        return HouseAdCatalogue();
    }
    // The slash stays in the folder: in "data/ads/house_ads.xml" the last one is at index 8, so
    // the first nine characters, "data/ads/", are kept. A bare file name gives an empty folder.
    const size_t slash = path.rfind('/');
    return parse(text, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

HouseAdCatalogue HouseAdCatalogue::parse(const std::string& text, const std::string& folder)
{
    HouseAdCatalogue catalogue;
    // Repeated here because parse can be given a text that did not come through read; exactly
    // kMaxBytes is still accepted.
    if (text.size() > kMaxBytes)
        return catalogue;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, "ads/house_ads.xml") || document.RootElement() == nullptr) {
        ofLog(OF_LOG_WARNING, "house ads: the catalogue cannot be parsed; no house pictures or offers");
        return catalogue;
    }
    const TiXmlElement* root = document.RootElement();
    // Only the first Video element counts; if its file is refused, no later one is tried.
    if (const TiXmlElement* video = root->FirstChildElement("Video"))
        catalogue.video_ = containedFile(video, folder);
    for (const TiXmlElement* entry = root->FirstChildElement("Interstitial"); entry != nullptr;
         entry = entry->NextSiblingElement("Interstitial")) {
        std::string file = containedFile(entry, folder);
        if (file.empty())
            continue;
        const char* title = entry->Attribute("title");
        catalogue.interstitials_.push_back({std::move(file), title != nullptr ? title : std::string()});
    }
    for (const TiXmlElement* wall = root->FirstChildElement("Wall"); wall != nullptr;
         wall = wall->NextSiblingElement("Wall")) {
        const char* name = wall->Attribute("name");
        if (name == nullptr)
            continue;
        // Walls with the same name add to one list, in document order.
        std::vector<HouseOfferWallPanel::Offer>& offers = catalogue.walls_[name];
        for (const TiXmlElement* offer = wall->FirstChildElement("Offer"); offer != nullptr;
             offer = offer->NextSiblingElement("Offer")) {
            const char* text = offer->Attribute("credit");
            uint64_t credit = 0;
            // The null test comes first because a std::string cannot be built from null. A refused
            // credit drops this offer alone.
            if (text == nullptr || !BalanceAmount::readCredit(std::string(text), credit)) {
                BalanceAmount::logRefusal("house ads", ("an offer's credit on the wall " + std::string(name)).c_str(),
                                          false);
                continue;
            }
            const char* title = offer->Attribute("title");
            const char* titleKey = offer->Attribute("title_key");
            offers.push_back({title != nullptr ? title : "Offer", static_cast<int64_t>(credit),
                              titleKey != nullptr ? titleKey : ""});
        }
    }
    return catalogue;
}

std::vector<HouseOfferWallPanel::Offer> HouseAdCatalogue::offers(const std::string& wall) const
{
    auto found = walls_.find(wall);
    // Returns a copy, so callers may change it freely. An unknown wall looks the same as one with
    // no accepted offers.
    return found != walls_.end() ? found->second : std::vector<HouseOfferWallPanel::Offer>();
}
