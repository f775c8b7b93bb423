#include "application/Application.h"
#include "menus/LayoutTeaser.h"
#include "application/BuyInAppMessageBox.h"
#include "shop/InAppManager.h"
#include "application/ResetDelegate.h"
#include "bonus/BonusChecker.h"
#include "bonus/MessageBoxPentagram.h"
#include "core/Command.h"
#include "core/Json.h"
#include "model/Game.h"
#include "model/LogicEpisode.h"
#include "social/SocialManager.h"
#include "ui/WidgetXmlSymbolResolver.h"
#include <deque>
#include <memory>
#include <set>

#include "application/ApplicationDetail.h"
#include "animation/EffectorClasses.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/FileNames.h"
#include "addons/ofxDirList.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "graphics/FontManager.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "graphics/PostProcess.h"
#include "menus/NotificationMng.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"
#include "online/RemoteNotificationManager.h"
#include "online/SaveConverter.h"
#include "resources/PlistReader.h"
#include "shop/ShopClasses.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "graphics/ElementImagesManager2.h"
#include "core/Trace.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutClasses.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"
#include <GLES/gl.h>
#include <algorithm>
#include <ctime>

// ------------------------------------------------------------------ commands, timers, events

namespace {

// A name list of "back_to_layout" and "layout_pop_to": cut at "," and ";",
// trimmed, empty pieces skipped.
std::set<std::string> commandNameSet(const std::string& text)
{
    std::vector<std::string> pieces;
    splitString(pieces, text, ",;", true);
    return std::set<std::string>(pieces.begin(), pieces.end());
}

std::string secondParam(const std::vector<std::string>& p)
{
    return p.size() >= 2 ? p[1] : std::string();
}

// The braces of an invitation body are replaced at most this often, and the
// body stops growing past this size: a value that holds its own symbol would
// otherwise be expanded for ever.
const int kInviteMaxReplacements = 256;
const size_t kInviteMaxBytes = 64 * 1024;

// The symbols of an invitation: as layouts resolve them, except that a
// configuration key holding a credential answers nothing, so no token can
// travel in an outgoing mail.
std::string resolveInviteSymbol(WidgetXmlSymbolResolver& resolver, const std::string& symbol)
{
    static const std::string kConfigPrefix = "$config.";
    if (symbol.rfind(kConfigPrefix, 0) == 0 && Config::isSecretKey(symbol.substr(kConfigPrefix.size())))
        return std::string();
    return resolver.resolve(symbol);
}

} // namespace

std::string expandInviteBody(const std::string& text, const std::string& path)
{
    WidgetXmlSymbolResolver resolver;
    std::string body = text;
    size_t from = 0;
    int replacements = 0;
    while (true) {
        size_t open = body.find('{', from);
        if (open == std::string::npos)
            break;
        size_t close = body.find('}', open + 1);
        if (close == std::string::npos) {
            ofLog(OF_LOG_ERROR, "error parsing file %s", path.c_str());
            break;
        }
        if (replacements >= kInviteMaxReplacements || body.size() > kInviteMaxBytes) {
            ofLog(OF_LOG_ERROR, "invite: %s keeps expanding; sent as it stands", path.c_str());
            break;
        }
        std::string value = resolveInviteSymbol(resolver, body.substr(open + 1, close - open - 1));
        body.replace(open, close - open + 1, value);
        ++replacements;
        // The search goes on where the replacement began.
        from = open;
    }
    return body;
}

