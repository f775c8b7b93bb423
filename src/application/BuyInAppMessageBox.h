#pragma once

#include "ui/DialogDelegate.h"

#include <string>

// The delegate of the "buy this?" box of the word "buy_energy2": before the box
// shows it fills in the product's price in display form and the first good of
// its bonus pack; on the left button ("yes") it dispatches "buy_energy" with
// the product key. It deletes itself once its box has closed.
class BuyInAppMessageBox : public DialogDelegate {
public:
    // The price shown while the store knows no price for the product.
    static constexpr const char* kFallbackPrice = "1.99$";

    explicit BuyInAppMessageBox(std::string key) : key_(std::move(key)) {}

    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    const std::string& getKey() const { return key_; }

private:
    std::string key_;
};
