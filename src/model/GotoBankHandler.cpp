#include "model/GotoBankHandler.h"

#include "application/Application.h"
#include "ui/JMessageBox.h"

void GotoBankHandler::dialogDidClose(Dialog* dialog, uint64_t)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The one-button box reports its middle button and so opens nothing.
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft) {
        if (Application* application = Application::instance())
            application->changeLayout("ShopMoney", "");
    }
    delete this;
}