const std::map<std::string, Application::Word, std::less<>>& Application::commandWords()
{
    static const std::map<std::string, Word, std::less<>> words = {
        {"layout", &Application::wordLayout},
        {"back_to_layout", &Application::wordBackToLayout},
        {"layout_pop_to", &Application::wordLayoutPopTo},
        {"goto_layout", &Application::wordGotoLayout},
        {"preload", &Application::wordPreload},
        {"game_layout", &Application::wordGameLayout},
        {"play_episode", &Application::wordPlayEpisode},
        {"select_episode", &Application::wordSelectEpisode},
        {"reset_episode", &Application::wordResetEpisode},
        {"main_menu_play", &Application::wordMainMenuPlay},
        {"pixel_play", &Application::wordPixelPlay},
        {"intro_showed", &Application::wordIntroShowed},
        {"url", &Application::wordUrl},
        {"goto_AllVantrelGames", &Application::wordGotoAllVantrelGames},
        {"rate_game", &Application::wordRateGame},
        {"invite", &Application::wordInvite},
        {"social_connect", &Application::wordSocialConnect},
        {"msg_box", &Application::wordMsgBox},
        {"exit", &Application::wordExit},
        {"force_exit", &Application::wordForceExit},
        {"add_message", &Application::wordAddMessage},
        {"clear_message", &Application::wordClearMessage},
        {"buy_energy", &Application::wordBuyEnergy},
        {"buy_energy2", &Application::wordBuyEnergy2},
        {"restore_inapps", &Application::wordRestoreInapps},
        {"show_bank", &Application::wordShowBank},
        {"send_banner_stat", &Application::wordSendBannerStat},
        {"send_univers_banner_stat", &Application::wordSendUniversBannerStat},
        {"music_set_pl", &Application::wordMusicSetPl},
        {"show_game_progress", &Application::wordShowGameProgress},
        {"setup_remote_notifications", &Application::wordSetupRemoteNotifications},
        {"show_promo_box", &Application::wordShowPromoBox},
    };
    return words;
}

bool Application::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    const auto& words = commandWords();
    auto found = words.find(cmd);
    if (found == words.end())
        return false;
    return (this->*found->second)(params);
}

bool Application::wordLayout(const Params& p)
{
    if (p.empty())
        return false;
    changeLayout(p[0], secondParam(p));
    return true;
}

bool Application::wordBackToLayout(const Params& p)
{
    if (p.empty())
        return false;
    layoutSwitcher_.backTo(commandNameSet(p[0]), secondParam(p));
    return false;
}

bool Application::wordLayoutPopTo(const Params& p)
{
    if (!p.empty() && !p[0].empty())
        layoutSwitcher_.popHistoryTo(commandNameSet(p[0]));
    return false;
}

bool Application::wordGotoLayout(const Params& p)
{
    if (p.empty())
        return false;
    if (p.size() >= 2) {
        std::deque<std::string>& history = layoutSwitcher_.getBackHistory();
        history.clear();
        for (size_t i = 1; i < p.size(); ++i)
            history.push_back(p[i]);
    }
    handleCommand("layout", p);
    return false;
}

bool Application::wordPreload(const Params& p)
{
    if (p.empty())
        return false;
    layoutSwitcher_.schedulePreload(p[0]);
    return false;
}

