#pragma once

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"
#include "platform/host/HouseAdSettings.h"
#include "platform/host/HouseOfferWallPanel.h"
#include "platform/host/OfferWallClient.h"

#include <memory>
#include <string>
#include <vector>

// The local stand-in of an offer-wall network. With device credit (the first
// kind) it connects a frame after start (settings "nativex on|off|fail",
// "nativex_placements 9,1"), its wall's "Complete" buttons add each offer's
// credit to the player's balance in a small documents file (written
// atomically, owner-only), and a redemption reports that balance with a
// receipt: the ledger's identity and the running total of credit through it.
// The balance stays until the game confirms the receipt, having stored the
// credit where a restart finds it; the file then keeps the total redeemed
// ("<network>_redeemed"), so that a report made again (after a crash, or a
// write that failed on either side) is paid neither twice nor never. A ledger
// that starts again (its file gone, damaged or kept aside, with nothing of it
// in memory) takes a new identity ("<network>_ledger") and counts from 0, so
// the game pays its credits as new; a file written before ledgers had an
// identity keeps the empty one. What cannot be written is kept in memory and
// written again through the write registry; meanwhile a redemption reports
// only the credit the file holds, so that the game never pays past a total
// the ledger could lose in a crash (and would then count again). A file that
// cannot be read now (held, see HeldFiles) is neither redeemed nor written:
// offers completed meanwhile wait in memory and reach the ledger once it
// reads. A ledger the file holds that is refused (see `storedLedger`) is not
// redeemed; the credit of an offer completed over it goes to a new ledger,
// written over it once the file's text is kept aside, as a damaged file's is.
// Without device credit (the second kind, "supersonic on|off") the wall only
// shows and closes. Nothing else of the player is recorded; nothing reaches a
// network. Main thread only.
class HouseOfferWallClient : public OfferWallClient {
public:
    HouseOfferWallClient(std::string network, bool deviceCredit, const std::string& settingsPath,
                         std::string balancesPath, std::vector<HouseOfferWallPanel::Offer> offers);
    ~HouseOfferWallClient() override;

    void setDelegate(Delegate* delegate) override { delegate_ = delegate; }
    void start(const std::string& appId, const std::string& userId) override;
    void fetch(int placement) override;
    bool isReady(int placement) const override;
    bool isAvailable() const override;
    void show(int placement) override;
    void redeemCurrency() override;
    void confirmRedeemed(const Receipt& receipt) override;

    // The network's balance, the total of the balances it redeemed and the
    // ledger's identity.
    struct Ledger {
        int64_t balance = 0;
        uint64_t redeemed = 0;
        std::string id;
    };

    HouseOfferWallPanel* getPanel() const { return panel_; }
    // The ledger kept for the network: the file's, or the one held in memory
    // while it cannot be written or the file is gone (a new one, with a new
    // identity, when memory holds none). False when the file cannot be read
    // now, and, with one log line, when the file's balance is not a whole
    // number from 0 to the balance limit, its total no whole number or its
    // identity not as ledgers write it: that ledger is never redeemed, and
    // stays in the file as it is until an offer's credit starts a new one.
    bool storedLedger(Ledger& ledger);
    // The ledger's balance; 0 when it is refused.
    int64_t storedBalance();

private:
    enum class LedgerRead { Read, Unavailable, Refused };
    // `storedLedger`, saying why there is none; `text` is the file's.
    LedgerRead readLedger(Ledger& ledger, std::string& text);
    // `storedLedger`, with the credit of the offers completed while it could
    // not be read added. When `crediting` (or credit waits), a refused ledger
    // is kept aside and a new one starts; false when the file cannot be read
    // now, or its ledger is refused and no credit is to go into it.
    bool currentLedger(Ledger& ledger, bool crediting = false);
    // Keeps a copy of the file's `text` with one log line saying `what`.
    void keepAside(const std::string& text, const std::string& what);
    // A ledger that starts again, held in memory.
    const Ledger& startLedger();
    // What a redemption of the ledger reports: while memory holds what the
    // file does not, the credit of the file's total not yet confirmed.
    Ledger reportable(const Ledger& ledger) const;
    // Writes the network's ledger into the file; true when written.
    bool storeLedger(const Ledger& ledger);
    // Writes the ledger, or keeps it in memory to be written again.
    void keepLedger(const Ledger& ledger);
    void saveIfUnsaved(bool ending);
    // Runs `fn` with the delegate in a later frame, unless the client is gone.
    template <typename Fn>
    void later(Fn fn);

    std::string network_;
    bool deviceCredit_;
    mutable HouseAdSettings settings_;
    std::string balancesPath_;
    // The ledger last read from the file or given to it, and whether it
    // stands for the file's (`known_`) and is still to be written (`unsaved_`).
    Ledger ledger_;
    bool known_ = false;
    bool unsaved_ = false;
    // The ledger as the file last held it (read or written), when known.
    Ledger durable_;
    bool durableKnown_ = false;
    // The credit of offers completed while the ledger could not be read.
    int64_t waiting_ = 0;
    // The file's text last kept aside, not kept again until a write replaces
    // it.
    std::string keptAside_;
    WriteRetry retry_{"house walls", HostLog::line};
    WriteRegistry::Registration writes_;
    std::vector<HouseOfferWallPanel::Offer> offers_;
    Delegate* delegate_ = nullptr;
    bool started_ = false;
    bool connected_ = false;
    HouseOfferWallPanel* panel_ = nullptr;
    std::shared_ptr<HouseOfferWallClient*> self_;
};
