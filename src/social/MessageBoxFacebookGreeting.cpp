/*
 * Offers the player two connections and takes down the dialog on show once either answers.
 * willAppear() finds the buttons by name and routes their clicks to onButtonClicked(); closing the
 * box with the left result starts the Facebook connection as well. Neither completion captures the
 * box: each asks the dialog manager for the current dialog when it runs.
 */
#include "social/MessageBoxFacebookGreeting.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "social/ShareInfo.h"
#include "social/SocialManager.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/WidgetServices.h"

MessageBoxFacebookGreeting::MessageBoxFacebookGreeting(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? kDefaultLayoutFile : layoutFile)
{
    // The connect event is given the address of this member, so the box has to exist for as long
    // as the receiver may use it.
    gameNetworkCompletion_.done = [](bool) { dismissShownDialog(); };
}

void MessageBoxFacebookGreeting::dismissShownDialog()
{
    WidgetServices* services = WidgetServices::instance();
    DialogManager* dialogs = services != nullptr ? services->getDialogManager() : nullptr;
    if (Dialog* shown = dialogs != nullptr ? dialogs->currentDialog() : nullptr)
        shown->dismiss();
}

void MessageBoxFacebookGreeting::willAppear()
{
    JMessageBox::willAppear();
    for (const char* name : {"connect_facebook", "connect_googleplus", "close_button"}) {
        if (auto* button = dynamic_cast<JButton*>(findChild(name, true)))
            button->setDelegate(this);
    }
}

void MessageBoxFacebookGreeting::connectFacebook()
{
    // Any answer takes the dialog down, a failed one included, as the result code is not looked
    // at.
    SocialManager::instance().connect("facebook", [](const ShareInfo&, int, const std::string&) {
        dismissShownDialog();
    });
}

void MessageBoxFacebookGreeting::onButtonClicked(JButton* button)
{
    const std::string name = button != nullptr ? button->getName() : std::string();
    if (name == "connect_facebook")
        connectFacebook();
    else if (name == "connect_googleplus")
        sendNamedEvent(kEventGamecenterConnect, EventValue(), EventValue(&gameNetworkCompletion_));
    else if (name == "close_button")
        dismiss();
    // The base class gets every click, those handled above too.
    JMessageBox::onButtonClicked(button);
}

void MessageBoxFacebookGreeting::dialogDidClose(Dialog* dialog, uint64_t)
{
    if (dialog == this && getResult() == kResultLeft)
        connectFacebook();
}
