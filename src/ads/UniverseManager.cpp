/*
 * Turns the showcase texts into one record per key and keeps the pictures of those records on
 * disk. load() collects ids, game texts and order texts from the configuration or the packaged
 * file, then parses and reorders them. The records keep the original web addresses; getGame()
 * swaps them for documents paths in the copy it returns. startDownloads() compares the records
 * with the disk, notes the missing addresses as pending and queues requests, and newResponse()
 * matches each answer to a pending address, stores the picture and tells the listeners. It relies
 * on load() having filled the records first.
 */
#include "ads/UniverseManager.h"

#include "ads/RemotePicture.h"
#include "ads/UniverseManagerListener.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "graphics/ScreenScaler.h"
#include "platform/host/HostLog.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"

#include <algorithm>

namespace {

float universePixelScale()
{
    return ScreenScaler::instance().getPixelScale();
}

// An empty path or a missing device counts as no file.
bool universeFileExists(const std::string& path)
{
    Device* device = Device::instance();
    return !path.empty() && device != nullptr && device->fileExists(path);
}

// A missing node, a JSON null, an object or an array gives an empty string, so callers need to
// test only for empty text.
std::string universeString(JsonNode node)
{
    if (node.isNull() || node.isNullValue() || node.isObject() || node.isArray())
        return std::string();
    return node.asString();
}

bool universeParses(Json& json)
{
    return json.errorDescription() == nullptr && json.root().isObject();
}

// Changes web addresses only; a resource path stays as it is, with its local flag untouched.
void localiseUniverseImage(UniverseImageRef& image)
{
    if (RemotePicture::isHttpUrl(image.path)) {
        image.path = UniverseManager::localImagePath(image.path);
        image.local = true;
    }
}

} // namespace

void UniverseManager::load()
{
    // Texts are matched to ids by position, so the lists must be emptied together before they are
    // filled again.
    games_.clear();
    ids_.clear();
    gameTexts_.clear();
    orderTexts_.clear();
    Config* config = ScreenServices::config();
    const std::string idsText = config != nullptr ? config->getString("universe_baners") : std::string();
    if (!idsText.empty())
        readFromConfig(idsText);
    else
        readFromFile();
    // The order matters: parseGames() assigns whole records and would wipe a button order read
    // earlier, and applyOrders() needs both the buttons and their order.
    parseGames();
    parseOrders();
    applyOrders();
}

void UniverseManager::readIds(const std::string& idsText)
{
    Json json(idsText);
    if (!universeParses(json))
        return;
    JsonNode list = json.get("ids");
    if (!list.isArray())
        return;
    // isNull() marks the end of the list, while isNullValue() is a JSON null inside it. Nulls are
    // skipped and take no position in ids_.
    for (JsonNode element = list.firstChild(); !element.isNull(); element.next())
        if (!element.isNullValue())
            ids_.push_back(universeString(element));
}

void UniverseManager::readFromConfig(const std::string& idsText)
{
    readIds(idsText);
    Config* config = ScreenServices::config();
    // One game text and one order text are added per id, even when empty, which keeps both lists
    // in step with ids_. The config is used unchecked because load() comes here only with text
    // that a config returned.
    for (const std::string& key : ids_) {
        gameTexts_.push_back(config->getString(key));
        orderTexts_.push_back(config->getString(key + "_order"));
    }
}

void UniverseManager::readFromFile()
{
    ScreenServices* services = ScreenServices::instance();
    Device* device = Device::instance();
    std::string text;
    if (services == nullptr || device == nullptr || !device->readResource(services->getAspectPath(kPackagedFile), text))
        return;
    std::vector<std::string> lines;
    splitString(lines, text, "\n", false);
    // The newline that ends the last line starts no line of its own.
    if (!text.empty() && text.back() == '\n')
        lines.pop_back();
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    if (lines.empty())
        return;
    // The ids must be read first, since their count tells where the game lines begin. With two
    // ids, lines[1] and lines[2] are orders, and lines[3] and lines[4] are games.
    readIds(lines[0]);
    const size_t count = ids_.size();
    // The second bound covers a file that is too short: the lines that exist are taken, and the
    // parsers stop at the end of the shorter list.
    for (size_t i = 0; i < count && 1 + i < lines.size(); ++i)
        orderTexts_.push_back(lines[1 + i]);
    for (size_t i = 0; i < count && 1 + count + i < lines.size(); ++i)
        gameTexts_.push_back(lines[1 + count + i]);
}

