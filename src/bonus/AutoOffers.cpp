/*
 * Starts timed shop offers, keeps them in a state file and answers the shop's questions about
 * them. At most one of two modes is on: doubling mode starts offers from game events and a timer,
 * supersale mode starts them from buy requests. Presets say what an offer is and how long it
 * lasts, while offers_ holds when each one started and ends. Doubling mode keys offers_ by offer
 * id, supersale mode by the product's configuration key, so lookups depend on the mode. Events,
 * ticks and buy requests refresh the mode first; most queries use the mode left by the last
 * refresh.
 */
#include "bonus/AutoOffers.h"

#include "bonus/AutoAction.h"
#include "bonus/BonusPack.h"
#include "bonus/InappTimer.h"
#include "bonus/MessageBoxMinP.h"
#include "bonus/MessageBoxX2.h"
#include "bonus/OfferBoxKeeper.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/SchedulerTime.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/ProgressCounts.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"
#include "shop/InAppProduct.h"
#include "shop/InAppWidget.h"
#include "ui/Layout.h"
#include "utils/ofUtils.h"

#include <cstdlib>

#include <tinyxml.h>

namespace {

constexpr float kTimerSeconds = 5.0f;
// The switches, kept as texts (the status bar asks every frame).
const std::string kDoublingSwitch = "auto_offers_enabled";
// Read only while the doubling switch is off, so doubling wins when both are on.
const std::string kSupersaleSwitch = "auto_offers_minPrior_enabled";
const std::string kX2Switch = "inapp_mulx2_bonuses_enabled";
// Checked when a discount offer starts; getShopDiscount does not read it, so an offer already
// running keeps its discount after the switch goes off.
const std::string kDiscountSwitch = "auto_shop_discount_bonuses_enabled";
constexpr const char* kShopScreen = "ShopMoney";
constexpr const char* kScrollField = "scroll_field_left";
constexpr const char* kLowManaProduct = "inapp4";
constexpr const char* kLowManaFollowers[] = {"auto_offer_lt_100_mp3", "auto_offer_lt_100_mp4",
                                              "auto_offer_lt_100_mp5", "auto_offer_lt_100_mp6"};

Config* offersConfig()
{
    return ScreenServices::config();
}

// Without a configuration every switch counts as off.
bool offersFlag(const std::string& key)
{
    Config* values = offersConfig();
    return values != nullptr && values->getBool(key);
}

SchedulerTime* offersScheduler()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getScheduler() : nullptr;
}

Widget* offersScreen()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getCurrentScreen() : nullptr;
}

// A null screen is allowed: the cast then gives null and the answer is false.
bool isShopScreen(Widget* screen)
{
    auto* layout = dynamic_cast<Layout*>(screen);
    return layout != nullptr && layout->getLayoutName() == kShopScreen;
}

// The screen must not be null; both callers have passed isShopScreen before they get here.
void fitScrollField(Widget* screen)
{
    if (Widget* field = screen->findChild(kScrollField, false))
        field->fitToChildren(false);
}

// True only when the document was read and parsed. An unreadable file gives false without a log
// line, a parse failure is logged. Both loaders clear their map before the call, so false leaves
// them with an empty one.
bool readOffersDocument(bool resource, const std::string& path, const std::string& source, TiXmlDocument& document)
{
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr)
        return false;
    if (!(resource ? device->readResource(path, text) : device->readFile(path, text)))
        return false;
    if (!xmlParseDocument(document, text, source)) {
        ofLog(OF_LOG_WARNING, "offers: %s does not parse; it counts as empty", source.c_str());
        return false;
    }
    return true;
}

} // namespace

// The static is only a pointer, so the object is built on the first call and its destructor does
// not run by itself at program exit.
AutoOffers* AutoOffers::instance()
{
    static auto* offers = new AutoOffers;
    return offers;
}

AutoOffers::AutoOffers() : boxes_(std::make_unique<OfferBoxKeeper>())
{
    // Both callbacks capture this, so the registration must not outlive the object. The first
    // writes only when an earlier write is still owed, the second writes unconditionally.
    writes_ = WriteRegistry::add("offers", {[this](bool ending) { saveIfUnsaved(ending); }, [this] { saveState(); }});
}

