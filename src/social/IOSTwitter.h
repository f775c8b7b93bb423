#pragma once

#include <memory>

class HostTwitterComposer;
class SocialHandler;

// Presents and dismisses the tweet composer of a Twitter request on the main
// thread, and ends the request once the composer is gone. Owned by its handler.
class IOSTwitter {
public:
    IOSTwitter();
    // A composer still shown is dismissed without a result.
    ~IOSTwitter();
    IOSTwitter(const IOSTwitter&) = delete;
    IOSTwitter& operator=(const IOSTwitter&) = delete;

    void setTwitterHandler(SocialHandler* handler) { handler_ = handler; }
    SocialHandler* twitterHandler() const { return handler_; }
    // The composer to present next (replacing one not yet presented).
    void setTweetComposeViewController(std::unique_ptr<HostTwitterComposer> composer);
    // The composer while it is prepared or shown; null otherwise.
    HostTwitterComposer* tweetComposeViewController() const;

    // Main thread: shows the composer over the game.
    void openTweetController();
    // Main thread: dismisses the composer, then ends the handler's request.
    void closeTweetController();
    // Either of the two from any thread, run later on the main thread (not
    // after this object is gone).
    void openTweetControllerOnMainThread();
    void closeTweetControllerOnMainThread();

private:
    SocialHandler* handler_ = nullptr;
    std::unique_ptr<HostTwitterComposer> prepared_;
    HostTwitterComposer* shown_ = nullptr;
    std::weak_ptr<const bool> shownAlive_;
    std::shared_ptr<bool> alive_;
};