bool Application::wordGameLayout(const Params& p)
{
    GameFlow* flow = gameFlow_.get();
    if (flow == nullptr)
        return true;
    flow->update(JTime());
    Game* game = flow->getGame(flow->getCurrentGameName());
    if (game == nullptr || (!game->isCompleted() && !game->canBeOpened())) {
        layoutSwitcher_.popHistory();
        changeLayout("MainGameMenu", std::string());
        return true;
    }
    const GameFlow::ShowLayout& show = flow->getShowLayout();
    const std::string layout = show.layout;
    pendingLayoutParams_[layout] = show.param;
    bool planetFirst = false;
    if (layout == "Groups" && !messages_.popMessage("firstShowPlanet").empty()) {
        Json planet("");
        planet.add("layout", JSON_STRING).setString("Groups");
        planet.add("anim", JSON_STRING).setString("crossfade_planet");
        messages_.clearMessages("planetGoTo");
        messages_.addMessage("planetGoTo", planet.toString(""));
        planetFirst = true;
    } else if (auto* teaser = dynamic_cast<LayoutTeaser*>(getCurrentLayout());
               teaser != nullptr && layout == layoutSwitcher_.getCurrentName() && !show.param.empty() &&
               show.param != teaser->getXmlFile()) {
        // The switcher drops a request for the screen on show: an end teaser
        // leading into the next intro teaser plays the new script in place.
        pendingLayoutParams_.erase(layout);
        teaser->replaceScript(show.param);
    } else if (layout == layoutSwitcher_.getCurrentName() && dynamic_cast<LayoutTeaser*>(getCurrentLayout()) == nullptr) {
        // The screen of the package is on show for the one played before
        // (the next package from a game screen): it is shown again for this
        // one, as a switch to it would show it.
        layoutSwitcher_.showAgain(layout);
    } else {
        changeLayout(layout, secondParam(p));
    }
    flow->onShowLayoutDone();
    Game* current = flow->getCurrentGame();
    if (current != nullptr && !p.empty() && current->getGameType() == "quest")
        sendNamedEvent(kEventQuestOpen, EventValue(this), EventValue(p[0]));
    if (planetFirst)
        handleCommand("layout", {"Planet", "crossfade"});
    return true;
}

bool Application::wordPlayEpisode(const Params& p)
{
    if (p.empty())
        return false;
    handleCommand("select_episode", p);
    if (GameFlow* flow = gameFlow_.get()) {
        if (Game* game = flow->getCurrentGame())
            game->setUnlocked(true);
    }
    return handleCommand("game_layout", p);
}

bool Application::wordSelectEpisode(const Params& p)
{
    if (p.empty())
        return false;
    if (GameFlow* flow = gameFlow_.get())
        flow->setCurrentGame(p[0] == "main_game" ? flow->getEpisodeToPlay() : p[0]);
    return true;
}

