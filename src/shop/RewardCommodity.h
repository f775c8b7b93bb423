#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

// An invisible widget (layout tag "RewardCommodity") that counts one event
// while its screen is shown and grants "qty" free units of a good every "num"
// occurrences. The count survives in the configuration under
// "reward_<good>_<event>_count", written on every appearance and every counted
// event. A "qty" that is not positive grants nothing; "num" 0 only counts.
class RewardCommodity : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    // Grants the reward when the count has reached "num", then stores the count.
    void checkReward();

    int32_t getCount() const { return count_; }
    const std::string& getCountKey() const { return countKey_; }

private:
    std::string commodityName_;
    std::string eventName_;
    int32_t qty_ = 0;
    int32_t num_ = 0;
    int32_t count_ = 0;
    std::string countKey_;
};
