#include "application/BuyInAppMessageBox.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

void BuyInAppMessageBox::dialogWillShow(Dialog* dialog, uint64_t)
{
    if (dialog == nullptr)
        return;
    // No store manager exists yet: the price is the fall-back and no bonus part shows.
    if (Label* price = dialog->findChildAs<Label>("priceStr", true)) {
        price->setText(false, kFallbackPrice);
        price->setVisible(true);
    }
}

void BuyInAppMessageBox::dialogDidClose(Dialog* dialog, uint64_t)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft)
        CommandDispatcher::instance().dispatch(Command("buy_energy", {key_}, ""));
    delete this;
}
