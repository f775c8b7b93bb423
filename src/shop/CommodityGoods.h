#pragma once

#include "shop/Commodity.h"

// Mana, the currency: a plain count with notices for the screens.
class CommodityMana : public CommodityInConfig {
public:
    CommodityMana();
    // Then "blink_mana", also for 0.
    void add(uint64_t amount, bool paid) override;
    // "mana_subtracted" first; nothing is taken while unlimited mana is owned;
    // "event_mana_depleted" when what is left is at or below the threshold.
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityMana"; }
};

// A time-limited good: the two keys hold expiry times in seconds; it is active
// while the later of them has not passed. Adding n runs n hours more.
class CommodityFrame : public CommodityInConfig {
public:
    CommodityFrame(std::string freeKey, std::string paidKey);

    uint64_t getAmount() override;
    void add(uint64_t hours, bool paid) override;
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;

    // The later of the two stored times.
    uint64_t getExpiry();
    // Seconds until the expiry; 0 when it has passed.
    int64_t getSecondsLeft();
};

class CommodityFrameDotted : public CommodityFrame {
public:
    CommodityFrameDotted();
    const char* getClassName() const override { return "CommodityFrameDotted"; }
};

class CommodityFrameGray : public CommodityFrame {
public:
    CommodityFrameGray();
    const char* getClassName() const override { return "CommodityFrameGray"; }
};

// The timed form of the repetition switch, on the switch's keys.
class CommodityDisableRepetitionsFrame : public CommodityFrame {
public:
    CommodityDisableRepetitionsFrame();
    const char* getClassName() const override { return "CommodityDisableRepetitionsFrame"; }
};

// The repetition switch: on while its two parts add up to the on-marker. At
// construction a frame period still running on its keys becomes a permanent on.
class CommodityDisableRepetitions : public CommodityInConfig {
public:
    static constexpr uint64_t kOnMarker = 2147483647;

    CommodityDisableRepetitions();

    uint64_t getAmount() override;
    void add(uint64_t amount, bool paid) override;
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityDisableRepetitions"; }
};

// The three light kinds share the light type and power keys of the game model;
// a kind's amount is the power while it is the active kind.
class CommodityLight : public Commodity {
public:
    explicit CommodityLight(uint64_t lightType);

    uint64_t getAmount() override;
    // Makes this kind active, power min(amount + n, 100); nothing for 0.
    void add(uint64_t amount, bool paid) override;
    // Lowers the power of this kind while it is active; nothing otherwise.
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    uint64_t getFree() override;
    uint64_t getPaid() override;

    uint64_t getLightType() const { return lightType_; }

protected:
    static uint64_t activeType();
    static uint64_t power();
    static void setLight(uint64_t type, uint64_t power);

private:
    uint64_t lightType_;
};

class CommodityLight1 : public CommodityLight {
public:
    CommodityLight1() : CommodityLight(1) {}
    const char* getClassName() const override { return "CommodityLight1"; }
};

class CommodityLight2 : public CommodityLight {
public:
    CommodityLight2() : CommodityLight(2) {}
    const char* getClassName() const override { return "CommodityLight2"; }
};

// The unlimited light: 100 while active; consuming all of it returns to light1.
class CommodityLight3 : public CommodityLight {
public:
    CommodityLight3() : CommodityLight(3) {}

    uint64_t getAmount() override;
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    virtual void fill();
    const char* getClassName() const override { return "CommodityLight3"; }
};

// The no-ads state: always 1; any add grants it.
class CommodityNoAds : public Commodity {
public:
    uint64_t getAmount() override { return 1; }
    void add(uint64_t amount, bool paid) override;
    void consume(uint64_t) override {}
    CommodityTradeMode getTradeTerms(float&, uint64_t&) override { return CommodityTradeMode::NotTraded; }
    uint64_t getFree() override { return 0; }
    uint64_t getPaid() override { return 1; }
    const char* getClassName() const override { return "CommodityNoAds"; }
};

// Sets "ad_inapp_bought" and sends "no_ads_bought"; true.
bool grantNoAds();
