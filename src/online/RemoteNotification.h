#pragma once

#include "core/FactoryObject.h"

#include <string>

// The handler of one push message, made by the object factory under
// "remote_notification_" and the message's kind. It reports when it is done;
// the manager runs the next message only after that.
class RemoteNotification : public im::FactoryObject {
public:
    ~RemoteNotification() override = default;
    // `origin` is "launched" or "received"; `parameters` the message's
    // parameters as JSON text (may be empty).
    virtual void handle(const std::string& origin, const std::string& parameters) = 0;
    bool isFinished() const { return finished_; }
    void setFinished(bool finished) { finished_ = finished; }

private:
    bool finished_ = false;
};
