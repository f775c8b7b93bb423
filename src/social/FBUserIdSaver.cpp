#include "social/FBUserIdSaver.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "resources/ofxHttpResponse.h"
#include "screens/ScreenServices.h"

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
    delete this;
}

void FBUserIdSaver::newError(ofxHttpResponse&)
{
    sendFailure("event_social_net_id_received_fail");
    delete this;
}

void FBUserIdSaver::sendSuccess(const std::string& eventName)
{
    sendNamedEvent(eventName, EventValue(), EventValue("facebook"));
}

void FBUserIdSaver::sendFailure(const std::string& eventName)
{
    sendNamedEvent(eventName, EventValue(), EventValue("facebook"));
}
