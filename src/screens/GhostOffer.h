#pragma once

#include <cstdint>
#include <map>
#include <string>

class Dialog;
class DialogDelegate;

// The offer to buy a ghost element (opened, but still under its ghost time)
// for mana. The owner (a screen or a game field) holds one, is the box's
// `DialogDelegate` and hands its `dialogDidClose` on to `dialogDidClose` here.
// Each offer takes a fresh non-zero tag; its record {element, price} stays
// here under that tag until the box closes, whatever the answer (also when the
// box is destroyed while queued), and goes with the owner otherwise. Main
// thread only.
class GhostOffer {
public:
    struct Record {
        std::string element;
        int64_t price = 0;
    };

    static constexpr const char* kTextKey = "MESSAGEBOX_GHOST_ELEMENT_BUY";

    // The price factor by the number of ghost elements bought so far:
    // 1, 1, 2, 2, 3, 3, then 5.
    static uint64_t priceStep(uint64_t unlocks);
    // unitPrice × step in 64 bits, saturating at the largest int64_t.
    static int64_t priceFor(uint64_t unlocks, uint64_t unitPrice);
    // The price from the configuration ("ghost_element_unlocks_count",
    // "price_ghost_elem"; 0, offering nothing, when "price_ghost_elem" is no
    // price by the amount rule or there is no configuration).
    static int64_t currentPrice();
    // The box's text: the template with the one name argument. A template that
    // does not fit one text argument shows as it stands.
    static std::string offerText(const std::string& format, const std::string& name);

    GhostOffer() = default;
    GhostOffer(const GhostOffer&) = delete;
    GhostOffer& operator=(const GhostOffer&) = delete;

    // Shows the yes/no box for an element of the current game, with the
    // localised text and the price tag, `delegate` hearing its close. Returns
    // the offer's tag; 0 (and no box) without an element record of that name
    // or when no box can be shown.
    uint64_t offer(DialogDelegate* delegate, const std::string& element);
    // The box of `tag` closed (`dialog` null when it was destroyed while
    // queued): the record is taken out, and on the left button the element is
    // bought through the game flow. False for a tag this offer did not give.
    bool dialogDidClose(Dialog* dialog, uint64_t tag);

    const Record* find(uint64_t tag) const;
    size_t pendingCount() const { return pending_.size(); }

private:
    std::map<uint64_t, Record> pending_;
};
