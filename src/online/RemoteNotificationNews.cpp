/*
 * Shows a news notification as a message box and runs a program command when the player accepts
 * it. handle reads each JSON member under a long name or a one-letter one, keeps the action and
 * its parameters in the object, and opens the box with this object as its delegate. dialogDidClose
 * uses the stored action later. Every path ends in setFinished(true), at once when no box comes
 * up, else when the box closes.
 */
#include "online/RemoteNotificationNews.h"

#include "core/Json.h"
#include "resources/Localization.h"
#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"

namespace remotenews_detail {

// The text of a message: a random key with the message as prefix, else the
// message itself as a key (which reads as itself when it is none).
std::string messageText(const std::string& message)
{
    Localization* texts = Localization::instance();
    const std::string key = texts != nullptr ? texts->randomKeyWithPrefix(message) : std::string();
    return ScreenServices::text(key.empty() ? message : key);
}

} // namespace remotenews_detail

void RemoteNotificationNews::handle(const std::string&, const std::string& parameters)
{
    using namespace remotenews_detail;
    Json json(parameters);
    JsonNode message = json.get("message");
    if (message.isNull())
        message = json.get("m");
    JsonNode button = json.get("button");
    if (button.isNull())
        button = json.get("b");
    if (message.isNull()) {
        setFinished(true);
        return;
    }
    // Kept in members as plain strings, because dialogDidClose needs them after this local Json is
    // gone.
    action_ = json.get("action").asString();
    if (action_.empty())
        action_ = json.get("a").asString();
    actionParams_.clear();
    JsonNode params = json.get("params");
    if (params.isNull())
        params = json.get("p");
    // An array gives one parameter per item, in order; a single value gives a list of one, and a
    // missing member leaves the list empty.
    if (params.isArray()) {
        for (JsonNode item = params.firstChild(); !item.isNull(); item.next())
            actionParams_.push_back(item.asString());
    } else if (!params.isNull()) {
        actionParams_.push_back(params.asString());
    }

    const std::string text = messageText(message.asString());
    ScreenServices* services = ScreenServices::instance();
    JMessageBox* box = nullptr;
    if (services != nullptr) {
        // The two-button box needs both a button text and an action to run.
        if (button.isNull() || action_.empty())
            box = services->showMessageBox(this, 0, text, ScreenServices::text("DISMISS"), std::string());
        else
            box = services->showMessageBox(this, 0, text, ScreenServices::text(button.asString()),
                                           ScreenServices::text("MESSAGEBOX_CANCEL"));
    }
    // No box can come up: nothing waits for an answer.
    if (box == nullptr)
        setFinished(true);
}

void RemoteNotificationNews::dialogDidClose(Dialog* dialog, uint64_t)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && !action_.empty())
        if (ScreenServices* services = ScreenServices::instance())
            services->runProgramCommand(action_, actionParams_);
    // Reached whatever the answer was, also after a cancel.
    setFinished(true);
}
