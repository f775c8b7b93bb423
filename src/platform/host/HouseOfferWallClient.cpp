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

namespace {

// The member beside a network's balance that holds its redeemed total.
const char* const kRedeemedSuffix = "_redeemed";

} // namespace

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
                                                                         storeLedger(ledger_);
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
            Ledger ledger;
            if (!client.storedLedger(ledger))
                return;
            const int64_t room = static_cast<int64_t>(kBalanceLimit) - ledger.balance;
            ledger.balance += std::clamp<int64_t>(offer.credit, 0, room);
            client.keepLedger(ledger);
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
        // Reported, not cleared: the balance goes once the game confirms that
        // its credit is stored (`confirmRedeemed`), and the receipt tells the
        // game what of it an earlier report has paid already.
        std::vector<int64_t> balances;
        uint64_t receipt = 0;
        Ledger ledger;
        if (client.storedLedger(ledger) && ledger.balance != 0) {
            balances.push_back(ledger.balance);
            receipt = ledger.redeemed + static_cast<uint64_t>(ledger.balance);
        }
        if (client.delegate_ != nullptr)
            client.delegate_->currencyRedeemed(balances, receipt);
    });
}

void HouseOfferWallClient::confirmRedeemed(uint64_t receipt)
{
    Ledger ledger;
    if (!deviceCredit_ || !storedLedger(ledger) || receipt <= ledger.redeemed)
        return;
    // Offers completed since the report stay in the balance.
    const uint64_t paid = receipt - ledger.redeemed;
    ledger.balance -= static_cast<int64_t>(std::min(paid, static_cast<uint64_t>(ledger.balance)));
    ledger.redeemed = receipt;
    keepLedger(ledger);
}

bool HouseOfferWallClient::storedLedger(Ledger& ledger)
{
    std::string text;
    // What could not be written, or a file gone under the running game,
    // stands as memory holds it.
    if (unsaved_ || balancesPath_.empty() || !HostFiles::readAll(balancesPath_, text)) {
        ledger = held_ ? ledger_ : Ledger();
        return true;
    }
    Json document(text);
    JsonNode value = document.get(network_);
    JsonNode total = document.get(network_ + kRedeemedSuffix);
    held_ = false;
    // A balance this file holds reaches the player's: one that is not a whole
    // number a balance holds is not redeemed (and stays in the file as it is),
    // nor is one whose redeemed total does not read.
    uint64_t balance = 0;
    if (!value.isNull()) {
        const bool read = value.type() == JSON_STRING ? BalanceAmount::readStored(value.asString(), balance)
                                                      : BalanceAmount::readStored(value, balance);
        if (!read) {
            BalanceAmount::logRefusal("house walls", ("the balance of " + network_ + " in " + balancesPath_).c_str(),
                                      true);
            return false;
        }
    }
    uint64_t redeemed = 0;
    if (!total.isNull() && !BalanceAmount::readTotal(total, redeemed)) {
        ofLog(OF_LOG_WARNING, "house walls: the total %s redeemed in %s is no whole number; refused",
              network_.c_str(), balancesPath_.c_str());
        return false;
    }
    ledger_ = Ledger{static_cast<int64_t>(balance), redeemed};
    held_ = true;
    ledger = ledger_;
    return true;
}

int64_t HouseOfferWallClient::storedBalance()
{
    Ledger ledger;
    return storedLedger(ledger) ? ledger.balance : 0;
}

bool HouseOfferWallClient::storeLedger(const Ledger& ledger)
{
    if (balancesPath_.empty())
        return false;
    std::string text;
    HostFiles::readAll(balancesPath_, text);
    Json document(text.empty() ? std::string("{}") : text);
    const std::string total = network_ + kRedeemedSuffix;
    // Both values are written as texts; a file whose members are not (nor an
    // object at all) starts again with this network's.
    const auto writable = [&](const std::string& key) {
        JsonNode member = document.get(key);
        return member.isNull() || member.type() == JSON_STRING;
    };
    const bool keep = document.root().isObject() && writable(network_) && writable(total);
    if (!keep && !text.empty())
        ofLog(OF_LOG_WARNING, "house walls: %s is not as the walls write it; balances start again",
              balancesPath_.c_str());
    Json fresh("{}");
    Json& target = keep ? document : fresh;
    target.add(network_, JSON_STRING).setString(std::to_string(ledger.balance));
    if (ledger.redeemed != 0 || !target.get(total).isNull())
        target.add(total, JSON_STRING).setString(std::to_string(ledger.redeemed));
    const std::string written = target.toString(std::string());
    const size_t slash = balancesPath_.rfind('/');
    std::string error;
    const bool stored = (slash == std::string::npos || HostFiles::makeFolders(balancesPath_.substr(0, slash), 0700)) &&
                        HostFiles::writeAtomic(balancesPath_, written, &error, 0600);
    retry_.record(balancesPath_, stored, error);
    if (stored) {
        ledger_ = ledger;
        held_ = true;
        unsaved_ = false;
    }
    return stored;
}

void HouseOfferWallClient::keepLedger(const Ledger& ledger)
{
    if (storeLedger(ledger))
        return;
    // Kept in memory, and written again later.
    ledger_ = ledger;
    held_ = true;
    unsaved_ = true;
}

void HouseOfferWallClient::saveIfUnsaved(bool ending)
{
    if (unsaved_ && retry_.writeAgain(ending))
        storeLedger(ledger_);
}
