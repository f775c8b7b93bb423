/*
 * Turns a push message's JSON parameters into a bonus pack and hands it to the bonus checker with
 * the message's text.
 */
#include "online/RemoteNotificationBonus.h"

#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/BalanceAmount.h"
#include "core/Json.h"

void RemoteNotificationBonus::handle(const std::string&, const std::string& parameters)
{
    BonusPack pack;
    if (!pack.loadGiftFromJson(parameters)) {
        // Nothing is granted or taken, and no box is shown.
        BalanceAmount::logRefusal("push", "a gift's amount", false);
        setFinished(true);
        return;
    }
    if (!pack.stat.empty())
        pack.stat = "remote_notification_bonus";
    Json json(parameters);
    // The short key "m" wins; "message" is read only when it gives no text.
    std::string text = json.get("m").asString();
    if (text.empty())
        text = json.get("message").asString();
    if (BonusChecker* checker = BonusChecker::instance())
        checker->giveBonus(nullptr, &pack, text, this);
    // Set even without a checker, because an unfinished handler would hold up the manager's queue.
    setFinished(true);
}

void RemoteNotificationBonus::dialogDidClose(Dialog*, uint64_t)
{
    setFinished(true);
}
