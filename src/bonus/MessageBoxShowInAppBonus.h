#pragma once

#include "ui/JMessageBox.h"

#include <cstdint>
#include <memory>
#include <string>

class BonusPack;
class InAppProduct;

// Tells about the bonus that comes with the top store product: the mana and
// the hours of the gray and dotted frames of its bonus pack, in the variant
// child named by a three-character code ("011": no dotted, gray, mana). Every
// button but "close" (and the back key) leads to the bank "ShopMoney". The
// main menu offers it at most once a run.
class MessageBoxShowInAppBonus : public JMessageBox {
public:
    static inline const std::string kLayoutFile = "message_box/message_box_inapp_bonus.xml";

    explicit MessageBoxShowInAppBonus(const std::string& layoutFile = kLayoutFile);

    void willAppear() override;
    void onButtonClicked(JButton* button) override;

    // Whether the box has something to offer now.
    static bool shouldShow();
    // The same with the main game's count of opened elements given.
    static bool shouldShowAt(int32_t opened);
    // Whether `candidate` ("inapp" + N, N 0 to 19) comes after `best`; null is earliest.
    static bool isLaterProduct(const InAppProduct* candidate, const InAppProduct* best);
    // The top product's bonus pack; null for none.
    static std::shared_ptr<BonusPack> offeredPack();

    // Tests: the answer is forced true while set.
    static void setShouldShowForTests(bool due);

private:
    static bool forced_;
};
