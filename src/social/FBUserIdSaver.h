#pragma once

#include "resources/ofxHttpEventListener.h"

#include <cstddef>
#include <memory>
#include <string>

// The listener of the Graph "me" request after a login: stores the player's
// user id and tells whether it came. Made for one request and kept by a
// process-wide list until its answer, when it goes (so it may outlive the
// handler that sent it); listeners whose request never ran go with the list
// at the program's end.
class FBUserIdSaver : public ofxHttpEventListener {
public:
    FBUserIdSaver() = default;
    virtual ~FBUserIdSaver() = default;

    // Keeps a new listener until its answer; the listener to hand to the request.
    static FBUserIdSaver* keep(std::unique_ptr<FBUserIdSaver> listener);
    // The listeners kept and still waiting for their answers.
    static size_t waiting();

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;
    // The named network event with the data "facebook".
    virtual void sendSuccess(const std::string& eventName);
    virtual void sendFailure(const std::string& eventName);

protected:
    // Takes this listener off the list, deleting it: nothing of it may be used afterwards.
    void release();
};