AutoOffers::~AutoOffers()
{
    // The registration goes first, so its callbacks cannot reach an object that is being taken
    // apart.
    writes_.reset();
    if (SchedulerTime* timers = offersScheduler())
        timers->cancel(this);
    unsubscribeAll();
}

// Wall-clock time, because the starts and ends are saved: an offer keeps running out while the
// game is closed.
int64_t AutoOffers::now()
{
    return HostClock::wallSeconds();
}

// Clears the memory only. The state file and the write registration stay, so a following init
// reads the saved offers again.
void AutoOffers::resetForTests()
{
    if (SchedulerTime* timers = offersScheduler())
        timers->cancel(this);
    unsubscribeAll();
    doublingMode_ = supersaleMode_ = shopPassIdle_ = false;
    offers_.clear();
    presets_.clear();
    boxes_ = std::make_unique<OfferBoxKeeper>();
    lowManaForced_ = false;
}

// ------------------------------------------------------------------ set-up and files

void AutoOffers::refreshModes()
{
    doublingMode_ = offersFlag(kDoublingSwitch);
    // The two modes exclude each other. With doubling off, an available starter kit offer still
    // holds the supersale back.
    if (doublingMode_)
        supersaleMode_ = false;
    else
        supersaleMode_ = offersFlag(kSupersaleSwitch) && !isStarterKitOfferAvailable();
}

void AutoOffers::init()
{
    shopPassIdle_ = false;
    refreshModes();
    loadPresets();
    loadState();
    if (SchedulerTime* timers = offersScheduler())
        timers->schedule(this, -1, kTimerSeconds);
    // Drops the subscriptions of an earlier init, so that a second call does not hear each event
    // twice.
    unsubscribeAll();
    subscribe("event_artifact_creation");
    subscribe("event_step_next_episode");
    subscribe("event_game_complete");
    subscribe("event_inapp_buy");
}

// Replaces all presets. After a failed read there are none, and getPreset then answers with period
// 0, which stops every start.
void AutoOffers::loadPresets()
{
    presets_.clear();
    TiXmlDocument document;
    if (!readOffersDocument(true, ScreenServices::dataPath(kPresetsFile), kPresetsFile, document))
        return;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Offer"); element != nullptr;
         element = element->NextSiblingElement("Offer")) {
        AutoOfferPreset preset;
        // A missing period or one that is not a number becomes 0, which means no offer.
        preset.period = std::strtoll(xmlAttrString(element, "period", "0").c_str(), nullptr, 10);
        preset.bonusType = AutoOfferPreset::bonusTypeOf(xmlAttrString(element, "bonus_type", ""));
        preset.repeat = xmlAttrInt(element, "repeat", 0) != 0;
        preset.inappInfoId = xmlAttrString(element, "inapp_info_id", "");
        // When two entries share an id, the later one in the file replaces the earlier.
        presets_[xmlAttrString(element, "id", "")] = preset;
    }
}

// Ended offers are loaded too: startsAgain needs their entries to know that an offer without
// repeat has had its turn.
void AutoOffers::loadState()
{
    offers_.clear();
    ScreenServices* services = ScreenServices::instance();
    std::string path = services != nullptr ? services->getDocumentsPath(kStateFile) : kStateFile;
    TiXmlDocument document;
    if (!readOffersDocument(false, path, kStateFile, document))
        return;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Offer"); element != nullptr;
         element = element->NextSiblingElement("Offer")) {
        AutoOfferTime time;
        // Parsed as 64-bit, since seconds since 1970 can outgrow a 32-bit int.
        time.timeStart = std::strtoll(xmlAttrString(element, "timeStart", "0").c_str(), nullptr, 10);
        time.timeEnd = std::strtoll(xmlAttrString(element, "timeEnd", "0").c_str(), nullptr, 10);
        offers_[xmlAttrString(element, "id", "")] = time;
    }
}