void UniverseManager::parseGames()
{
    for (size_t i = 0; i < gameTexts_.size() && i < ids_.size(); ++i) {
        UniverseGame game;
        Json json(gameTexts_[i]);
        const std::string banner = universeParses(json) ? universeString(json.get("banner_uri")) : std::string();
        // A banner is required. Text that does not parse or has no banner still leaves a record,
        // marked invalid, so that the key's panel hides itself.
        if (banner.empty()) {
            game.valid = false;
            games_[ids_[i]] = std::move(game);
            continue;
        }
        game.id = universeString(json.get("id"));
        game.banner.path = banner;
        JsonNode buttons = json.get("buttons");
        if (buttons.isArray()) {
            for (JsonNode element = buttons.firstChild(); !element.isNull(); element.next()) {
                if (!element.isObject())
                    continue;
                UniverseButton button;
                // A button without a type gets 0, which the panel treats as a link button.
                button.type = element.get("type").asIntOr(0);
                button.id = universeString(element.get("id"));
                button.image.path = universeString(element.get("img_uri"));
                button.image2.path = universeString(element.get("img_uri2"));
                button.clickUrl = resolveClickUrl(universeString(element.get("click_uri")));
                game.buttons.push_back(std::move(button));
            }
        }
        JsonNode screenshots = json.get("scr");
        if (screenshots.isArray())
            for (JsonNode element = screenshots.firstChild(); !element.isNull(); element.next())
                if (!element.isNullValue())
                    game.screenshots.push_back(UniverseImageRef{universeString(element), false});
        game.gameImage.path = universeString(json.get("game_img"));
        game.gameImage2.path = universeString(json.get("game_img2"));
        game.icon.path = universeString(json.get("icon"));
        // Keys count from 1 and the array from 0: "desc1" goes to texts[0] and "desc4" to
        // texts[3].
        for (int k = 0; k < 4; ++k)
            game.texts[k] = universeString(json.get("desc" + std::to_string(k + 1)));
        games_[ids_[i]] = std::move(game);
    }
}

void UniverseManager::parseOrders()
{
    for (size_t i = 0; i < orderTexts_.size() && i < ids_.size(); ++i) {
        Json json(orderTexts_[i]);
        if (!universeParses(json))
            continue;
        // The lookup makes an empty record when the key had no game text, so an order alone is
        // enough to create one.
        UniverseGame& game = games_[ids_[i]];
        JsonNode list = json.get("banners");
        if (!list.isArray())
            continue;
        for (JsonNode element = list.firstChild(); !element.isNull(); element.next())
            if (!element.isNullValue())
                game.buttonOrder.push_back(universeString(element));
    }
}

// Rebuilds each button list by walking the order and copying the buttons whose id matches. With
// buttons a, b, c and the order "b", "a" the result is b, a: a button that the order does not name
// is dropped, and a record without an order ends with no buttons.
void UniverseManager::applyOrders()
{
    for (const std::string& key : ids_) {
        auto found = games_.find(key);
        if (found == games_.end())
            continue;
        UniverseGame& game = found->second;
        std::vector<UniverseButton> ordered;
        for (const std::string& id : game.buttonOrder)
            for (const UniverseButton& button : game.buttons)
                if (button.id == id)
                    ordered.push_back(button);
        game.buttons = std::move(ordered);
    }
}

std::string UniverseManager::resolveClickUrl(const std::string& text)
{
    Device* device = Device::instance();
    const std::string link = device != nullptr && !text.empty() ? device->getLinkFromPlist(text) : std::string();
    return link.empty() ? text : link;
}

std::string UniverseManager::localImagePath(const std::string& url)
{
    const std::string scaled = RemotePicture::documentsPathOfUrl(RemotePicture::insertScaleSuffix(url, universePixelScale()));
    if (universeFileExists(scaled))
        return scaled;
    // This path is not checked for existence, so before a download has finished it names the place
    // where the plain picture would be.
    return RemotePicture::documentsPathOfUrl(url);
}

// Either variant on disk is enough, so a plain picture fetched in place of the scaled one is not
// requested again.
bool UniverseManager::areBothFilesMissing(const std::string& url)
{
    return !universeFileExists(RemotePicture::documentsPathOfUrl(url)) &&
           !universeFileExists(RemotePicture::documentsPathOfUrl(RemotePicture::insertScaleSuffix(url, universePixelScale())));
}

UniverseGame UniverseManager::getGame(const std::string& key)
{
    // Works on a copy: games_ must keep the web addresses, because startDownloads() reads them to
    // find what is missing.
    UniverseGame game = games_[key];
    localiseUniverseImage(game.banner);
    localiseUniverseImage(game.gameImage);
    localiseUniverseImage(game.gameImage2);
    localiseUniverseImage(game.icon);
    for (UniverseButton& button : game.buttons) {
        localiseUniverseImage(button.image);
        localiseUniverseImage(button.image2);
    }
    for (UniverseImageRef& screenshot : game.screenshots)
        localiseUniverseImage(screenshot);
    return game;
}

