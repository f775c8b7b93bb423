/*
 * Runs social requests one after another and builds the texts, picture addresses and JSON they
 * carry. The posting functions fill a ShareInfo and pass it to post, which makes a handler by
 * network name and queues it. The handler does its work and calls finish, which leads to
 * requestFinished, where it is deleted and the next one starts. The active handler and the waiting
 * ones are shared between threads under one mutex, which is released before a handler starts.
 * Queries such as isConnected bypass the queue with a short-lived handler.
 */
#include "social/SocialManager.h"

#include "core/Device.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/TextFormat.h"
#include "model/LogicReactionInfo.h"
#include "online/SharePostLink.h"
#include "resources/Localization.h"
#include "resources/TextEscapes.h"
#include "utils/ofUtils.h"

#include <cctype>
#include <cstdlib>

namespace socialmanager_detail {

const char* const kPictureServer = "https://pictures.zemble-orin.example";
const char* const kOpenGraphHost = "https://opengraph.zemble-orin.example";
// The longest share texts, in bytes.
constexpr size_t kTweetBytes = 510;
constexpr size_t kPostBytes = 511;

// The key's text; the key itself without a localisation or a text.
std::string socialLocalized(const std::string& key)
{
    Localization* localization = Localization::instance();
    return localization != nullptr ? localization->getString(key) : key;
}

} // namespace socialmanager_detail

using namespace socialmanager_detail;

void SocialHandler::setRequest(const ShareInfo& info, SocialCallback callback)
{
    info_ = info;
    callback_ = std::move(callback);
}

void SocialHandler::start()
{
    // The base class knows two actions; "opengraph" and "score" reach the else branch and end at
    // once unless the network's handler overrides start.
    if (info_.action == "share")
        share();
    else if (info_.action == "connect")
        connect();
    else
        finish();
}

void SocialHandler::fail(const std::string& text)
{
    // Reports only: the request stays active until finish is called, so a handler that fails must
    // still finish for the queue to move on.
    complete(1, text);
}

void SocialHandler::complete(int status, const std::string& text)
{
    if (callback_)
        callback_(info_, status, text);
}

void SocialHandler::finish()
{
    SocialManager::instance().requestFinished(this);
}

SocialManager& SocialManager::instance()
{
    // The language runs this initialisation once even when several threads arrive together.
    static SocialManager manager;
    return manager;
}

SocialHandler* SocialManager::createHandler(const std::string& network)
{
    return im::Factory::create<SocialHandler>(network);
}

void SocialManager::post(const ShareInfo& info, SocialCallback callback)
{
    SocialHandler* handler = createHandler(info.network);
    if (handler == nullptr)
        return;
    // The record must be set before queueing: enqueue may start the handler at once, and the
    // handler may already be deleted when enqueue returns.
    handler->setRequest(info, std::move(callback));
    enqueue(handler);
}

void SocialManager::postOpenGraphArtifact(const std::string& artifactId)
{
    ShareInfo info;
    info.network = "facebook";
    info.action = "opengraph";
    info.message = openGraphJson("zemble-orin:discover_elements", "artifact", "artifact", artifactId);
    // The null callback becomes an empty std::function, which complete tests before calling.
    post(info, nullptr);
}

void SocialManager::connect(const std::string& network, SocialCallback callback)
{
    ShareInfo info;
    info.network = network;
    info.action = "connect";
    post(info, std::move(callback));
}

bool SocialManager::isConnected(const std::string& network)
{
    SocialHandler* handler = createHandler(network);
    if (handler == nullptr)
        return false;
    // This handler has no request and never enters the queue, so it is deleted here; its
    // isConnected must not call finish, which would delete it first.
    bool connected = handler->isConnected();
    delete handler;
    return connected;
}

std::string SocialManager::userName(const std::string& network)
{
    SocialHandler* handler = createHandler(network);
    if (handler == nullptr)
        return std::string();
    std::string name = handler->userName();
    delete handler;
    return name;
}

void SocialManager::disconnect(const std::string& network)
{
    SocialHandler* handler = createHandler(network);
    if (handler == nullptr)
        return;
    handler->disconnect();
    delete handler;
}

