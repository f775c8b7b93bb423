#pragma once

#include "social/SocialHandler.h"

#include <memory>
#include <string>

class HostTwitter;
class IOSTwitter;

// The handler of the "twitter" requests over the computer's Twitter account:
// "connect" asks for the account (signing in through the browser when none is
// kept) and sets the flag "TwitterConnected"; "share" opens the tweet
// composer; "check_follow" asks the REST API whether the player follows the
// game's account ("social_net_twitter_account"), never signing in for it. The
// player counts as connected while the flag is set. Answers arrive on the main
// thread.
class IOSTwitterHandler : public SocialHandler {
public:
    IOSTwitterHandler();
    ~IOSTwitterHandler() override;

    void start() override;
    void share() override;
    void connect() override;
    void disconnect() override;
    void onConnected() override;
    bool isConnected() override;
    std::string userName() override;

    // The game account's screen name: the last non-empty part of the profile
    // address after a "/"; empty without any "/".
    static std::string screenNameFromAddress(const std::string& address);

private:
    // The account store, made when first needed.
    HostTwitter& accountStore();
    void checkFollow();
    void askAgain();

    std::string userName_;
    std::unique_ptr<IOSTwitter> twitter_;
    std::unique_ptr<HostTwitter> accountStore_;
};
