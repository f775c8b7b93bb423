// The application's answers to the server, its configuration-file roles, push
// payloads, its timer and events, and the save conversion.
#include "application/Application.h"

#include "ads/FeaturedManager.h"

#include "bonus/StarterKitControl.h"
#include "shop/InAppManager.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/ConfigText.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "online/Networking.h"
#include "online/RemoteNotificationManager.h"
#include "online/RemoteNotificationPayload.h"
#include "online/SaveConverter.h"
#include "online/SaveConverterCommon.h"
#include "online/SaveConverterZO16xTo2x.h"
#include "online/SaveConverterZV14xTo2x.h"
#include "resources/ImageManager.h"
#include "shop/CommodityManager.h"
#include "ui/Layout.h"
#include "utils/ofUtils.h"

#include <memory>
#include <climits>

// ------------------------------------------------------------------ server replies

void Application::onConfigReceived(const std::string& text)
{
    // init() creates the networking object before the configuration store, so networking can exist
    // while config_ is still null.
    if (config_ == nullptr) {
        ofLog(OF_LOG_WARNING, "Server configuration before the configuration store exists; ignored");
        return;
    }
    // An answer that is no configuration text (a key or value holding a
    // control byte) is refused whole, as a failed request is.
    if (ConfigText::readsAsServerText(text))
        config_->parse(text, true);
    else
        ofLog(OF_LOG_ERROR, "Server configuration of %zu bytes does not read as configuration; refused",
              text.size());
    // Runs after a refusal too: the save, the PIN check and the event below then work on the
    // values already held.
    config_->save();
    if (CommodityManager* goods = getCommodityManager())
        goods->loadSavedBonusPacks();
    // With 3 from the server and 2 stored here, the PIN is set to -1 and 3 is stored; the next
    // answer with 3 changes nothing, since 3 < 3 is false. One reset by the server thus acts once
    // on a device.
    const uint64_t server = config_->getUInt(cfgkey::server_pincode_reset);
    if (config_->getUInt(cfgkey::local_pincode_reset) < server) {
        config_->setInt(cfgkey::options_pin_code, -1);
        config_->setString(cfgkey::local_pincode_reset, std::to_string(server));
        config_->save();
    }
    sendNamedEvent(kEventConfigFileUpdate, EventValue(this));
}

void Application::onFeaturedReceived(const std::string& text)
{
    if (featured_ == nullptr)
        featured_ = std::make_unique<FeaturedManager>();
    featured_->parse(text, false);
    // loadFeatured() may have left the path on the packaged list, so it is set to the documents
    // copy before saving. That copy is the one the next start tries first.
    featured_->setFilePath(getDocumentsPath(FeaturedManager::kFileName));
    featured_->save();
    featured_->startDownloads();
}

// Turns a role into a full path. A role that matches neither constant gives an empty string, which
// a caller must be ready for.
std::string Application::getConfigurationFile(const std::string& role)
{
    if (role == kGameFileRole)
        return getDataPath("data/zemble_orin.xml");
    // The element list belongs to resolution level 0, the folder chooseResolution() picks at
    // start-up, so ask for it after that step.
    if (role == kElementImagesFileRole) {
        ImageManager* images = imageManager_;
        const std::string folder = images != nullptr ? images->getResolution(0).folder : std::string();
        return getDataPath(folder + "/elements/elements.xml");
    }
    return std::string();
}

// ------------------------------------------------------------------ push payloads

bool parseNotificationPayload(const std::string& payload, std::string& id, unsigned& number, std::string& params)
{
    // Cleared before anything can fail: after a false return id and params are empty and number is
    // 0, with nothing left over from the caller.
    id.clear();
    number = 0;
    params.clear();
    Json json(payload);
    JsonNode notification = json.get("zemble");
    if (notification.isNull())
        return false;
    JsonNode idNode = notification.get("id");
    if (idNode.isNull())
        return false;
    id = idNode.asString();

    JsonNode numberNode = notification.get("number");
    if (numberNode.isNull())
        numberNode = notification.get("n");
    // Digits alone are accepted, so "-5" or "3.5" leaves number at 0 without rejecting the
    // message.
    const std::string digits = numberNode.asString();
    bool ok = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long value = ok ? parseULong(digits, ok) : 0;
    // unsigned long can be wider than unsigned: where it has 64 bits, 5000000000 is stored as
    // 4294967295 instead of wrapping round to 705032704.
    if (ok)
        number = value > UINT_MAX ? UINT_MAX : static_cast<unsigned>(value);

    JsonNode paramsNode = notification.get("params");
    if (paramsNode.isNull())
        paramsNode = notification.get("p");
    if (!paramsNode.isNull())
        params = paramsNode.toString(std::string());
    return true;
}

