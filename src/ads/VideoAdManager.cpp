/*
 * Loads a catalogue of video clips, links elements to them and plays a clip when an event asks for
 * it. load() fills the clip table, registers clip layouts and sets the config defaults;
 * rebuildTriggers() then joins the configured element lists with that table, and does so again
 * after each config update. Playing takes the path carried by the event and does not consult the
 * table.
 */
#include "ads/VideoAdManager.h"

#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "screens/ScreenServices.h"
#include "ui/LayoutManager.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kEnabled = "video_ad_enabled";
constexpr const char* kLastShow = "video_ad_last_show";
constexpr const char* kInterval = "video_ad_show_interval";
constexpr const char* kElements = "video_ad_show_elements";

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

VideoAdManager::~VideoAdManager()
{
    unsubscribeAll();
}

void VideoAdManager::load(const std::string& catalogPath)
{
    Device* device = Device::instance();
    if (device == nullptr || !device->canShowVideoAd(std::string()))
        return;
    // Subscribed before the catalogue is read, because play requests carry their own path and work
    // even when no catalogue is found.
    subscribe(kEventPlayVideoAd);
    videos_.clear();
    ScreenServices* services = ScreenServices::instance();
    std::string text;
    if (services != nullptr && device->readResource(services->getAspectPath(catalogPath), text)) {
        Json document(text);
        JsonNode root = document.root();
        LayoutManager* layouts = services->getLayoutManager();
        // A root that is not an object gives an empty node, so the loop does not run.
        for (JsonNode member = root.isObject() ? root.firstChild() : JsonNode(); !member.isNull(); member.next()) {
            Video video;
            video.name = member.name();
            JsonNode layout = member.get("layout");
            const std::string layoutText = layout.isNull() ? std::string() : layout.asString();
            if (!layoutText.empty())
                video.layout = resolvePath(catalogPath, layoutText);
            JsonNode files = member.get("files");
            for (int i = 0; files.isArray() && i < files.childCount(); ++i)
                video.files.push_back(resolvePath(catalogPath, files.at(i).asString()));
            // A clip without files is dropped before its layout is registered, so no screen exists
            // for a clip that is not in the table.
            if (video.files.empty())
                continue;
            // Only the layout name is lowered: a clip "Intro" registers "videoad_intro_layout" but
            // stays "Intro" in videos_.
            if (!video.layout.empty() && layouts != nullptr)
                layouts->registerLayout("videoad_" + lowerCase(video.name) + "_layout", video.layout, "Layout");
            videos_[video.name] = std::move(video);
        }
    }
    if (Config* config = ScreenServices::config()) {
        config->setDefaultBool(kEnabled, false);
        config->setDefaultUInt(kLastShow, 0);
        config->setDefaultUInt(kInterval, 3600);
        config->setDefaultString(kElements, std::string());
    }
    // Must follow the catalogue, since elements are linked only to clips already in videos_.
    rebuildTriggers();
    subscribe(kEventConfigFileUpdate);
}

void VideoAdManager::rebuildTriggers()
{
    Config* config = ScreenServices::config();
    const std::string text = config != nullptr ? config->getString(kElements) : std::string();
    // Held for the whole rebuild, so getElementTriggers() cannot see a half-filled table.
    std::lock_guard<std::mutex> hold(triggersLock_);
    elementTriggers_.clear();
    Json document(text);
    JsonNode root = document.root();
    for (JsonNode member = root.isObject() ? root.firstChild() : JsonNode(); !member.isNull(); member.next()) {
        auto video = videos_.find(member.name());
        // Clip names must match the catalogue exactly, including case; unknown clips are skipped.
        if (video == videos_.end() || !member.isArray())
            continue;
        for (int i = 0; i < member.childCount(); ++i) {
            const std::string element = member.at(i).asString();
            // emplace() keeps the first link: if "fire" is listed under two clips, the one met
            // first in the document wins.
            if (!element.empty())
                elementTriggers_.emplace(element, video->second);
        }
    }
}

std::map<std::string, std::string> VideoAdManager::getElementTriggers() const
{
    // The names are copied under the lock, so the caller's map is unaffected by a later rebuild.
    std::lock_guard<std::mutex> hold(triggersLock_);
    std::map<std::string, std::string> names;
    for (const auto& entry : elementTriggers_)
        names[entry.first] = entry.second.name;
    return names;
}

bool VideoAdManager::onEvent(const Event& event)
{
    if (event.name == kEventConfigFileUpdate) {
        rebuildTriggers();
    } else if (event.name == kEventPlayVideoAd) {
        // The clip may come as a list, as plain text or as JSON. They are tried in that order and
        // only the first entry of a list is played; an empty list falls through to the other
        // forms.
        const std::vector<std::string>* list = event.data.list();
        if (list != nullptr && !list->empty())
            play(list->front());
        else if (const char* text = event.data.text())
            play(text);
        else if (Json* json = event.data.json()) {
            // A button's event: ["clip"] or "clip".
            JsonNode root = json->root();
            JsonNode clip = root.isArray() && root.childCount() > 0 ? root.at(0) : root;
            if (clip.type() == JSON_STRING)
                play(clip.asString());
        }
    }
    return false;
}

void VideoAdManager::play(const std::string& path)
{
    // A layout file names the clip: it must stay inside the data folder.
    const std::string relative = resolvePath(std::string(), path);
    // The check is made on the resolved path, the same string that is then joined to the data
    // folder, and not on the raw text.
    if (!isContainedRelativePath(relative)) {
        ofLog(OF_LOG_WARNING, "video ads: refused a clip outside the data folder");
        return;
    }
    Device* device = Device::instance();
    if (device != nullptr)
        device->playVideo(ScreenServices::dataPath(relative), nullptr, true);
}
