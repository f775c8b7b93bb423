#include "platform/host/HouseOfferWallClient.h"

#include "core/BalanceAmount.h"
#include "core/HeldFiles.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostRandom.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/MainThreadQueue.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <utility>

namespace {

// The members beside a network's balance that hold its redeemed total and
// its ledger's identity.
const char* const kRedeemedSuffix = "_redeemed";
const char* const kLedgerSuffix = "_ledger";

// A new ledger's identity: a random one, or (when the random source fails)
// one made of the clock.
std::string newLedgerId()
{
    const std::string id = HostRandom::uuid();
    if (!id.empty())
        return id;
    return "t" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

HouseOfferWallClient::HouseOfferWallClient(std::string network, bool deviceCredit, const std::string& settingsPath,
                                           std::string balancesPath, std::vector<HouseOfferWallPanel::Offer> offers)
    : network_(std::move(network)), deviceCredit_(deviceCredit), settings_(settingsPath),
      balancesPath_(std::move(balancesPath)), offers_(std::move(offers)),
      self_(std::make_shared<HouseOfferWallClient*>(this))
{
    if (deviceCredit_ && !balancesPath_.empty()) {
        WriteRegistry::Writers writers;
        writers.again = [this](bool ending) { saveIfUnsaved(ending); };
        // Memory stands for the file (never while it cannot be read): held to
        // be written again when this write fails, as every change is.
        writers.all = [this] {
            if (known_)
                keepLedger(ledger_);
        };
        writes_ = WriteRegistry::add("house walls " + network_, std::move(writers));
    }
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
            const int64_t limit = static_cast<int64_t>(kBalanceLimit);
            Ledger ledger;
            if (!client.currentLedger(ledger, true)) {
                if (client.waiting_ == 0)
                    ofLog(OF_LOG_WARNING,
                          "house walls: the ledger of %s cannot be read now; the credit of the offers completed "
                          "meanwhile waits in memory until it reads",
                          client.network_.c_str());
                client.waiting_ += std::clamp<int64_t>(offer.credit, 0, limit - client.waiting_);
                return;
            }
            ledger.balance += std::clamp<int64_t>(offer.credit, 0, limit - ledger.balance);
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
        Receipt receipt;
        Ledger ledger;
        if (client.currentLedger(ledger)) {
            const Ledger reported = client.reportable(ledger);
            if (reported.balance != 0) {
                balances.push_back(reported.balance);
                receipt.ledger = reported.id;
                receipt.total = reported.redeemed + static_cast<uint64_t>(reported.balance);
            }
        }
        if (client.delegate_ != nullptr)
            client.delegate_->currencyRedeemed(balances, receipt);
    });
}

void HouseOfferWallClient::confirmRedeemed(const Receipt& receipt)
{
    // A receipt of another ledger (one that started again since) takes
    // nothing off this one.
    Ledger ledger;
    if (!deviceCredit_ || !currentLedger(ledger) || receipt.ledger != ledger.id || receipt.total <= ledger.redeemed)
        return;
    // Offers completed since the report stay in the balance.
    const uint64_t paid = receipt.total - ledger.redeemed;
    ledger.balance -= static_cast<int64_t>(std::min(paid, static_cast<uint64_t>(ledger.balance)));
    ledger.redeemed = receipt.total;
    keepLedger(ledger);
}

const HouseOfferWallClient::Ledger& HouseOfferWallClient::startLedger()
{
    ledger_ = Ledger{0, 0, newLedgerId()};
    known_ = true;
    return ledger_;
}

