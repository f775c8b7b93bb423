/*
 * Passes the client's video outcomes on to the adapter; a null `baseObject` drops them.
 */
#include "ads/HeyzapRewardedVideoDelegate.h"

#include "ads/IOSHeyzap.h"

void HeyzapRewardedVideoDelegate::didComplete()
{
    if (baseObject != nullptr)
        baseObject->videoEnded();
}

void HeyzapRewardedVideoDelegate::didFailToComplete()
{
    if (baseObject != nullptr)
        baseObject->videoFailed();
}