// Writes the whole of offers_ each time, ended offers included, so the file does not depend on its
// former content.
void AutoOffers::saveState() const
{
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "AutoOffers");
    for (const auto& [key, time] : offers_) {
        TiXmlElement* element = xmlAppendElement(root, "Offer");
        element->SetAttribute("id", key);
        element->SetAttribute("timeStart", std::to_string(time.timeStart));
        element->SetAttribute("timeEnd", std::to_string(time.timeEnd));
    }
    ScreenServices* services = ScreenServices::instance();
    Device* device = Device::instance();
    if (services == nullptr || device == nullptr) {
        ofLog(OF_LOG_WARNING, "offers: %s could not be written", kStateFile.c_str());
        return;
    }
    const std::string path = services->getDocumentsPath(kStateFile);
    // The result is recorded so that saveIfUnsaved can tell whether a write is still owed.
    saveRetry_.record(path, device->writeFile(path, xmlPrint(document)));
}

void AutoOffers::saveIfUnsaved(bool ending) const
{
    if (saveRetry_.writeAgain(ending))
        saveState();
}

// ------------------------------------------------------------------ starting offers

bool AutoOffers::startsAgain(const std::string& key, const AutoOfferPreset& preset, int64_t at) const
{
    // Any entry, even one long over, blocks an offer without repeat. A repeating offer in doubling
    // mode that runs from 1000 to 4600 is refused at 4600 and may start again at 4601.
    auto found = offers_.find(key);
    if (found == offers_.end())
        return true;
    if (!preset.repeat)
        return false;
    // A repeating offer whose condition keeps holding would otherwise restart
    // (and queue its box) on every tick and never end.
    return !(doublingMode_ && found->second.timeStart <= at && at <= found->second.timeEnd);
}

// Checks the preset, the switches and startsAgain, then records the offer, saves it and only then
// shows anything. False means nothing was changed.
bool AutoOffers::startOffer(const std::string& key, bool showBox)
{
    AutoOfferPreset preset = getPreset(key);
    // Catches unknown keys as well, because getPreset gives them a default preset with period 0.
    if (preset.period == 0)
        return false;
    const bool doubled = offersFlag(kX2Switch);
    const bool discounts = offersFlag(kDiscountSwitch);
    if (preset.bonusType == AutoOfferPreset::kBonusDiscount && !discounts)
        return false;
    if (preset.bonusType == AutoOfferPreset::kBonusInappManaX2) {
        Config* values = offersConfig();
        // A doubled offer needs a doubled product to sell: in doubling mode "inapp4" must have a
        // non-empty configuration text under "inapp4_x2".
        if (!doubled || values == nullptr || values->getString(getX2ProductKey(preset.inappInfoId)).empty())
            return false;
    }
    const int64_t at = now();
    if (!startsAgain(key, preset, at))
        return false;
    // A start at 1000 with period 3600 is stored as 1000 to 4600. A repeating offer overwrites its
    // old entry here.
    offers_[key] = AutoOfferTime{at, at + preset.period};
    saveState();
    if (showBox)
        showOfferBox(key);
    if (preset.bonusType == AutoOfferPreset::kBonusInappDiscountX2 ||
        preset.bonusType == AutoOfferPreset::kBonusInappManaX2) {
        ScreenServices* services = ScreenServices::instance();
        // Comes after the offer is recorded, so that a query such as getInappOfferType already
        // finds it running when the manager sets up its products again.
        if (InAppManager* manager = services != nullptr ? services->getInAppManager() : nullptr)
            manager->init();
    }
    return true;
}

// Has its own checks instead of calling startOffer: it insists on doubling mode, does not look for
// the doubled product's configuration text, and may start further offers along with the main one.
void AutoOffers::startLowManaOffer(const std::string& key)
{
    if (!doublingMode_)
        return;
    AutoOfferPreset preset = getPreset(key);
    if (preset.period == 0)
        return;
    if ((preset.bonusType == AutoOfferPreset::kBonusDiscount && !offersFlag(kDiscountSwitch)) ||
        (preset.bonusType == AutoOfferPreset::kBonusInappManaX2 && !offersFlag(kX2Switch)))
        return;
    const int64_t at = now();
    if (!startsAgain(key, preset, at))
        return;
    offers_[key] = AutoOfferTime{at, at + preset.period};
    saveState();
    // The followers start without a box, so only the one queued below appears. Each still passes
    // startOffer's own checks and may be refused.
    if (key == kLowManaOffer)
        for (const char* follower : kLowManaFollowers)
            startOffer(follower, false);
    showOfferBox(key);
}

