/*
 * Resets and deep-copies an offer; the special members are defaulted here because the header only
 * forward-declares Json, whose full type the unique_ptr needs.
 */
#include "shop/ActionOffer.h"

#include "core/Json.h"

#include <memory>

ActionOffer::ActionOffer() = default;
ActionOffer::~ActionOffer() = default;
ActionOffer::ActionOffer(ActionOffer&&) noexcept = default;
ActionOffer& ActionOffer::operator=(ActionOffer&&) noexcept = default;

void ActionOffer::reset()
{
    item.reset();
    kind = kNone;
    price = 0;
    name.clear();
}

ActionOffer ActionOffer::clone() const
{
    ActionOffer copy;
    copy.kind = kind;
    copy.name = name;
    copy.price = price;
    // Writing the document out and parsing it again gives the copy its own tree.
    if (item != nullptr)
        copy.item = std::make_unique<Json>(item->toString(std::string()));
    return copy;
}
