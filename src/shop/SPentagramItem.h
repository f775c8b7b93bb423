#pragma once

#include "shop/ShopItem.h"

#include <cstdint>
#include <string>

// The shop item of a kind of light (layout tag "SPentagramItem"): its
// description counts how many new elements the full light power pays for, and
// buying a kind of light weaker than the one in force asks first. Main thread only.
class SPentagramItem : public ShopItem {
public:
    static constexpr uint64_t kWeakerTag = 1;

    SPentagramItem();
    ~SPentagramItem() override;

    // "desc": a key whose "%s" gets the count.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Shows the buy box the frame after a weaker light was confirmed.
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // False only for a light good weaker than the light in force.
    bool isNotWeaker() const;
    // How many new elements the full light power pays for with this good.
    uint64_t lightCount() const;

private:
    bool purchaseConfirmed_ = false;
};