// Records the sale under the preset's product key, not under the preset id passed in. shopPass,
// the purchase event and getOfferTimeLeft rely on that key.
bool AutoOffers::startSupersale(const std::string& key)
{
    if (!supersaleMode_)
        return false;
    AutoOfferPreset preset = getPreset(key);
    if (preset.period == 0)
        return false;
    // An entry blocks a new start even after its end, unless the preset repeats; a repeating one
    // gets a fresh start and end.
    if (offers_.count(preset.inappInfoId) != 0 && !preset.repeat)
        return false;
    const int64_t at = now();
    offers_[preset.inappInfoId] = AutoOfferTime{at, at + preset.period};
    saveState();
    showOfferBox(key);
    return true;
}

// Picks the box by mode. In doubling mode only the low mana offer and doubled mana offers have
// one; for other offers, such as discounts, nothing is queued even when the caller asked for a
// box.
void AutoOffers::showOfferBox(const std::string& key)
{
    std::unique_ptr<JMessageBox> box;
    if (doublingMode_) {
        // The low mana box shows a fixed product, whatever its preset names.
        if (key == kLowManaOffer)
            box = std::make_unique<MessageBoxX2>(kX2BoxLayout, kLowManaProduct);
        else if (AutoOfferPreset preset = getPreset(key); preset.bonusType == AutoOfferPreset::kBonusInappManaX2)
            box = std::make_unique<MessageBoxX2>(kX2BoxLayout, preset.inappInfoId);
    } else if (supersaleMode_) {
        AutoOfferPreset preset = getPreset(key);
        if (preset.period != 0 && !key.empty())
            box = std::make_unique<MessageBoxMinP>(kSupersaleBoxLayout, key, preset.inappInfoId);
    }
    ScreenServices* services = ScreenServices::instance();
    if (box == nullptr || services == nullptr)
        return;
    // The keeper takes ownership of the box; the queue gets only what keep returns.
    services->queueOwnMessageBox(boxes_->keep(std::move(box)), nullptr, 0);
}

// Queues the box again on each call while the offer runs. With lowManaForced_ set it answers true
// without queuing one.
bool AutoOffers::showLowManaOfferIfActive()
{
    if (lowManaForced_)
        return true;
    refreshModes();
    if (!doublingMode_)
        return false;
    auto found = offers_.find(kLowManaOffer);
    if (found == offers_.end() || !isRunning(found->second))
        return false;
    showOfferBox(kLowManaOffer);
    return true;
}

// ------------------------------------------------------------------ entry points

bool AutoOffers::onEvent(const Event& event)
{
    refreshModes();
    // In supersale mode the only event that matters is a purchase, which ends the sale of the
    // bought product. Every path here returns false.
    if (supersaleMode_) {
        Json* data = event.data.json();
        if (event.name != "event_inapp_buy" || data == nullptr)
            return false;
        ScreenServices* services = ScreenServices::instance();
        InAppManager* manager = services != nullptr ? services->getInAppManager() : nullptr;
        const InAppProduct* product =
            manager != nullptr ? manager->getProductById(data->get("id").asString()) : nullptr;
        if (product == nullptr)
            return false;
        // The event carries the store's product id, while offers_ uses the configuration key,
        // hence the way through the product.
        auto found = offers_.find(product->getKey());
        const int64_t at = now();
        // Ends the offer in memory only; the file keeps the old end until the next start.
        if (found != offers_.end() && found->second.timeEnd > at)
            found->second.timeEnd = at;
        return false;
    }
    if (!doublingMode_)
        return false;
    if (event.name == "event_artifact_creation") {
        // The choice rests on whether the first offer has an entry, running or ended. If its start
        // was refused there is no entry, and the next artifact tries the first offer again.
        startOffer(offers_.count("auto_offer_create_i_artifact") == 0 ? "auto_offer_create_i_artifact"
                                                                      : "auto_offer_create_gt_i_artifact",
                   true);
        return false;
    }
    if (event.name == "event_step_next_episode") {
        startOffer("auto_offer_episode_unlock", true);
        // Returned whether or not the offer started.
        return true;
    }
    if (event.name == "event_game_complete") {
        Game* game = event.data.object<Game>();
        if (game != nullptr && game->getEpisode() != nullptr && game->getEpisode()->getGameType() == "quest")
            startOffer("auto_offer_quest_completed", true);
        return true;
    }
    return false;
}

