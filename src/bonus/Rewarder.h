#pragma once

#include <cstdint>
#include <map>
#include <string>

class JsonNode;

// The bookkeeping of one offer-wall network's rewards, kept across sessions
// as a one-line JSON object in a configuration value: whether a visit of the
// offer wall is under way, the total already granted and the reward confirmed
// by the network but not granted yet; for a network that redeems with
// receipts, also the largest receipt paid ("redeemed", a text of digits,
// written once there is one), stored with the credit it paid. Setters change
// the memory copy; the owner loads before reading and saves after a change.
// Main thread only.
class Rewarder {
public:
    Rewarder() = default;
    virtual ~Rewarder() = default;

    virtual void setConfigKey(const std::string& key) { configKey_ = key; }
    // Reads the stored object; a value without members keeps the memory copy.
    virtual void load();
    // Writes "active", "amount" and "temp" under the key.
    virtual void save();
    // Clears the key and the values in memory only.
    virtual void reset();
    virtual void setActive(bool active) { active_ = active; }
    virtual bool isActive() const { return active_; }
    virtual void setAmount(int32_t amount) { amount_ = amount; }
    virtual int32_t getAmount() const { return amount_; }
    virtual void setTemp(int32_t temp) { temp_ = temp; }
    virtual int32_t getTemp() const { return temp_; }
    // The largest receipt paid of a ledger (the empty identity: the ledger
    // without one); 0 when none was.
    virtual void setRedeemed(const std::string& ledger, uint64_t receipt);
    virtual uint64_t getRedeemed(const std::string& ledger) const;

    const std::string& getConfigKey() const { return configKey_; }

private:
    // "temp" as stored: a whole number from 0 to the balance limit, else 0
    // (one log line).
    int32_t storedTemp(const JsonNode& node) const;

    std::string configKey_;
    bool active_ = false;
    int32_t amount_ = 0;
    int32_t temp_ = 0;
    std::map<std::string, uint64_t> redeemed_; // by ledger
};
