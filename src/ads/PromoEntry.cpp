/*
 * Stores a promotion's id, type and raw text; files are added afterwards.
 */
#include "ads/PromoEntry.h"

#include <utility>

PromoEntry::PromoEntry(int32_t id, std::string type, std::string text)
    : id_(id), type_(std::move(type)), text_(std::move(text))
{
}