void UniverseManager::addListener(UniverseManagerListener* listener)
{
    if (listener == nullptr)
        return;
    // Links to destroyed listeners are dropped here, so the list does not grow with them.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& ref) { return !ref; }),
                     listeners_.end());
    // A second call with the same listener changes nothing, so one removeListener() always undoes
    // it.
    for (const auto& ref : listeners_)
        if (ref.get() == listener)
            return;
    listeners_.emplace_back(listener);
}

void UniverseManager::removeListener(UniverseManagerListener* listener)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [listener](const auto& ref) { return !ref || ref.get() == listener; }),
                     listeners_.end());
}

size_t UniverseManager::getListenerCount() const
{
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const auto& ref) { return bool(ref); }));
}

std::set<std::string> UniverseManager::getPending() const
{
    std::lock_guard<std::mutex> guard(pendingLock_);
    return pending_;
}

void UniverseManager::queue(const std::string& url)
{
    if (sink_)
        sink_(url);
    else
        httpUtils.addUrl(url, this);
}

void UniverseManager::startDownloads()
{
    const float scale = universePixelScale();
    // A set, so that an address shared by several records is requested once.
    std::set<std::string> wanted;
    auto want = [&wanted](const UniverseImageRef& image) {
        if (!RemotePicture::isHttpUrl(image.path))
            return;
        if (RemotePicture::documentsPathOfUrl(image.path).empty()) {
            HostLog::line("showcase: a picture address does not end in a picture name; not fetched");
            return;
        }
        if (areBothFilesMissing(image.path))
            wanted.insert(image.path);
    };
    for (const auto& [key, game] : games_) {
        want(game.banner);
        want(game.gameImage);
        want(game.gameImage2);
        want(game.icon);
        for (const UniverseButton& button : game.buttons) {
            want(button.image);
            want(button.image2);
        }
        for (const UniverseImageRef& screenshot : game.screenshots) {
            if (!RemotePicture::isHttpUrl(screenshot.path) || RemotePicture::documentsPathOfUrl(screenshot.path).empty())
                continue;
            // Screenshots are stricter than the other pictures: only the scaled file counts, and a
            // plain copy on disk does not stop the request.
            if (!universeFileExists(RemotePicture::documentsPathOfUrl(RemotePicture::insertScaleSuffix(screenshot.path, scale))))
                wanted.insert(screenshot.path);
        }
    }
    std::vector<std::string> requests;
    {
        // The pending set is complete before the first request goes out, so every answer can find
        // its entry. It replaces the earlier set, and an answer to an address no longer in it is
        // ignored.
        std::lock_guard<std::mutex> guard(pendingLock_);
        pending_ = wanted;
        for (const std::string& url : pending_)
            requests.push_back(RemotePicture::insertScaleSuffix(url, scale));
    }
    // Queued after the lock is released: an answer delivered from inside queue() would lock the
    // same mutex again in newResponse().
    for (const std::string& url : requests)
        queue(url);
}

void UniverseManager::newResponse(ofxHttpResponse& response)
{
    // The request carried the suffix of this screen's pixel scale; without
    // it the answer names the pending address.
    const std::string plain = RemotePicture::removeScaleSuffix(response.url, universePixelScale());
    std::string key = response.url;
    bool scaled = false;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        // pending_ holds plain addresses, whichever variant was requested. An answer for the
        // scaled name is therefore looked up by its plain form, and one for the plain name by
        // itself.
        if (plain != response.url && pending_.count(plain) != 0) {
            key = plain;
            scaled = true;
        } else if (pending_.count(key) == 0) {
            return;
        }
        if (response.status == 200) {
            pending_.erase(key);
        }
        else if (response.status == 404 && scaled) {
            // The plain address is asked for below; the entry stays pending.
        }
        else {
            // Any other status, including a 404 for the plain address, ends the attempt. The entry
            // stays pending and is not requested again until startDownloads() runs.
            return;
        }
    }
    // Only a 404 for the scaled name gets this far. The answer to this second request carries the
    // plain address, so scaled stays false and another 404 cannot repeat the fallback.
    if (response.status != 200) {
        queue(key);
        return;
    }
    // Stored under the address that was answered, so a scaled picture keeps its scaled name, the
    // one localImagePath() tries first. If storing fails, no listener is told.
    if (!RemotePicture::store(response.url, response.responseBody))
        return;
    // A copy: a listener may leave (or another join) while it is told.
    const std::vector<WeakRef<UniverseManagerListener>> listeners = listeners_;
    // A listener destroyed during the loop yields null from its weak link and is skipped.
    for (const auto& ref : listeners)
        if (UniverseManagerListener* listener = ref.get())
            listener->onImageStored();
}