HouseOfferWallClient::Ledger HouseOfferWallClient::reportable(const Ledger& ledger) const
{
    // Credit only memory holds would be gone with a crash while the file
    // keeps this ledger's identity with a smaller total: credit completed
    // after the restart would then take the same places of the total, and the
    // game, having paid those, would pay it no more.
    if (!unsaved_ || !durableKnown_ || durable_.id != ledger.id)
        return ledger;
    const uint64_t total = durable_.redeemed + static_cast<uint64_t>(durable_.balance);
    Ledger reported = ledger;
    reported.balance = total > ledger.redeemed
                           ? std::min(ledger.balance, static_cast<int64_t>(total - ledger.redeemed))
                           : 0;
    return reported;
}

bool HouseOfferWallClient::storedLedger(Ledger& ledger)
{
    std::string text;
    return readLedger(ledger, text) == LedgerRead::Read;
}

HouseOfferWallClient::LedgerRead HouseOfferWallClient::readLedger(Ledger& ledger, std::string& text)
{
    // What could not be written stands as memory holds it.
    if (unsaved_ || balancesPath_.empty()) {
        ledger = known_ ? ledger_ : startLedger();
        return LedgerRead::Read;
    }
    const HostFiles::ReadResult result = HostFiles::read(balancesPath_, text);
    if (result != HostFiles::ReadResult::Read) {
        // A file gone under the running game (or kept aside as unreadable)
        // stands as memory holds it; with nothing in memory the ledger starts
        // again. One that cannot be read now says nothing of the ledger: it
        // is neither reported nor written, and memory no longer stands for it.
        const bool gone = result == HostFiles::ReadResult::Missing ||
                          (result != HostFiles::ReadResult::Unavailable && !HeldFiles::held(balancesPath_) &&
                           !HostFiles::exists(balancesPath_));
        if (!gone) {
            known_ = false;
            return LedgerRead::Unavailable;
        }
        ledger = known_ ? ledger_ : startLedger();
        return LedgerRead::Read;
    }
    Json document(text);
    JsonNode value = document.get(network_);
    JsonNode total = document.get(network_ + kRedeemedSuffix);
    JsonNode id = document.get(network_ + kLedgerSuffix);
    if (!document.root().isObject() || (value.isNull() && total.isNull() && id.isNull())) {
        // No ledger of this network there (a damaged file, one of other
        // networks): memory's stands, to be written over it, or one starts.
        ledger = known_ ? ledger_ : startLedger();
        return LedgerRead::Read;
    }
    known_ = false;
    // A balance this file holds reaches the player's: one that is not a whole
    // number a balance holds is not redeemed (and stays in the file as it is),
    // nor is one whose redeemed total or identity does not read.
    uint64_t balance = 0;
    if (!value.isNull()) {
        const bool read = value.type() == JSON_STRING ? BalanceAmount::readStored(value.asString(), balance)
                                                      : BalanceAmount::readStored(value, balance);
        if (!read) {
            BalanceAmount::logRefusal("house walls", ("the balance of " + network_ + " in " + balancesPath_).c_str(),
                                      true);
            return LedgerRead::Refused;
        }
    }
    uint64_t redeemed = 0;
    if (!total.isNull() && !BalanceAmount::readTotal(total, redeemed)) {
        ofLog(OF_LOG_WARNING, "house walls: the total %s redeemed in %s is no whole number; refused",
              network_.c_str(), balancesPath_.c_str());
        return LedgerRead::Refused;
    }
    // The empty identity stands for a ledger written before ledgers had one.
    const std::string identity = id.asString();
    if (!id.isNull() && (id.type() != JSON_STRING || (!identity.empty() && !Receipt::isLedgerId(identity)))) {
        ofLog(OF_LOG_WARNING, "house walls: the ledger of %s in %s is not named as ledgers are; refused",
              network_.c_str(), balancesPath_.c_str());
        return LedgerRead::Refused;
    }
    ledger_ = Ledger{static_cast<int64_t>(balance), redeemed, identity};
    known_ = true;
    durable_ = ledger_;
    durableKnown_ = true;
    ledger = ledger_;
    return LedgerRead::Read;
}

