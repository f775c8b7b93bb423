/*
 * Translates the numeric ad kind into a word, with "unknown" for unlisted numbers.
 */
#include "ads/AdManaCost.h"

std::string AdManaCost::kindName(int kind)
{
    switch (kind) {
    case 0:
        return "fullscreen";
    case 1:
        return "video";
    case 2:
        return "rewarded";
    default:
        return "unknown";
    }
}
