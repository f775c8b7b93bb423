/*
 * Keeps request listeners alive in one locked list and handles the answer that brings the user id.
 * keep puts a listener in and hands out a raw pointer for the request; newResponse or newError
 * stores the result, sends the event and calls release, which takes the listener out and deletes
 * it.
 */
#include "social/FBUserIdSaver.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "resources/ofxHttpResponse.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace fbuseridsaver_detail {

struct Kept {
    std::mutex lock;
    std::vector<std::unique_ptr<FBUserIdSaver>> listeners;
};

Kept& kept()
{
    // Made at the first call and shared by all listeners, FBExtendListener included.
    static Kept list;
    return list;
}

} // namespace fbuseridsaver_detail

using fbuseridsaver_detail::kept;

FBUserIdSaver* FBUserIdSaver::keep(std::unique_ptr<FBUserIdSaver> listener)
{
    // Taken before the move, which leaves the unique_ptr empty.
    FBUserIdSaver* raw = listener.get();
    std::lock_guard<std::mutex> guard(kept().lock);
    kept().listeners.push_back(std::move(listener));
    return raw;
}

size_t FBUserIdSaver::waiting()
{
    std::lock_guard<std::mutex> guard(kept().lock);
    return kept().listeners.size();
}

void FBUserIdSaver::release()
{
    // Declared before the guard because locals go in reverse order: the mutex is unlocked first,
    // and the listener's destructor runs outside the lock. A listener that was never kept is not
    // found and stays undeleted.
    std::unique_ptr<FBUserIdSaver> gone;
    std::lock_guard<std::mutex> guard(kept().lock);
    auto& listeners = kept().listeners;
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [this](const std::unique_ptr<FBUserIdSaver>& held) { return held.get() == this; });
    if (found != listeners.end()) {
        gone = std::move(*found);
        listeners.erase(found);
    }
    // `gone` deletes this listener when the lock is released.
}

void FBUserIdSaver::newResponse(ofxHttpResponse& response)
{
    if (response.status == 200) {
        Json json(response.responseBody);
        if (Config* config = ScreenServices::config())
            config->setString(cfgkey::social_net_FaceBookUser, json.get("id").asString());
        sendSuccess("event_social_net_id_received_success");
    } else {
        sendFailure("event_social_net_id_received_fail");
    }
    // Comes after the event, since sendSuccess and sendFailure are still called on this object.
    release();
}

void FBUserIdSaver::newError(ofxHttpResponse&)
{
    sendFailure("event_social_net_id_received_fail");
    release();
}

void FBUserIdSaver::sendSuccess(const std::string& eventName)
{
    sendNamedEvent(eventName, EventValue(), EventValue("facebook"));
}

void FBUserIdSaver::sendFailure(const std::string& eventName)
{
    sendNamedEvent(eventName, EventValue(), EventValue("facebook"));
}
