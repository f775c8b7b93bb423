/*
 * Keeps banners by id in banners_ and their show order in order_, with cursor_ one past the banner
 * handed out last. parse fills both from the file or from a text it is given, nextBanner walks the
 * order, and markClicked and markBroken report back on what it gave. Taps are saved to the
 * documents file. startDownloads requests the web pictures, and newResponse matches each reply
 * through pending_, the one member guarded by pendingLock_.
 */
#include "ads/FeaturedManager.h"

#include "ads/RemotePicture.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "graphics/ScreenScaler.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

size_t countBanners(const TiXmlNode* node)
{
    size_t count = 0;
    for (const TiXmlElement* banner = node->FirstChildElement("banner"); banner != nullptr;
         banner = banner->NextSiblingElement("banner"))
        ++count;
    return count;
}

// An attribute value between double quotes.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

uint64_t readUnsigned(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    // strtoull would accept a minus sign and wrap the value, so the text must begin with a digit.
    // "12ab" gives 12, "-5" gives 0.
    if (text == nullptr || *text < '0' || *text > '9')
        return 0;
    return std::strtoull(text, nullptr, 10);
}

uint64_t now()
{
    const int64_t seconds = ScreenServices::currentTime();
    // A clock at or below zero reads as 0, so the cast cannot turn a negative time into a huge
    // one.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

float pixelScale()
{
    return ScreenScaler::instance().getPixelScale();
}

} // namespace

FeaturedManager::FeaturedManager()
{
    // Only a list kept in the documents file is written again: the packaged
    // one stands where it is.
    writes_ = WriteRegistry::add("featured banners", {[this](bool ending) {
                                                          if (saveRetry_.writeAgain(ending))
                                                              save();
                                                      },
                                                      [this] {
                                                          ServiceHooks* hooks = ServiceHooks::instance();
                                                          if (hooks != nullptr &&
                                                              filePath_ == hooks->getDocumentsPath(kFileName))
                                                              save();
                                                      }});
}

FeaturedManager::~FeaturedManager()
{
    // The registered callbacks hold this, so they are withdrawn before anything else goes.
    writes_.reset();
}

void FeaturedManager::load()
{
    Device* device = Device::instance();
    std::string text;
    // Click times are read here, as this file is where save puts them.
    if (device != nullptr && device->readFile(filePath_, text))
        parse(text, true);
}

void FeaturedManager::parse(const std::string& text, bool withClicks)
{
    TiXmlDocument document;
    // Bounded in length and depth; a refused text holds no banner.
    xmlParseDocument(document, text, "featured banners");
    const TiXmlNode* holder = &document;
    size_t count = 0;
    if (const TiXmlElement* banners = document.FirstChildElement("Banners")) {
        holder = banners;
        count = countBanners(banners);
    }
    // An empty "Banners" also leads here. Without "result" the document itself is searched, which
    // is how the lines written by save, having no root element, are found again.
    if (count == 0) {
        holder = &document;
        if (const TiXmlElement* result = document.FirstChildElement("result"))
            holder = result;
        count = countBanners(holder);
    }
    // handedOut_ points into banners_, which may be cleared below.
    handedOut_ = nullptr;
    order_.clear();
    if (count == 0) {
        banners_.clear();
        cursor_ = 0;
        return;
    }
    std::vector<std::pair<int32_t, std::string>> ranked;
    for (const TiXmlElement* element = holder->FirstChildElement("banner"); element != nullptr;
         element = element->NextSiblingElement("banner")) {
        const std::string id = xmlAttrString(element, "id", "");
        if (id.empty())
            continue;
        // A known id keeps its entry, so its click time and broken mark outlast a new list. A
        // banner the new list lacks stays in banners_ but leaves order_, and so is neither shown
        // nor saved.
        FeaturedBanner& banner = banners_[id];
        banner.id = id;
        banner.url = xmlAttrString(element, "url", "");
        banner.target = xmlAttrString(element, "target", "");
        banner.image = xmlAttrString(element, "image", "");
        banner.reward = xmlAttrInt(element, "reward", 0);
        banner.priority = xmlAttrInt(element, "priority", 10000);
        if (withClicks)
            banner.clickTime = readUnsigned(element, "click");
        ranked.emplace_back(banner.priority, id);
    }
    // Lower numbers come first: priorities 20, 5 and 10 show as 5, 10, 20.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // An id listed twice keeps only its earliest place: with priorities 30 and 5 it stands where 5
    // puts it.
    for (const auto& [priority, id] : ranked)
        if (std::find(order_.begin(), order_.end(), id) == order_.end())
            order_.push_back(id);
    // One past the end, which nextBanner turns into the first banner.
    cursor_ = order_.size();
}