void AutoOffers::onTimer(const JTime&)
{
    saveIfUnsaved();
    GameFlow* flow = ScreenServices::gameFlow();
    // Without a game flow the count is 0: the element offers stay out, but the mana offers are
    // still checked.
    tick(flow != nullptr ? flow->getProgress().getMainGame() : 0);
}

// The conditions are tested anew on every tick and may hold for a long time; startsAgain keeps
// that from restarting offers. With 50 opened, both element offers are tried.
void AutoOffers::tick(int32_t opened)
{
    refreshModes();
    if (doublingMode_) {
        if (opened >= 32)
            startOffer("auto_offer_gt_32_elements", true);
        if (opened >= 50)
            startOffer("auto_offer_gt_50_elements", true);
        if (Commodity* mana = ScreenServices::commodity("mana")) {
            // Both limits are included: 100 starts the low offer, 2500 the high one, and 101 to
            // 2499 neither.
            if (mana->getAmount() <= 100)
                startLowManaOffer(kLowManaOffer);
            if (mana->getAmount() >= 2500)
                startOffer("auto_offer_gt_2500_mp", true);
        }
        return;
    }
    if (supersaleMode_ && !shopPassIdle_)
        shopPass();
}

// Hides the shop widgets of supersales that are over. Away from the shop it returns before
// touching shopPassIdle_, so the work waits until the shop is open.
void AutoOffers::shopPass()
{
    Widget* screen = offersScreen();
    if (!isShopScreen(screen))
        return;
    // Assumes there is nothing left to watch until a running offer proves otherwise. Once idle,
    // tick skips this pass until a new sale shows its widget or init runs.
    shopPassIdle_ = true;
    bool hidden = false;
    for (const auto& [key, time] : offers_) {
        if (isRunning(time)) {
            shopPassIdle_ = false;
            continue;
        }
        auto* widget = dynamic_cast<InAppWidget*>(screen->findChild(key, true));
        if (widget != nullptr && widget->isVisible()) {
            widget->setVisible(false);
            hidden = true;
        }
    }
    // The field is fitted again only when a widget really disappeared.
    if (hidden)
        fitScrollField(screen);
}

// True means that a supersale was started by this request, even if the shop is not on screen and
// no widget could be updated.
bool AutoOffers::onBuyRequest(const std::string& key)
{
    refreshModes();
    if (!supersaleMode_ || !startSupersale(key))
        return false;
    Widget* screen = offersScreen();
    if (isShopScreen(screen)) {
        AutoOfferPreset preset = getPreset(key);
        if (auto* widget = dynamic_cast<InAppWidget*>(screen->findChild(preset.inappInfoId, true))) {
            // Wakes the pass in tick, which otherwise would not hide this widget when the sale
            // ends.
            shopPassIdle_ = false;
            widget->setVisible(true);
            // The timer is optional; the widget is shown without one too.
            if (auto* timer = dynamic_cast<InappTimer*>(widget->findChild("timer", true)))
                timer->setEndTime(getOfferEndTime(preset.inappInfoId));
            fitScrollField(screen);
            sendNamedEvent("e_update_inapp_widget", EventValue(this));
        }
    }
    return true;
}

// ------------------------------------------------------------------ queries

AutoOfferPreset AutoOffers::getPreset(const std::string& id) const
{
    // Gives a copy, with period 0 for an unknown id, so callers test the period instead of a
    // pointer.
    const AutoOfferPreset* found = findPreset(id);
    return found != nullptr ? *found : AutoOfferPreset();
}

// The pointer leads into presets_ and is good only until the presets are loaded or cleared again.
const AutoOfferPreset* AutoOffers::findPreset(const std::string& id) const
{
    auto found = presets_.find(id);
    return found != presets_.end() ? &found->second : nullptr;
}

