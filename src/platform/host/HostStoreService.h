#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the device's store side asks of a store: products with prices,
// payments and their answers, finishing them, restoring earlier ones. Main
// thread only; answers arrive on the main thread.
class HostStoreService {
public:
    struct Product {
        std::string id;
        std::string price;
        std::string title;
    };
    // A payment's answer. `state` is "purchased", "failed", "cancelled" or
    // "deferred"; "unanswered" when the store could not be reached (the
    // payment stays recorded and is asked for again).
    struct Payment {
        std::string payment;
        std::string product;
        std::string state;
        std::string receipt;
        std::string error;
    };
    struct Restored {
        std::string product;
        std::string receipt;
    };

    using ProductsHandler = std::function<void(bool ok, const std::vector<Product>& products)>;
    using RestoreHandler =
        std::function<void(bool ok, const std::vector<Restored>& restored, const std::string& error)>;

    virtual ~HostStoreService() = default;

    virtual bool usable() const = 0;
    virtual void requestProducts(const std::vector<std::string>& ids, ProductsHandler handler) = 0;
    // Every payment answer reaches the handler; "deferred" once, and only for
    // a payment started in this run (the game stops waiting for it; its real
    // answer comes later, in this run or a later one).
    virtual void setPaymentHandler(std::function<void(const Payment&)> handler) = 0;
    // Starts a payment of the store product; its id ("" when none was started).
    virtual std::string startPayment(const std::string& product) = 0;
    // The game has saved the payment's goods (or its failure was reported):
    // the store forgets it. Until then the store answers it again in each run.
    virtual void finish(const std::string& payment) = 0;
    // Asks again about every payment an earlier run left open.
    virtual void resumeRecorded() = 0;
    virtual void restore(RestoreHandler handler) = 0;
    // One host-loop step; a record file whose last write failed is written
    // again after a pause (and, through the write registry, at once when the
    // game ends or loses focus).
    virtual void update(uint64_t nowMicros) = 0;
};
