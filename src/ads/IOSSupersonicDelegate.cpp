/*
 * Ends a wall visit: music is switched on again, and the visit is saved as active before the
 * server is asked, so the answer finds it open.
 */
#include "ads/IOSSupersonicDelegate.h"

#include "ads/IOSSupersonic.h"
#include "bonus/Rewarder.h"
#include "platform/audio/MusicManager.h"
#include "screens/ScreenServices.h"

void IOSSupersonicDelegate::wallClosed()
{
    ScreenServices* services = ScreenServices::instance();
    if (MusicManager* music = services != nullptr ? services->getMusicManager() : nullptr)
        music->setSwitch("supersonic", true);
    if (rewarder != nullptr) {
        rewarder->load();
        rewarder->setActive(true);
        rewarder->save();
    }
    if (supersonic != nullptr)
        supersonic->requestReward();
}
