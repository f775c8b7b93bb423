/*
 * Records a category for the device model and opens or closes the host mixer. The text is kept
 * apart from the mixer's state: a failed open or a later close leaves it as it was.
 */
#include "platform/ios/IOSAudioSession.h"

#include "platform/host/HostAudio.h"
#include "platform/host/HostLog.h"
#include "utils/ofUtils.h"

#include <mutex>

namespace {

std::mutex audioSessionMutex;
std::string audioSessionCategory;  // guarded by audioSessionMutex

} // namespace

std::string IOSAudioSession::categoryFor(const std::string& model)
{
    return model == "iPad1,1" ? "playback" : "ambient";
}

bool IOSAudioSession::activate(const std::string& model)
{
    const std::string category = categoryFor(model);
    {
        // Held just for the assignment, so neither logging nor opening the mixer runs under it.
        std::lock_guard<std::mutex> lock(audioSessionMutex);
        audioSessionCategory = category;
    }
    // The category changes nothing on the desktop mixer; it is only recorded.
    ofLog(OF_LOG_NOTICE, "Audio session category: %s", category.c_str());
    std::string error;
    if (!HostAudio::open(&error)) {
        HostLog::write("Sound error (2): %s", error.c_str());
        return false;
    }
    return true;
}

void IOSAudioSession::deactivate()
{
    HostAudio::close();
}

std::string IOSAudioSession::category()
{
    std::lock_guard<std::mutex> lock(audioSessionMutex);
    return audioSessionCategory;
}
