/*
 * Turns one present's XML element into its fields, each read from the text of a child element.
 * Texts are taken as they are, while the quantity passes the credit check, so a bad amount ends as
 * 0 instead of reaching a balance.
 */
#include "bonus/PresentInfo.h"

#include "core/BalanceAmount.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

namespace {

std::string childText(const TiXmlElement* element, const char* name)
{
    return xmlText(element->FirstChildElement(name), std::string());
}

// The amount a present grants: 0 without one, and for a text that is no
// credit (one log line).
int64_t childCredit(const TiXmlElement* element, const char* name, const std::string& good)
{
    const std::string text = trimString(childText(element, name));
    uint64_t amount = 0;
    // An absent or blank quantity is no error and is not logged.
    if (text.empty())
        return 0;
    if (!BalanceAmount::readCredit(text, amount)) {
        BalanceAmount::logRefusal("presents", ("the quantity of " + good + " in " + kPresentFile).c_str(), false);
        return 0;
    }
    // The cast cannot change the value, as a credit is at most the balance limit.
    return static_cast<int64_t>(amount);
}

} // namespace

void PresentInfo::load(const TiXmlElement* element)
{
    infoID = childText(element, "infoID");
    enabled = xmlTextBool(element->FirstChildElement("enabled"), true);
    gameType = childText(element, "gameType");
    format = childText(element, "format");
    icon = childText(element, "icon");
    name = childText(element, "name");
    title = childText(element, "title");
    rewards = childText(element, "rewards");
    // Needs `rewards` read before it, because the log line names the good.
    quantity = childCredit(element, "quantity", rewards);
    openedNumber = xmlTextInt(element->FirstChildElement("openedNumber"), 0);
    event = childText(element, "event");
    gameID = childText(element, "gameID");
}
