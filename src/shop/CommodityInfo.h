#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// The descriptive record of a good, read once from its "Commodity" element.
class CommodityInfo {
public:
    // Every attribute of the element; missing ones are empty, the amount 0.
    void load(const TiXmlElement* element);

    const std::string& getName() const { return name_; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getBigIcon() const { return bigIcon_; }
    const std::string& getShortDesc() const { return shortDesc_; }
    const std::string& getLongDesc() const { return longDesc_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getPriceKey() const { return priceKey_; }
    // The price in mana: the configuration value under the price key, read by
    // the price rule (`ConfigAmounts::readPrice`); 0 when it is no price (no
    // key, a missing, blank or refused value), for which nothing is sold.
    uint64_t getPrice() const;
    int getAmount() const { return amount_; }

private:
    std::string name_;
    std::string icon_;
    std::string shortDesc_;
    std::string longDesc_;
    std::string title_;
    std::string priceKey_;
    int amount_ = 0;
    std::string bigIcon_;
};