// The payload parsed and handed to the push manager; one warning when it does not parse.
void Application::handOverPayload(RemoteNotificationManager& manager, const std::string& payload, bool launched)
{
    std::string id;
    std::string params;
    unsigned number = 0;
    if (!remotePayloadFits(payload))
        return;
    if (!parseNotificationPayload(payload, id, number, params)) {
        ofLog(OF_LOG_WARNING, "Push payload dropped: it holds no \"zemble\" object with an \"id\"");
        return;
    }
    if (!launched) {
        manager.addReceivedNotification(id, number, params);
        return;
    }
    // A launch message waits for the first screen change. Set-up may show the
    // first screen before the platform hands the payload over; such a message
    // would wait for a change the player may never make, so over a settled
    // screen it runs at once, as a received one does.
    if (manager.addLaunchNotification(id, number, params)) {
        Layout* screen = getCurrentLayout();
        if (screen != nullptr && !screen->isIntermediate())
            manager.runPending();
    }
}

// ------------------------------------------------------------------ timer and events

void Application::onTimer(const JTime&)
{
    if (networking_)
        networking_->requestReward();
}

// Handles purchases and nothing else. The result is false on every path, whether or not the
// product was found.
bool Application::onEvent(const Event& event)
{
    if (event.name != kEventInappBuy)
        return false;
    std::string productId;
    if (Json* data = event.data.json())
        productId = data->get("id").asString();
    // Stands before the manager test below, so the starter kit is marked as bought even while no
    // shop manager exists.
    if (productId == "inappStarterKit")
        markStarterKitBought();
    if (productId.empty() || inAppManager_ == nullptr)
        return false;
    if (std::optional<Device::InAppItem> item = inAppManager_->findProductId(productId))
        if (Device* device = Device::instance())
            device->trackPurchase(item->id, item->price, extractNumber(*item));
    return false;
}

// ------------------------------------------------------------------ save conversion

std::unique_ptr<SaveConverterCommon> createSaveConverter(const std::string& name)
{
    // The unique_ptr takes over the object the factory returns; a null result means no converter
    // and is tested by the caller.
    return std::unique_ptr<SaveConverterCommon>(im::Factory::create<SaveConverterCommon>(name));
}

// Two passes: a converter built in for the two game ids named here, then one looked up by name,
// for instance "ZembleOrinSaveConverter". An id that fits neither pass skips both and leaves just
// the configuration check at the end.
void Application::convertSaves(bool savesReplaced)
{
    Device* device = Device::instance();
    const std::string gameId = device != nullptr ? device->getGameID() : std::string();
    if (gameId == "ZembleOrin") {
        SaveConverterZO16xTo2x converter;
        SaveConverter::run(converter, config_);
    } else if (gameId == "ZembleVask") {
        SaveConverterZV14xTo2x converter;
        SaveConverter::run(converter, config_);
    }
    if (std::unique_ptr<SaveConverterCommon> converter = createSaveConverter(gameId + "SaveConverter")) {
        if (savesReplaced)
            converter->onSavesReplaced();
        converter->convertAllGames();
        converter->convertProductSaves();
    }
    // onConfigReceived() writes this same -1 on a PIN reset. The check keeps kids-safe mode from
    // staying on once the code has been reset.
    if (config_ != nullptr && config_->getInt(cfgkey::options_pin_code) == -1 &&
        config_->getUInt(cfgkey::options_kids_safe) != 0) {
        config_->setString(cfgkey::options_kids_safe, "0");
        config_->save();
    }
}
