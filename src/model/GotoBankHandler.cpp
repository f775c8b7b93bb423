#include "model/GotoBankHandler.h"

#include "model/ModelServices.h"
#include "ui/JMessageBox.h"

void GotoBankHandler::dialogDidClose(Dialog* dialog, uint64_t)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The one-button box reports its middle button and so opens nothing.
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft) {
        if (ModelServices* services = ModelServices::instance())
            services->changeLayout("ShopMoney", "");
    }
    delete this;
}
