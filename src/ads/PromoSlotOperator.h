#pragma once

#include "ads/PromoOperator.h"
#include "ads/PromoSlotItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the widget slots of promotions share: one item per entry of the slot's
// promo types (priorities, picture, link and texts), a weighted draw of their
// order, and the next ready item in turn, each ready item once per cycle.
class PromoSlotOperator : public PromoOperator {
public:
    // The item names a slot reads.
    struct Names {
        std::vector<std::string> types;
        std::string image;
        std::string header;
        std::string body;
        // Install promotions read "param" items and take spaces out of names.
        bool installParams = false;
    };

    void refresh() override;
    const std::vector<std::unique_ptr<PromoSlotItem>>& getItems() const { return items_; }
    int32_t getLastId() const { return lastId_; }

protected:
    explicit PromoSlotOperator(Names names);
    ~PromoSlotOperator() = default;

    // Registers with the manager and builds at once.
    void start();
    void clearItems() { items_.clear(); }
    void buildItems();
    void shuffleItems();
    // The first ready item the filter takes (all without one), moved to the
    // back; the item that ended the cycle draws a new order.
    PromoSlotItem* takeNext(const std::function<bool(const PromoSlotItem&)>& filter = {});

    std::vector<std::unique_ptr<PromoSlotItem>> items_;

private:
    Names names_;
    int32_t lastId_ = 0;
};