void SocialManager::enqueue(SocialHandler* handler)
{
    {
        // Choosing between waiting and running happens under the lock, so two posting threads
        // cannot both find the slot free and start two handlers.
        std::lock_guard<std::mutex> guard(lock_);
        if (active_ != nullptr) {
            pending_.push_back(handler);
            return;
        }
        active_ = handler;
    }
    // Started after the lock is released: a handler that finishes inside start comes back through
    // requestFinished, which takes the same non-recursive mutex and would deadlock.
    handler->start();
}

bool SocialManager::isBusy()
{
    std::lock_guard<std::mutex> guard(lock_);
    return active_ != nullptr || !pending_.empty();
}

void SocialManager::requestFinished(SocialHandler* handler)
{
    SocialHandler* next = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (active_ == handler)
            active_ = nullptr;
        // The destructor runs with the lock held, so it must not post a request or call isBusy.
        delete handler;
        // A handler that ran outside the queue (a login's) leaves the active one running.
        if (active_ != nullptr || pending_.empty())
            return;
        next = pending_.front();
        pending_.pop_front();
        // The next handler takes the slot before the lock is released, so a request posted at this
        // moment queues behind it instead of overtaking.
        active_ = next;
    }
    next->start();
}

std::string SocialManager::pickShareElement(const LogicReactionInfo& reaction)
{
    const ReactionResult& results = reaction.getResults();
    for (const std::string& name : results.getNames())
        if (results.isMarked(name))
            return name;
    return results.getNames().empty() ? std::string() : *results.getNames().begin();
}

std::vector<std::string> SocialManager::reactionShareWords(const LogicReactionInfo& reaction)
{
    // The results always form a single last word, even when there are none and it is empty. Two
    // source names and the results "steam" and "stone" give three words, the third being "steam,
    // stone".
    std::vector<std::string> words;
    for (const std::string& name : reaction.getSources().getNames())
        words.push_back(removeBarCharacters(socialLocalized(name)));
    std::string results;
    for (const std::string& name : reaction.getResults().getNames())
        results += (results.empty() ? "" : ", ") + removeBarCharacters(socialLocalized(name));
    words.push_back(results);
    return words;
}

std::string SocialManager::fillPlaceholders(const std::string& text, const std::vector<std::string>& words)
{
    // One pass over the template: what a word brings in is never searched.
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // The test on at + 2 keeps the look-ahead inside the text. With "{1}+{2}" and the word
        // "fire", index 0 matches, n is 0, "fire" is appended, and at moves to 2 so that the
        // loop's own step lands on "+". "{2}" has no word then and is copied literally.
        if (text[at] == '{' && at + 2 < text.size() && text[at + 2] == '}' && text[at + 1] >= '1' &&
            text[at + 1] <= '3') {
            const size_t n = static_cast<size_t>(text[at + 1] - '1');
            if (n < words.size()) {
                out += words[n];
                at += 2;
                continue;
            }
        }
        out += text[at];
    }
    return out;
}

