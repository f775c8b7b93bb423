#pragma once

#include "ui/JMessageBox.h"

#include <string>

// Tells that an in-app product gives double mana for a while: its usual and
// its doubled mana and the sale text. Every button but "close" (and the back
// key) leads to the bank "ShopMoney".
class MessageBoxX2 : public JMessageBox {
public:
    MessageBoxX2(const std::string& layoutFile, std::string productKey);

    void willAppear() override;
    void onButtonClicked(JButton* button) override;

    const std::string& getProductKey() const { return productKey_; }

private:
    std::string productKey_;
};

// After a box's standard button handling: dismisses the box and, unless it
// was closed (its close button or the back key), shows the bank "ShopMoney".
void dismissToBank(JMessageBox& box);
