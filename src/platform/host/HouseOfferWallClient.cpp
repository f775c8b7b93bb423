#include "platform/host/HouseOfferWallClient.h"

#include "core/BalanceAmount.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/MainThreadQueue.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

HouseOfferWallClient::HouseOfferWallClient(std::string network, bool deviceCredit, const std::string& settingsPath,
                                           std::string balancesPath, std::vector<HouseOfferWallPanel::Offer> offers)
    : network_(std::move(network)), deviceCredit_(deviceCredit), settings_(settingsPath),
      balancesPath_(std::move(balancesPath)), offers_(std::move(offers)),
      self_(std::make_shared<HouseOfferWallClient*>(this))
{
    if (deviceCredit_ && !balancesPath_.empty())
        writes_ = WriteRegistry::add("house walls " + network_, {[this](bool ending) { saveIfUnsaved(ending); },
                                                                 [this] {
                                                                     if (held_)
                                                                         storeBalance(balance_);
                                                                 }});
}

HouseOfferWallClient::~HouseOfferWallClient()
{
    writes_.reset();
    *self_ = nullptr;
    if (HouseAdPanel::isOnOverlay(panel_))
        panel_->close();
}

template <typename Fn>
void HouseOfferWallClient::later(Fn fn)
{
    std::weak_ptr<HouseOfferWallClient*> weak = self_;
    MainThreadQueue::instance().post([weak, fn] {
        std::shared_ptr<HouseOfferWallClient*> alive = weak.lock();
        if (alive != nullptr && *alive != nullptr)
            fn(**alive);
    });
}

void HouseOfferWallClient::start(const std::string& /*appId*/, const std::string& /*userId*/)
{
    started_ = true;
    if (!deviceCredit_)
        return;
    later([](HouseOfferWallClient& client) {
        const bool failed = client.settings_.get(client.network_, "on") == "fail";
        client.connected_ = !failed;
        if (client.delegate_ == nullptr)
            return;
        failed ? client.delegate_->connectionFailed() : client.delegate_->connectionOpened();
    });
}

void HouseOfferWallClient::fetch(int /*placement*/) {}

bool HouseOfferWallClient::isReady(int placement) const
{
    if (!connected_ || HouseAdPanel::isOnOverlay(panel_) || settings_.get(network_, "on") != "on")
        return false;
    std::istringstream list(settings_.get(network_ + "_placements", "9,1"));
    for (std::string item; std::getline(list, item, ',');)
        if (ofToInt(item) == placement)
            return true;
    return false;
}

bool HouseOfferWallClient::isAvailable() const
{
    return started_ && !HouseAdPanel::isOnOverlay(panel_) && settings_.get(network_, "on") == "on";
}

void HouseOfferWallClient::show(int placement)
{
    if (deviceCredit_ ? !isReady(placement) : !isAvailable())
        return;
    std::weak_ptr<HouseOfferWallClient*> weak = self_;
    HouseOfferWallPanel::Completed completed;
    if (deviceCredit_) {
        completed = [weak](const HouseOfferWallPanel::Offer& offer) {
            std::shared_ptr<HouseOfferWallClient*> alive = weak.lock();
            if (alive == nullptr || *alive == nullptr)
                return;
            // The balance stops at the largest one a player's balance holds.
            HouseOfferWallClient& client = **alive;
            const int64_t balance = client.storedBalance();
            const int64_t room = static_cast<int64_t>(kBalanceLimit) - balance;
            const int64_t credited = balance + std::clamp<int64_t>(offer.credit, 0, room);
            if (!client.storeBalance(credited)) {
                // Kept in memory, and written again later.
                client.balance_ = credited;
                client.held_ = true;
                client.unsaved_ = true;
            }
        };
    }
    auto panel = std::make_unique<HouseOfferWallPanel>(network_, offers_, completed, [weak] {
        std::shared_ptr<HouseOfferWallClient*> alive = weak.lock();
        if (alive == nullptr || *alive == nullptr)
            return;
        HouseOfferWallClient& client = **alive;
        client.panel_ = nullptr;
        Trace::write("ad", "wall " + client.network_ + " closed");
        client.later([](HouseOfferWallClient& again) {
            if (again.delegate_ != nullptr) {
                again.delegate_->wallWillClose();
                if (again.delegate_ != nullptr)
                    again.delegate_->wallClosed();
            }
        });
    });
    panel_ = static_cast<HouseOfferWallPanel*>(HostOverlay::instance().push(std::move(panel)));
    Trace::write("ad", "wall " + network_ + " shown");
}

void HouseOfferWallClient::redeemCurrency()
{
    if (!deviceCredit_ || !connected_)
        return;
    later([](HouseOfferWallClient& client) {
        std::vector<int64_t> balances;
        // Paid only once its zero is written: a balance that cannot be
        // cleared stays, unpaid, for the next redemption.
        const int64_t balance = client.storedBalance();
        if (balance != 0 && client.storeBalance(0))
            balances.push_back(balance);
        if (client.delegate_ != nullptr)
            client.delegate_->currencyRedeemed(balances);
    });
}

int64_t HouseOfferWallClient::storedBalance()
{
    std::string text;
    // What could not be written, or a file gone under the running game,
    // stands as memory holds it.
    if (unsaved_ || balancesPath_.empty() || !HostFiles::readAll(balancesPath_, text))
        return held_ ? balance_ : 0;
    Json document(text);
    JsonNode value = document.get(network_);
    held_ = false;
    if (value.isNull())
        return 0;
    // A balance this file holds reaches the player's: one that is not a whole
    // number a balance holds is not redeemed (and stays in the file as it is).
    uint64_t balance = 0;
    const bool read = value.type() == JSON_STRING ? BalanceAmount::readStored(value.asString(), balance)
                                                  : BalanceAmount::readStored(value, balance);
    if (!read) {
        BalanceAmount::logRefusal("house walls", ("the balance of " + network_ + " in " + balancesPath_).c_str(), true);
        return 0;
    }
    balance_ = static_cast<int64_t>(balance);
    held_ = true;
    return balance_;
}

bool HouseOfferWallClient::storeBalance(int64_t balance)
{
    if (balancesPath_.empty())
        return false;
    std::string text;
    HostFiles::readAll(balancesPath_, text);
    Json document(text.empty() ? std::string("{}") : text);
    std::string written;
    if (document.isEmpty() || !document.root().isObject()) {
        ofLog(OF_LOG_WARNING, "house walls: %s is not a JSON object; balances start again", balancesPath_.c_str());
        Json fresh("{}");
        fresh.add(network_, JSON_STRING).setString(std::to_string(balance));
        written = fresh.toString(std::string());
    } else {
        document.add(network_, JSON_STRING).setString(std::to_string(balance));
        written = document.toString(std::string());
    }
    const size_t slash = balancesPath_.rfind('/');
    std::string error;
    const bool stored = (slash == std::string::npos || HostFiles::makeFolders(balancesPath_.substr(0, slash), 0700)) &&
                        HostFiles::writeAtomic(balancesPath_, written, &error, 0600);
    retry_.record(balancesPath_, stored, error);
    if (stored) {
        balance_ = balance;
        held_ = true;
        unsaved_ = false;
    }
    return stored;
}

void HouseOfferWallClient::saveIfUnsaved(bool ending)
{
    if (unsaved_ && retry_.writeAgain(ending))
        storeBalance(balance_);
}
