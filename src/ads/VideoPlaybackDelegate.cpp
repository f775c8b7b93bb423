#include "ads/VideoPlaybackDelegate.h"

#include "core/Device.h"

bool VideoPlaybackDelegate::onEvent(const Event&)
{
    return false;
}

void VideoPlaybackDelegate::installDeviceHooks()
{
    Device::VideoHooks hooks;
    hooks.liveness = [](VideoPlaybackDelegate* delegate) { return delegate->livenessToken(); };
    hooks.started = [](VideoPlaybackDelegate* delegate) { delegate->onVideoStarted(); };
    hooks.finished = [](VideoPlaybackDelegate* delegate, bool closedByUser) {
        delegate->onVideoFinished(closedByUser);
    };
    Device::setVideoHooks(std::move(hooks));
}