bool Application::wordResetEpisode(const Params& p)
{
    // The reset starts the packages again, which unlocks them: a package the
    // player has not unlocked has nothing to reset and is not given away.
    if (GameFlow* flow = gameFlow_.get()) {
        for (const std::string& package : p) {
            if (!flow->isUnlocked(package)) {
                ofLog(OF_LOG_WARNING, "reset_episode: %s is not unlocked; nothing is reset", package.c_str());
                return false;
            }
        }
    }
    showMessageBox(new ResetDelegate(p), 0, "RESET_CONFIRM", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    return false;
}

bool Application::wordMainMenuPlay(const Params& p)
{
    return playFromMenu(p, true);
}

bool Application::wordPixelPlay(const Params& p)
{
    return playFromMenu(p, false);
}

bool Application::playFromMenu(const Params& p, bool mainMenu)
{
    if (config_ != nullptr && config_->getBool("showed_intro")) {
        if (mainMenu)
            CommandDispatcher::instance().dispatch(Command("layout", {"PlayMenu", "crossfade", "1"}, ""));
        else
            CommandDispatcher::instance().dispatch(Command("layout", {"MainGameMenu"}, ""));
        return false;
    }
    if (mainMenu) {
        for (const std::string& name : p)
            layoutSwitcher_.getBackHistory().push_back(name);
    }
    GameFlow* flow = gameFlow_.get();
    if (flow == nullptr)
        return false;
    const std::string package = flow->getEpisodeToPlay();
    Game* game = flow->getGame(package);
    if (mainMenu && game != nullptr && game->canBeOpened())
        postFirstShowPlanet(package);
    handleCommand("play_episode", {package, "crossfade", "1"});
    return false;
}

bool Application::wordIntroShowed(const Params&)
{
    if (config_ != nullptr)
        config_->setBool("showed_intro", true);
    return false;
}

bool Application::wordUrl(const Params& p)
{
    if (p.empty())
        return false;
    Device* device = Device::instance();
    if (device == nullptr)
        return true;
    using Link = std::string (Device::*)();
    static const std::map<std::string, Link, std::less<>> links = {
        {"zoFreeLink", &Device::getZOFreeLink}, {"zvFreeLink", &Device::getZVFreeLink},
        {"ztFreeLink", &Device::getZTFreeLink}, {"zpFreeLink", &Device::getZPFreeLink},
        {"zmFreeLink", &Device::getZMFreeLink}, {"zoLink", &Device::getZOLink},
        {"zvLink", &Device::getZVLink},         {"ztLink", &Device::getZTLink},
        {"zpLink", &Device::getZPLink},         {"zmLink", &Device::getZMLink},
    };
    std::string text = p[0];
    auto found = links.find(text);
    if (found != links.end())
        text = (device->*found->second)();
    device->openLink(text);
    if (text == "review") {
        sendNamedEvent(kEventCheckAchievement, EventValue(this), EventValue("Reviewer"));
    } else if (text == "full_market_link" && config_ != nullptr) {
        uint64_t count = config_->getUInt("full_market_link_click_counter") + 1;
        config_->setUInt("full_market_link_click_counter", count);
        sendNamedEvent(kEventFullMarketLinkClicked, EventValue(), EventValue(static_cast<int64_t>(count)));
    }
    return true;
}

bool Application::wordGotoAllVantrelGames(const Params&)
{
    Device* device = Device::instance();
    if (device != nullptr) {
        std::string link = device->getAllVantrelGamesLink();
        if (!link.empty())
            device->openLink(link);
    }
    return false;
}

bool Application::wordRateGame(const Params&)
{
    if (Device* device = Device::instance())
        device->rateGame();
    if (Dialog* dialog = dialogs_.currentDialog()) {
        if (dialog->getDialogId() == "RateAndReviewDialog")
            dialog->onBack();
    }
    if (config_ != nullptr)
        config_->setBool("config_should_suggest_rate_and_review", false);
    return false;
}

bool Application::wordInvite(const Params&)
{
    Device* device = Device::instance();
    if (device == nullptr)
        return false;
    if (!device->canSendHTMLMail()) {
        device->openLink("invite");
        return false;
    }
    Localization* localization = getLocalization();
    const std::string subjectKey = "W8_SHARE_INVITE_DESCRIPTION";
    std::string subject = localization != nullptr ? localization->getString(subjectKey) : subjectKey;
    // The language folder is a full path already.
    const std::string folder = localization != nullptr ? localization->currentLanguageFolder() : std::string();
    const std::string path = folder + "/invite.html";
    std::string text;
    if (folder.empty() || !device->readResource(path, text))
        ofLog(OF_LOG_ERROR, "invite: cannot read %s", path.c_str());
    device->sendMail(std::string(), subject, expandInviteBody(text, path));
    return false;
}

bool Application::wordSocialConnect(const Params& p)
{
    if (!p.empty())
        SocialManager::instance().connect(p[0], nullptr);
    return false;
}

bool Application::wordMsgBox(const Params& p)
{
    if (p.empty())
        return false;
    if (p[0] == "no_enough_light") {
        // The bonus checker keeps the box and deletes it after its showing.
        if (BonusChecker* checker = BonusChecker::instance()) {
            auto* box = static_cast<MessageBoxPentagram*>(checker->keepBox(std::make_unique<MessageBoxPentagram>()));
            fillMessageBox(box, box, 0, std::string(), std::string(), std::string(), false);
        }
    } else
        showMessageBox(nullptr, 0, p[0], "DISMISS");
    return true;
}

bool Application::wordExit(const Params&)
{
    showExitGameBox();
    return true;
}

bool Application::wordForceExit(const Params&)
{
    if (Device* device = Device::instance())
        device->exitApplication();
    return true;
}

bool Application::wordAddMessage(const Params& p)
{
    if (!p.empty() && !p[0].empty())
        messages_.addMessage(p[0], secondParam(p));
    return false;
}

bool Application::wordClearMessage(const Params& p)
{
    if (!p.empty() && !p[0].empty())
        messages_.clearMessages(p[0]);
    return false;
}

bool Application::wordBuyEnergy(const Params& p)
{
    if (p.empty())
        return false;
    std::string productId;
    if (config_ != nullptr) {
        Json value(config_->getString(p[0]));
        productId = value.get("id").asString();
    }
    if (productId.empty())
        productId = p[0];
    sendNamedEvent(kEventInappClick, EventValue(this), EventValue(productId));
    if (inAppManager_ != nullptr)
        inAppManager_->buy(productId);
    return false;
}

bool Application::wordBuyEnergy2(const Params& p)
{
    if (p.empty())
        return false;
    showMessageBoxOfType("message_box/message_box.xml", new BuyInAppMessageBox(p[0]), 0, "BUY_THIS_INAPP",
                         "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    return false;
}

bool Application::wordRestoreInapps(const Params&)
{
    if (config_ != nullptr && config_->getBool("disable_query_retrive_purchases")) {
        if (inAppManager_ != nullptr)
            inAppManager_->restorePurchases();
    } else
        showMessageBoxNoParent(this, kRestorePurchasesBoxTag, "MESSAGEBOX_RESTORE_INAPPS",
                               "MESSAGEBOX_RESTORE_INAPPS_OK", "MESSAGEBOX_RESTORE_INAPPS_CANCEL");
    return false;
}

bool Application::wordShowBank(const Params& p)
{
    Device* device = Device::instance();
    if (device != nullptr && device->hasSystemBank())
        device->showSystemBank();
    else
        changeLayout("ShopMoney", p.empty() ? std::string() : p[0]);
    return false;
}

bool Application::wordSendBannerStat(const Params& p)
{
    if (p.empty())
        return false;
    sendNamedEvent(kEventBannerClick, EventValue(), EventValue(p[0]));
    return false;
}

bool Application::wordSendUniversBannerStat(const Params& p)
{
    if (p.empty())
        return false;
    sendNamedEvent(kEventUniverseBannerClick, EventValue(), EventValue(p[0]));
    return false;
}

bool Application::wordMusicSetPl(const Params& p)
{
    if (!p.empty())
        music_.playPlayList(p[0]);
    return true;
}

bool Application::wordShowGameProgress(const Params& p)
{
    if (GameFlow* flow = gameFlow_.get()) {
        if (Game* game = flow->getCurrentGame()) {
            Game::Progress progress = game->getProgress(false, false);
            uint64_t percent = progress.second == 0 ? 0 : uint64_t(progress.first) * 100u / progress.second;
            game->set("last_viewed_progress", std::to_string(percent));
        }
    }
    handleCommand("layout", p);
    return false;
}

bool Application::wordSetupRemoteNotifications(const Params& p)
{
    if (RemoteNotificationManager* manager = getRemoteNotificationManager())
        manager->showToggleBox(!p.empty() && p[0] == "on", p.size() >= 2 ? p[1] : std::string());
    return false;
}

bool Application::wordShowPromoBox(const Params&)
{
    return false;
}

void Application::postFirstShowPlanet(const std::string& package)
{
    Game* game = gameFlow_ ? gameFlow_->getGame(package) : nullptr;
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    if (episode == nullptr || !episode->has("firstShowPlanet"))
        return;
    messages_.clearMessages("firstShowPlanet");
    messages_.addMessage("firstShowPlanet", "1");
}

void Application::openWikipediaLink(const std::string& key)
{
    Localization* localization = getLocalization();
    std::string link = localization != nullptr ? localization->getLink(key) : std::string();
    if (link.empty())
        return;
    if (Device* device = Device::instance())
        device->showWebPage(link);
    sendNamedEvent(kEventWikipediaClick, EventValue(), EventValue(link));
}

void Application::setLostFocusType(unsigned value)
{
    if (config_ != nullptr)
        config_->setUInt("lost_focus_type", value);
}
