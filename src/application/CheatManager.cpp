/*
 * Maps four-digit codes to debugging actions and runs one when a pair of entries matches.
 * Construction packs the arming text and then registers the built-in actions; later, check
 * compares the confirmation with the arming code and looks the first entry up in actions_. The
 * built-in actions reach the rest of the program through shared services, managers and events.
 */
#include "application/CheatManager.h"

#include "ads/FullscreenPromoOperator.h"
#include "ads/PromoManager.h"
#include "application/MessageBoxDebugCheat.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "online/Networking.h"
#include "screens/ScreenServices.h"

#include <cstdlib>

// A std::string cannot be built from a null pointer, so an unset variable becomes empty text,
// which packs to 0 and leaves the registry unarmed.
CheatManager::CheatManager() : CheatManager(std::getenv(kArmingVariable) != nullptr ? std::getenv(kArmingVariable) : "")
{
}

CheatManager::CheatManager(const std::string& armingText) : armingCode_(packText(armingText))
{
    // The arming code must be set before this call, because add drops everything while the
    // registry is unarmed.
    registerActions();
}

// Defined here, where MessageBoxDebugCheat is a complete type, since unique_ptr needs that to
// delete the viewers.
CheatManager::~CheatManager() = default;

uint32_t CheatManager::pack(const std::vector<int>& digits)
{
    if (digits.size() != 4)
        return 0;
    uint32_t code = 0;
    for (int digit : digits) {
        if (digit < 0 || digit > 9)
            return 0;
        // Adding 1 keeps each byte above zero, so even 0000 packs to 0x01010101 and stays apart
        // from the invalid 0; 3141 gives 0x04020502.
        code = (code << 8) | static_cast<uint32_t>(digit + 1);
    }
    return code;
}

uint32_t CheatManager::packText(const std::string& text)
{
    if (text.size() != 4)
        return 0;
    std::vector<int> digits;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        digits.push_back(c - '0');
    }
    return pack(digits);
}

void CheatManager::add(uint32_t code, Action action)
{
    if (!isArmed() || code == 0 || !action)
        return;
    actions_.emplace(code, std::move(action));
}

void CheatManager::check(const std::vector<int>& first, const std::vector<int>& confirmation)
{
    // The armed test is needed: a malformed confirmation packs to 0, which would equal an unset
    // arming code.
    if (!isArmed() || pack(confirmation) != armingCode_)
        return;
    const uint32_t code = pack(first);
    if (code == 0 || code == armingCode_)
        return;
    auto found = actions_.find(code);
    if (found == actions_.end())
        return;
    // The action may register more actions: run a copy.
    Action action = found->second;
    action();
}

void CheatManager::registerActions()
{
    // The actions reach the program through its services, as the screens do.
    add(packText(kFreeMana), [] {
        ScreenServices* services = ScreenServices::instance();
        if (services == nullptr)
            return;
        services->addGood("mana", 10000, false);
        services->showMessageBox(nullptr, 0, "+10000", "DISMISS", std::string());
    });
    add(packText(kRequestPromotions), [] { PromoManager::instance().refresh(); });
    add(packText(kShowFullscreenPromo), [] { FullscreenPromoOperator::instance().show(); });
    add(packText(kShowGameOver), [] {
        if (ScreenServices* services = ScreenServices::instance())
            services->runProgramCommand("layout", {"GameOver", "crossfade"});
    });
    add(packText(kDeveloperConfig), [] {
        ScreenServices* services = ScreenServices::instance();
        Config* config = ScreenServices::config();
        if (services == nullptr || config == nullptr)
            return;
        const bool on = !config->getBool("internal_advanced_configuration");
        config->setBool("internal_advanced_configuration", on);
        services->showMessageBox(nullptr, 0, on ? "enabled" : "disabled", "DISMISS", std::string());
        // The server answers with the configuration of the platform name,
        // which the flag has just changed.
        if (Networking* server = services->getNetworking())
            server->requestConfig();
    });
    add(packText(kAdvertisingDebug), [] { sendNamedEvent("event_ad_show_debug"); });
    add(packText(kConfigViewer), [this] {
        ScreenServices* services = ScreenServices::instance();
        if (services == nullptr)
            return;
        // Each use adds another viewer. The raw pointer handed out next stays valid when the
        // vector grows, because the viewer itself does not move.
        viewers_.push_back(std::make_unique<MessageBoxDebugCheat>(kViewerLayout));
        services->fillMessageBox(viewers_.back().get(), nullptr, 0, std::string(), std::string(), std::string());
    });
}