void FeaturedManager::save()
{
    std::string text;
    for (const std::string& id : order_) {
        auto found = banners_.find(id);
        if (found == banners_.end())
            continue;
        const FeaturedBanner& banner = found->second;
        // Addresses often carry "&", which would not be read back correctly without escaping.
        text += "<banner url=\"" + escaped(banner.url) + "\" image=\"" + escaped(banner.image) + "\" id=\"" +
                escaped(banner.id) + "\" target=\"" + escaped(banner.target) + "\" reward=\"" +
                std::to_string(banner.reward) + "\" click=\"" + std::to_string(banner.clickTime) + "\"/>\n";
    }
    if (Device* device = Device::instance())
        saveRetry_.record(filePath_, device->writeFile(filePath_, text));
}

const FeaturedBanner* FeaturedManager::find(const std::string& id) const
{
    auto found = banners_.find(id);
    return found != banners_.end() ? &found->second : nullptr;
}

std::string FeaturedManager::localImagePath(const std::string& image)
{
    if (RemotePicture::isHttpUrl(image))
        return RemotePicture::documentsPathOfUrl(RemotePicture::insertScaleSuffix(image, pixelScale()));
    return ScreenServices::resolutionPath(image, 0);
}

FeaturedBanner FeaturedManager::nextBanner()
{
    handedOut_ = nullptr;
    FeaturedBanner result;
    if (banners_.empty() || order_.empty())
        return result;
    if (cursor_ >= order_.size())
        cursor_ = 0;
    // One full round at most: the search ends on coming back to start, with cursor_ unchanged and
    // an empty banner as the result.
    const size_t start = cursor_;
    const uint64_t time = now();
    do {
        auto found = banners_.find(order_[cursor_]);
        // A tap at 1000000 keeps the banner away through 1086400; it can return at 1086401.
        if (found != banners_.end() && found->second.clickTime + kRestSeconds < time && !found->second.imageBroken) {
            handedOut_ = &found->second;
            break;
        }
        cursor_ = (cursor_ + 1) % order_.size();
    } while (cursor_ != start);
    if (handedOut_ == nullptr)
        return result;
    // The caller gets a copy with a local path; the stored entry keeps the listed address, which
    // save and newResponse need.
    result = *handedOut_;
    ++cursor_;
    result.image = localImagePath(result.image);
    return result;
}

void FeaturedManager::markClicked()
{
    if (banners_.empty() || order_.empty())
        return;
    // Steps back from cursor_ to the banner handed out: of three banners, the last one leaves
    // cursor_ at 3, which gives index 2.
    const size_t index = cursor_ == 0 ? order_.size() - 1 : std::min(cursor_, order_.size()) - 1;
    auto found = banners_.find(order_[index]);
    if (found == banners_.end())
        return;
    // A clock set back cannot shorten a rest already begun.
    found->second.clickTime = std::max(found->second.clickTime, now());
    // Taps are kept in the documents file also while the packaged list is shown.
    if (ServiceHooks* hooks = ServiceHooks::instance())
        filePath_ = hooks->getDocumentsPath(kFileName);
    save();
}

void FeaturedManager::markBroken()
{
    if (handedOut_ != nullptr)
        handedOut_->imageBroken = true;
}

void FeaturedManager::queue(const std::string& url)
{
    if (sink_)
        sink_(url);
    else
        httpUtils.addUrl(url, this);
}

std::map<std::string, std::string> FeaturedManager::getPending() const
{
    std::lock_guard<std::mutex> guard(pendingLock_);
    return pending_;
}

void FeaturedManager::startDownloads()
{
    std::vector<std::string> requests;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        pending_.clear();
        for (const auto& [id, banner] : banners_)
            if (RemotePicture::isHttpUrl(banner.image))
                pending_[RemotePicture::insertScaleSuffix(banner.image, pixelScale())] = banner.image;
        for (const auto& [requested, listed] : pending_)
            requests.push_back(requested);
    }
    // Sent after the lock is released: a sink that answers at once calls newResponse, which takes
    // the same mutex and would wait forever.
    for (const std::string& url : requests)
        queue(url);
}

void FeaturedManager::newResponse(ofxHttpResponse& response)
{
    std::string listed;
    std::string fallback;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        // Replies to addresses no longer pending, such as those dropped by a newer startDownloads,
        // are ignored.
        auto found = pending_.find(response.url);
        if (found == pending_.end())
            return;
        listed = found->second;
        if (response.status == 200) {
            pending_.erase(found);
        }
        else if (response.status >= 400 && response.status <= 499 && response.url != listed) {
            pending_.erase(found);
            // A 4xx reply for the scaled address, such as 404, moves the entry to the plain one
            // and asks once more. If that fails too, response.url equals listed and no further
            // request is made.
            pending_[listed] = listed;
            fallback = listed;
        }
        else {
            return;
        }
    }
    if (!fallback.empty()) {
        queue(fallback);
        return;
    }
    // The broken mark is lifted only once the picture is stored, so nextBanner does not offer the
    // banner again too early.
    if (!RemotePicture::store(response.url, response.responseBody))
        return;
    // The scaled picture counts for the banner that lists the plain address.
    for (auto& [id, banner] : banners_)
        if (banner.image == listed) {
            banner.imageBroken = false;
            break;
        }
}
