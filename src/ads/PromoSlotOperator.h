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
    // Every rebuild starts here, so the items are searched afresh.
    void clearItems()
    {
        items_.clear();
        noneReady_ = false;
    }
    void buildItems();
    void shuffleItems();
    // The first ready item the filter takes (all without one), moved to the
    // back; the item that ended the cycle draws a new order. Without a filter,
    // a search that found nothing is not repeated until a download finishes
    // or a list applies.
    PromoSlotItem* takeNext(const std::function<bool(const PromoSlotItem&)>& filter = {});

    std::vector<std::unique_ptr<PromoSlotItem>> items_;

private:
    Names names_;
    int32_t lastId_ = 0;
    // A search without a filter found nothing ready at this download count of
    // the manager; until the next download or list the answer stays null
    // without asking the file system again.
    bool noneReady_ = false;
    uint64_t noneReadyAt_ = 0;
};
