#pragma once

#include "resources/ofxHttpEventListener.h"

#include <string>

// The listener of the Graph "me" request after a login: stores the player's
// user id and tells whether it came. Made with `new` for one request; it
// deletes itself after the answer, so it may outlive the handler that sent it.
class FBUserIdSaver : public ofxHttpEventListener {
public:
    FBUserIdSaver() = default;
    virtual ~FBUserIdSaver() = default;

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;
    // The named network event with the data "facebook".
    virtual void sendSuccess(const std::string& eventName);
    virtual void sendFailure(const std::string& eventName);
};
