#pragma once

#include "social/SocialHandler.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class LogicReactionInfo;

// The runner of social requests: each request is a record handed to a handler
// made by the network's name through the object factory, and requests run
// strictly one at a time in arrival order (a handler's `finish` starts the
// next, on the finishing thread). A network without a registered handler
// drops its requests without a callback and is never connected. Created on
// first use, never destroyed; requests may be posted from any thread.
class SocialManager {
public:
    static SocialManager& instance();

    // Makes the handler of the record's network, hands it the record and the
    // completion and queues it (it starts at once when none runs).
    void post(const ShareInfo& info, SocialCallback callback);
    // The Open Graph action of an opened artifact, posted to "facebook" as
    // "opengraph" without a callback.
    void postOpenGraphArtifact(const std::string& artifactId);
    // A "connect" request for the network.
    void connect(const std::string& network, SocialCallback callback);
    // Asks a temporary handler of the network; false without one.
    bool isConnected(const std::string& network);
    // The player's name through a temporary handler of the network; empty without one.
    std::string userName(const std::string& network);
    // Logs out through a temporary handler of the network; nothing without one.
    void disconnect(const std::string& network);

    // Shares a reaction on the network with its share text, the picture of
    // its first marked result (else its first) and the game's link; nothing
    // for a network without a share text.
    void shareReaction(const std::string& network, const LogicReactionInfo& reaction);
    // The score post of the Facebook handler.
    void postScore(int score);
    // Open Graph actions: an element discovered, an object (episode, puzzle,
    // quest) completed, an achievement unlocked.
    void postOpenGraphElement(const std::string& elementName);
    void postOpenGraphComplete(const std::string& objectType, const std::string& objectId);
    void postOpenGraphAchievement(const std::string& achievementId);

    // ---- texts (no request is made)

    // The share record of a reaction for the network; false when the network
    // has no share text or the reaction gives too few words.
    static bool reactionShare(const std::string& network, const LogicReactionInfo& reaction, ShareInfo& out);
    // The result whose picture goes with a share: the first marked one, else
    // the first; empty without results.
    static std::string pickShareElement(const LogicReactionInfo& reaction);
    // One word per source, then the results joined by ", "; localised, "|" removed.
    static std::vector<std::string> reactionShareWords(const LogicReactionInfo& reaction);
    // "{1}", "{2}", "{3}" of the template replaced by the words in one pass
    // from left to right; a placeholder inside a word stays as it is.
    static std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& words);
    // At most `maxBytes` bytes, never ending inside a UTF-8 character.
    static std::string cutAtCharacter(const std::string& text, size_t maxBytes);
    // The one-line JSON of an Open Graph action whose one parameter is the
    // object page of (type, id).
    static std::string openGraphJson(const std::string& action, const std::string& member, const std::string& objectType,
                                     const std::string& objectId);
    // The address of an element's picture on the banner server.
    static std::string elementPictureUrl(const std::string& elementName);

    // Whether a request runs or waits.
    bool isBusy();

    // Called only through SocialHandler::finish: deletes the handler and
    // starts the next request.
    void requestFinished(SocialHandler* handler);

private:
    SocialManager() = default;
    static SocialHandler* createHandler(const std::string& network);
    void enqueue(SocialHandler* handler);

    std::mutex lock_;
    SocialHandler* active_ = nullptr;
    std::deque<SocialHandler*> pending_;
};