std::string SocialManager::cutAtCharacter(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte to be dropped, and it exists because the text is longer than the
    // limit. For "aé", three bytes, with a limit of 2, text[2] is a continuation byte, so end
    // moves back to 1 and "a" remains.
    size_t end = maxBytes;
    // Back to the first byte of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

bool SocialManager::reactionShare(const std::string& network, const LogicReactionInfo& reaction, ShareInfo& out)
{
    // The two groups use different templates and byte limits. Every refusal below comes before out
    // is written, so the caller's record is unchanged when the result is false.
    const bool tweet = network == "twitter" || network == "googleplus";
    const bool post = network == "facebook" || network == "ms_share";
    if (!tweet && !post)
        return false;
    const std::vector<std::string> words = reactionShareWords(reaction);
    std::string message;
    if (tweet) {
        // Words 0 to 2 are read below; a reaction with a single source name yields two words and
        // stops here.
        if (words.size() < 3) {
            ofLog(OF_LOG_ERROR, "%s", "reaction parsed wrong");
            return false;
        }
        message = cutAtCharacter(formatText(socialLocalized("SOCIAL_TWITTER_TEMPLATE"), words[0], words[1], words[2]),
                                 kTweetBytes);
    } else {
        // A single result picks one of templates 0 to 3 by the low two bits of rand (6 gives 2);
        // several results, or none, use template 4.
        const std::string key = reaction.getResults().getNames().size() == 1
                                    ? "SOCIAL_TEMPLATE_" + std::to_string(std::rand() & 3)
                                    : std::string("SOCIAL_TEMPLATE_4");
        // The user name goes in while the text is still the translator's
        // format; the element names go in afterwards as plain text.
        const std::string withName = formatText(removeBarCharacters(socialLocalized(key)), socialLocalized("SOCIAL_USERNAME_DUMMY"));
        // The cut comes last because the inserted words add to the length.
        message = cutAtCharacter(fillPlaceholders(withName, words), kPostBytes);
    }
    // Clearing first keeps an earlier value or tag in a reused record from travelling with this
    // share.
    out = ShareInfo();
    out.network = network;
    out.message = message;
    out.picture = elementPictureUrl(pickShareElement(reaction));
    out.link = network == "ms_share" ? std::string() : makeSharePostLink();
    out.action = "share";
    return true;
}

void SocialManager::shareReaction(const std::string& network, const LogicReactionInfo& reaction)
{
    ShareInfo info;
    if (reactionShare(network, reaction, info))
        post(info, nullptr);
}

void SocialManager::postScore(int score)
{
    ShareInfo info;
    info.network = "facebook";
    info.action = "score";
    info.value = ofToString(score);
    post(info, nullptr);
}

std::string SocialManager::openGraphJson(const std::string& action, const std::string& member,
                                         const std::string& objectType, const std::string& objectId)
{
    // The object page is addressed by query parameters: type "element" and id "cold_water" end it
    // in "type=element&id=cold_water". Both go in without URL encoding, so callers must pass text
    // that can stand in a query.
    Json json("{}");
    json.add("action", JSON_STRING).setString(action);
    json.add("params", JSON_OBJECT)
        .add(member, JSON_STRING)
        .setString(std::string(kOpenGraphHost) + "/release/assets/open_graph.php?type=" + objectType + "&id=" + objectId);
    return json.root().toString(std::string());
}

void SocialManager::postOpenGraphElement(const std::string& elementName)
{
    // Spaces become underscores because the id goes into a query as it is; letter case is kept,
    // unlike in elementPictureUrl.
    std::string id = elementName;
    for (char& c : id)
        if (c == ' ')
            c = '_';
    ShareInfo info;
    info.network = "facebook";
    info.action = "opengraph";
    info.message = openGraphJson("zemble-orin:discover_elements", "element", "element", id);
    post(info, nullptr);
}

void SocialManager::postOpenGraphComplete(const std::string& objectType, const std::string& objectId)
{
    ShareInfo info;
    info.network = "facebook";
    info.action = "opengraph";
    // The object type serves twice, as the parameter's name and as the page's type.
    info.message = openGraphJson("zemble-orin:complete", objectType, objectType, objectId);
    post(info, nullptr);
}

void SocialManager::postOpenGraphAchievement(const std::string& achievementId)
{
    ShareInfo info;
    info.network = "facebook";
    info.action = "opengraph";
    info.message = openGraphJson("achievements", "achievement", "game.achievement", achievementId);
    post(info, nullptr);
}

std::string SocialManager::elementPictureUrl(const std::string& elementName)
{
    // "Cold Water" becomes "cold_water". The cast to unsigned char matters because tolower is
    // undefined for negative values, which bytes of UTF-8 characters can be where char is signed.
    std::string name = elementName;
    for (char& c : name)
        c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Device* device = Device::instance();
    // Without a device or a localisation the matching path part stays empty and an address is
    // still built.
    const std::string game = device != nullptr ? device->getShortGameID() : std::string();
    Localization* localization = Localization::instance();
    const std::string language =
        localization != nullptr ? toLower(localization->resolveLanguage(localization->getLanguage())) : std::string();
    return std::string(kPictureServer) + "/" + game + "/elements/" + language + "/" + name + ".png";
}
