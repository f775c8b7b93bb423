/*
 * Reports show outcomes to the adapter as video results, unless `baseObject` is null.
 */
#include "ads/HeyzapVideoDelegate.h"

#include "ads/IOSHeyzap.h"

void HeyzapVideoDelegate::didShow()
{
    if (baseObject != nullptr)
        baseObject->videoEnded();
}

void HeyzapVideoDelegate::didFailToShow()
{
    if (baseObject != nullptr)
        baseObject->videoFailed();
}
