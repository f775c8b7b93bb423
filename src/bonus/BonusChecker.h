#pragma once

#include <memory>
#include <string>

class BonusPack;
class DialogDelegate;

// The least form until the bonus checker lands: it grants a purchased pack
// (with an extra pack merged into a copy of it) and queues a one-button box
// with the text. Created on first use.
class BonusChecker {
public:
    static BonusChecker* instance();

    // Merges `bonus` into a copy of `purchased` (or takes a copy of `bonus`
    // alone), applies the copy (paid when purchased) unless its needApply is
    // clear, and queues a box with the text key and "DISMISS". `delegate` is
    // told nothing here.
    void giveBonus(const std::shared_ptr<BonusPack>& purchased, const std::shared_ptr<BonusPack>& bonus,
                   const std::string& textKey, DialogDelegate* delegate);

private:
    BonusChecker() = default;
};
