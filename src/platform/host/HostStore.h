#pragma once

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostStoreService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The store service, spoken to over HTTP(S) with a small JSON protocol
// (tests/servers/services_stub.py documents it): products by store id, payments
// by a client UUID, their state, finishing them and restoring earlier ones.
// Main thread only: every answer arrives there through the transfer thread.
// A started payment is kept in "host/store.xml" (owner-only, written
// atomically) until it is finished, so a purchase answered after the game
// ended is asked for again on the next run: no payment starts unless its
// record is written. A record file that cannot be written otherwise (a
// finished payment forgotten) is kept in memory (one log line) and written
// again after a pause, or when the game ends.
class HostStore : public HostStoreService {
public:
    // A recorded payment: its UUID and the store product id.
    struct Record {
        std::string payment;
        std::string product;
    };

    static constexpr long kIdleSeconds = 15;
    static constexpr uint64_t kPollMicros = 2000000;

    // `serviceUrl` as checked by serviceUrlFromSettings ("" for none).
    HostStore(const std::string& documentsFolder, const std::string& serviceUrl, long idleSeconds = kIdleSeconds);
    // Cancels every exchange still running: no handler is called after this.
    ~HostStore() override;
    HostStore(const HostStore&) = delete;
    HostStore& operator=(const HostStore&) = delete;

    // The service's address from ZEMBLE_ORIN_STORE_URL: https, or http to the
    // loopback host; "" (one log line) when unset or refused.
    static std::string serviceUrlFromSettings();
    // Why a service address is refused ("" when it is usable).
    static std::string refusal(const std::string& url);

    bool usable() const override { return !url_.empty(); }

    void requestProducts(const std::vector<std::string>& ids, ProductsHandler handler) override;

    // Every payment answer reaches the handler (once per answer until the
    // payment is finished); "deferred" once, for a payment started in this run.
    void setPaymentHandler(std::function<void(const Payment&)> handler) override
    {
        paymentHandler_ = std::move(handler);
    }
    // Records and starts a payment of the store product; its UUID ("" when the
    // store is not usable or the record cannot be written).
    std::string startPayment(const std::string& product) override;
    // Forgets the payment and tells the service (best effort).
    void finish(const std::string& payment) override;
    // Asks again about every recorded payment not asked for in this run.
    void resumeRecorded() override;

    void restore(RestoreHandler handler) override;

    // Asks for the state of open payments every 2 s; call once per loop step.
    void update(uint64_t nowMicros) override;

    std::vector<Record> records() const;

    // Readers of the service's answers and of the record file (outside input).
    static bool parseProducts(const std::string& text, std::vector<Product>& out);
    static bool parsePayment(const std::string& text, Payment& out);
    static bool parseRestore(const std::string& text, std::vector<Restored>& out, std::string& error);
    static bool parseRecords(const std::string& xml, std::vector<Record>& out);
    static std::string serializeRecords(const std::vector<Record>& records);

private:
    struct Open {
        Record record;
        uint64_t transfer = 0;  // the exchange asking about it, 0 when none
        bool askedThisRun = false;
        // "deferred" was handed on, or the payment is an earlier run's: the
        // game waits for no answer of it.
        bool deferralTold = true;
        uint64_t nextPoll = 0;  // 0: not polled (answered, waiting for finish)
    };
    using Finished = std::function<void(bool ok, int status, const std::string& body, const std::string& error)>;

    uint64_t exchange(const std::string& method, const std::string& path, const std::string& body, Finished done);
    void ask(Open& open, bool create);
    void answered(const std::string& paymentId, bool ok, int status, const std::string& body,
                  const std::string& error);
    // Writes the record file; false when it could not be written.
    bool save();

    std::string url_;
    std::string path_;
    long idleSeconds_;
    std::map<std::string, Open> open_;  // by payment UUID, in no particular order
    std::vector<uint64_t> running_;
    std::function<void(const Payment&)> paymentHandler_;
    std::shared_ptr<bool> alive_;
    WriteRetry recordRetry_{"store", HostLog::line};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