bool AutoOffers::isRunning(const AutoOfferTime& time) const
{
    // Both ends count: an offer from 1000 to 4600 still runs at 4600. With both modes off nothing
    // runs, whatever the stored times say.
    const int64_t at = now();
    return (doublingMode_ || supersaleMode_) && time.timeStart <= at && at <= time.timeEnd;
}

// Gives the stored end even when it has passed; 0 means no entry or no mode. The key is an offer
// id in doubling mode and a product key in supersale mode.
int64_t AutoOffers::getOfferEndTime(const std::string& key) const
{
    if (!doublingMode_ && !supersaleMode_)
        return 0;
    auto found = offers_.find(key);
    return found != offers_.end() ? found->second.timeEnd : 0;
}

int AutoOffers::getInappOfferType(const std::string& key) const
{
    if (!doublingMode_ && !supersaleMode_)
        return -1;
    Config* values = offersConfig();
    // Searches all offers because the question is about a product, which only the presets connect
    // with an offer.
    for (const auto& [offer, time] : offers_) {
        if (!isRunning(time))
            continue;
        const AutoOfferPreset* preset = findPreset(offer);
        if (preset != nullptr && preset->inappInfoId == key && preset->bonusType == AutoOfferPreset::kBonusInappManaX2 &&
            values != nullptr && !values->getString(getX2ProductKey(key)).empty())
            return 2;
    }
    return -1;
}

// With doubling mode and its switch on, "inapp4" becomes "inapp4_x2"; otherwise the key comes back
// unchanged, so callers can use the result either way.
std::string AutoOffers::getX2ProductKey(const std::string& key) const
{
    return doublingMode_ && offersFlag(kX2Switch) ? key + "_x2" : key;
}

std::string AutoOffers::getX2PackName(const std::string& name) const
{
    return doublingMode_ && offersFlag(kX2Switch) ? "x2_" + name : name;
}

// Discounts are negative amounts and do not add up: running offers with -20 and -30 for the same
// good give -30. Amounts of 0 or more are ignored, and 0 means no discount.
int AutoOffers::getShopDiscount(const std::string& good) const
{
    if (!doublingMode_ || good.empty())
        return 0;
    int deepest = 0;
    for (const auto& [offer, time] : offers_) {
        const AutoOfferPreset* preset = findPreset(offer);
        if (!isRunning(time) || preset == nullptr || preset->bonusType != AutoOfferPreset::kBonusDiscount)
            continue;
        // The pack is looked up under the offer's own id; an offer without a pack adds nothing.
        if (std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(offer)) {
            const int64_t amount = pack->getAmount(good);
            if (amount < deepest)
                deepest = static_cast<int>(amount);
        }
    }
    return deepest;
}

int64_t AutoOffers::getOfferTimeLeft() const
{
    const int64_t at = now();
    int64_t least = 0;
    // Keeps the smallest value, with 0 standing for none so far: 300 and then 120 leave 120.
    auto take = [&least](int64_t left) {
        if (least == 0 || left < least)
            least = left;
    };
    if (doublingMode_ && offersFlag(kX2Switch)) {
        Config* values = offersConfig();
        for (const auto& [offer, time] : offers_) {
            if (!isRunning(time))
                continue;
            const AutoOfferPreset* preset = findPreset(offer);
            if (preset != nullptr && preset->bonusType == AutoOfferPreset::kBonusInappManaX2 && values != nullptr &&
                !values->getString(getX2ProductKey(preset->inappInfoId)).empty())
                take(time.timeEnd - at);
        }
    } else if (supersaleMode_) {
        for (const auto& [offer, time] : offers_) {
            if (!isRunning(time))
                continue;
            // Supersale entries carry the product key, so the preset is found through its product.
            // The first preset naming that product decides, even if it does not count.
            for (const auto& [id, preset] : presets_) {
                if (preset.inappInfoId != offer)
                    continue;
                if (preset.period != 0 && preset.bonusType == AutoOfferPreset::kBonusNone)
                    take(time.timeEnd - at);
                break;
            }
        }
    }
    return least;
}

// Either source is enough. The offers run on the wall clock and the in-app bonuses on the frame
// clock, so the two values are only tested against 0, not compared with each other.
bool AutoOffers::doWeHaveOffers()
{
    return instance()->getOfferTimeLeft() > 0 || getInappBonusTimeLeft() > 0;
}
