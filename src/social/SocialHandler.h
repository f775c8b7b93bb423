#pragma once

#include "core/Trackable.h"
#include "social/ShareInfo.h"

// The handler of one social request. The platform's login tells it the
// outcome (`onConnected`, `loginFailed`); `finish` ends the request and
// deletes the handler through the social manager, so nothing of it may be
// touched afterwards. Platform code links to a handler only weakly.
class SocialHandler : public virtual Trackable {
public:
    SocialHandler() = default;
    explicit SocialHandler(ShareInfo info) : info_(std::move(info)) {}
    ~SocialHandler() override = default;

    // A login succeeded (nothing here; network handlers go on with their request).
    virtual void onConnected() {}
    // A login failed: the request ends.
    virtual void loginFailed() { finish(); }

    void finish();
    const ShareInfo& getShareInfo() const { return info_; }
    void setShareInfo(ShareInfo info) { info_ = std::move(info); }

private:
    ShareInfo info_;
};
