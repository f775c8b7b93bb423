#pragma once

class SocialHandler;

// The runner of social requests (so far only their end: a finished handler is
// deleted here). The platform's login reaches handlers through ServiceHooks.
class SocialManager {
public:
    static SocialManager& instance();

    // Called only through SocialHandler::finish: deletes the handler.
    void requestFinished(SocialHandler* handler);

private:
    SocialManager() = default;
};
