#pragma once

#include "social/FBUserIdSaver.h"

// The listener of the token exchange after a login: a non-empty
// "access_token" of the answer replaces the stored token. One request, kept
// as FBUserIdSaver's are.
class FBExtendListener : public FBUserIdSaver {
public:
    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;
};
