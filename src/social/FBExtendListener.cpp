/*
 * Handles the answer of the token exchange: it stores the new token, sends a success or failure
 * event and then deletes itself.
 */
#include "social/FBExtendListener.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Json.h"
#include "resources/ofxHttpResponse.h"
#include "screens/ScreenServices.h"

#include <string>

void FBExtendListener::newResponse(ofxHttpResponse& response)
{
    if (response.status == 200) {
        Json json(response.responseBody);
        const std::string token = json.get("access_token").asString();
        Config* config = ScreenServices::config();
        // An answer without a token leaves the stored one in place, so the login stays usable.
        if (!token.empty() && config != nullptr)
            config->setString(cfgkey::social_net_FaceBookToken, token);
        sendSuccess("event_social_net_extension_success");
    } else {
        sendFailure("event_social_net_extension_fail");
    }
    // Must stay last, since it deletes this listener.
    release();
}

void FBExtendListener::newError(ofxHttpResponse&)
{
    sendFailure("event_social_net_extension_fail");
    release();
}
