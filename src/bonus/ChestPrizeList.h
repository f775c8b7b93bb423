#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The chest's prizes as the configuration writes them: "chest_first_time_bonus"
// a good's name and an amount, "chest_bonuses" triples of a name, a weight and
// an amount, all separated by white space of any length. An amount is a
// credit by the one amount rule (a whole number from 1 to the balance limit,
// digits only): any other is refused with one log line and its prize left
// out; in the list, an amount that is no whole number at all ends the list.
class ChestPrizeList {
public:
    struct Prize {
        std::string name;
        int64_t amount = 0;
        // The sum of the weights up to and including this prize.
        int64_t cumulativeWeight = 0;
    };

    // A name followed by an amount; an empty prize (with one log line) when
    // either is missing or the amount is refused.
    static Prize readSingle(const std::string& text);
    // The triples in order, up to the text's end or the first triple that
    // lacks its weight or its amount or whose weight or amount is no whole
    // number (that triple is dropped); a triple whose whole-number amount is
    // refused is left out and the list goes on.
    static ChestPrizeList read(const std::string& text);

    // The prize for a draw r: the first with previous total < r <= its own,
    // else the first; empty without prizes.
    Prize pick(double r) const;
    // A draw between 1 and the total weight (the kit's random numbers).
    Prize draw() const;

    int64_t getTotalWeight() const { return prizes_.empty() ? 0 : prizes_.back().cumulativeWeight; }
    const std::vector<Prize>& getPrizes() const { return prizes_; }

private:
    std::vector<Prize> prizes_;
};
