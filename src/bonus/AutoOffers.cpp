#include "bonus/AutoOffers.h"

AutoOffers* AutoOffers::instance()
{
    static auto* offers = new AutoOffers;
    return offers;
}