bool HouseOfferWallClient::currentLedger(Ledger& ledger, bool crediting)
{
    std::string text;
    const LedgerRead read = readLedger(ledger, text);
    if (read == LedgerRead::Unavailable)
        return false;
    if (read == LedgerRead::Refused) {
        // Credit has nowhere else to go: the refused ledger is kept as the
        // file holds it, and a new one, which the game pays as new, is
        // written over it.
        if (!crediting && waiting_ == 0)
            return false;
        keepAside(text, "the refused ledger of " + network_ + " in " + balancesPath_ + " starts again");
        ledger = startLedger();
    }
    if (waiting_ > 0) {
        ledger.balance += std::min<int64_t>(waiting_, static_cast<int64_t>(kBalanceLimit) - ledger.balance);
        waiting_ = 0;
        keepLedger(ledger);
    }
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
    std::string why;
    const HostFiles::ReadResult result = HostFiles::read(balancesPath_, text, HostFiles::kReadLimit, &why);
    if (result == HostFiles::ReadResult::Unavailable || HeldFiles::held(balancesPath_)) {
        // What the file holds is not known now: it stays as it is.
        retry_.record(balancesPath_, false, why);
        return false;
    }
    Json document(text.empty() ? std::string("{}") : text);
    const std::string total = network_ + kRedeemedSuffix;
    const std::string id = network_ + kLedgerSuffix;
    // Every value is written as a text; a file whose members are not (nor an
    // object at all) starts again with this network's, and is kept aside.
    const auto writable = [&](const std::string& key) {
        JsonNode member = document.get(key);
        return member.isNull() || member.type() == JSON_STRING;
    };
    const bool keep = document.root().isObject() && writable(network_) && writable(total) && writable(id);
    if (!keep && !text.empty() && text != keptAside_)
        keepAside(text, balancesPath_ + " is not as the walls write it; balances start again");
    Json fresh("{}");
    Json& target = keep ? document : fresh;
    target.add(network_, JSON_STRING).setString(std::to_string(ledger.balance));
    if (ledger.redeemed != 0 || !target.get(total).isNull())
        target.add(total, JSON_STRING).setString(std::to_string(ledger.redeemed));
    if (!ledger.id.empty() || !target.get(id).isNull())
        target.add(id, JSON_STRING).setString(ledger.id);
    const std::string written = target.toString(std::string());
    const size_t slash = balancesPath_.rfind('/');
    std::string error;
    const bool stored = (slash == std::string::npos || HostFiles::makeFolders(balancesPath_.substr(0, slash), 0700)) &&
                        HostFiles::writeAtomic(balancesPath_, written, &error, 0600);
    retry_.record(balancesPath_, stored, error);
    if (stored) {
        keptAside_.clear();
        ledger_ = ledger;
        known_ = true;
        unsaved_ = false;
        durable_ = ledger;
        durableKnown_ = true;
    }
    return stored;
}

void HouseOfferWallClient::keepAside(const std::string& text, const std::string& what)
{
    std::string error;
    const std::string kept = HostFiles::keepCopy(balancesPath_, text, &error);
    if (!kept.empty())
        keptAside_ = text;
    ofLog(OF_LOG_WARNING, "house walls: %s (%s)", what.c_str(),
          kept.empty() ? ("no copy kept: " + error).c_str() : ("kept as " + kept).c_str());
}

void HouseOfferWallClient::keepLedger(const Ledger& ledger)
{
    if (storeLedger(ledger))
        return;
    // Kept in memory, and written again later.
    ledger_ = ledger;
    known_ = true;
    unsaved_ = true;
}

void HouseOfferWallClient::saveIfUnsaved(bool ending)
{
    if (unsaved_ && retry_.writeAgain(ending)) {
        storeLedger(ledger_);
    } else if (waiting_ > 0 && ending) {
        // Quitting: what waits reaches the ledger if it reads now.
        Ledger ledger;
        currentLedger(ledger);
    }
}
