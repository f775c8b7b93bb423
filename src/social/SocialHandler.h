#pragma once

#include "core/FactoryObject.h"
#include "core/Trackable.h"
#include "social/ShareInfo.h"

#include <functional>
#include <string>

// The completion of a social request: the handler's own record (a check
// writes its answer into `value`; `tag` comes back unchanged), a status (0
// done, 1 failed) and a text.
using SocialCallback = std::function<void(const ShareInfo& info, int status, const std::string& text)>;

// The handler of one social request, created by network name through the
// object factory. The social manager starts it; it ends its request with
// `finish`, which deletes it through the manager, so nothing of it may be
// touched afterwards. The platform's login tells it the outcome
// (`onConnected`, `loginFailed`). Platform code links to a handler only weakly.
class SocialHandler : public im::FactoryObject, public virtual Trackable {
public:
    SocialHandler() = default;
    explicit SocialHandler(ShareInfo info) : info_(std::move(info)) {}
    ~SocialHandler() override = default;

    // Takes the request's record and completion.
    virtual void setRequest(const ShareInfo& info, SocialCallback callback);
    // By the action: "share" shares, "connect" connects, anything else ends.
    virtual void start();
    virtual void share() { finish(); }
    virtual void connect() { finish(); }
    // Whether the player is logged in to the network (not here).
    virtual bool isConnected() { return false; }
    // The player's name on the network (none here).
    virtual std::string userName() { return std::string(); }
    // Logs the player out of the network (nothing here).
    virtual void disconnect() {}
    // A login succeeded (nothing here; network handlers go on with their request).
    virtual void onConnected() {}
    // A login failed: the request ends.
    virtual void loginFailed() { finish(); }
    // Tells the completion, when there is one, that the request failed.
    virtual void fail(const std::string& text);

    void finish();
    const ShareInfo& getShareInfo() const { return info_; }
    void setShareInfo(ShareInfo info) { info_ = std::move(info); }

protected:
    // The completion with this handler's record; nothing without one.
    void complete(int status, const std::string& text);

private:
    ShareInfo info_;
    SocialCallback callback_;
};
