#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Json;

// The sale action a notification offers: a mana discount of a good or an
// in-app bonus of a store product.
class ActionOffer {
public:
    static constexpr int kNone = -1;
    static constexpr int kDiscount = 1;
    static constexpr int kInApp = 2;

    ActionOffer();
    ~ActionOffer();
    ActionOffer(ActionOffer&&) noexcept;
    ActionOffer& operator=(ActionOffer&&) noexcept;

    void reset();
    // An independent copy (the item document is copied too).
    ActionOffer clone() const;

    int kind = kNone;
    // The chosen table entry without its key; null when none.
    std::unique_ptr<Json> item;
    // The product key of an in-app bonus, the good's name of a discount.
    std::string name;
    // The discounted mana price; 0 for an in-app bonus.
    uint64_t price = 0;
};
