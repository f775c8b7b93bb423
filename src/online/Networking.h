#pragma once

#include "bonus/BonusPack.h"
#include "core/TimerListener.h"
#include "core/Trackable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HttpForm;
class NetworkingDelegate;
class ofxHttpResponse;
class SchedulerTime;

// The client of the game's own statistics and configuration server. Every
// request is a signed GET of "<server>/zembleorin/stats.php?cmd=..." queued on
// the shared HTTP thread; replies come back on the main thread. The server is
// the one address of the setting ZEMBLE_ORIN_SERVER_URL (https, or http to the
// loopback host), read once when the client is made; without one nothing is
// sent, and a configuration request ends as a failed connection at the next
// frame update. The signing key is never logged, and no query reaches the log.
//
// Requests may be built on the set-up thread; everything else runs on the
// main thread.
class Networking : public TimerListener, public virtual Trackable {
public:
    explicit Networking(NetworkingDelegate* delegate = nullptr);
    ~Networking() override;
    Networking(const Networking&) = delete;
    Networking& operator=(const Networking&) = delete;

    void setDelegate(NetworkingDelegate* delegate) { delegate_ = delegate; }
    NetworkingDelegate* getDelegate() const { return delegate_; }

    // "udid=...&version=...&platform=...&store=...&game_type=...&game_id=..."
    // from the device; empty without a device. Values that are URL-safe go out
    // as they are; any other byte is percent-encoded (logged once per run).
    static std::string commonQuery();
    // "&sig=" and the lower-case MD5 of the text followed by the secret key.
    static std::string signature(const std::string& text);

    void requestStartGame();
    void requestSetToken();
    void requestConfig();
    void requestReward();
    // Queues a signed copy of a statistics form: its action (which holds
    // "?cmd=stat" and the parameters) goes under the server's script.
    void sendStatForm(const HttpForm& form);

    // The reply to a request sent to `requestUrl` (replies are matched by the
    // request, not by the address they came from after redirects).
    void newResponse(const ofxHttpResponse& response, const std::string& requestUrl);
    // A request that got no HTTP reply.
    void newError(const ofxHttpResponse& response, const std::string& requestUrl);
    // Shows the mana credited from server rewards and not yet shown.
    void onTimer(const JTime& elapsed) override;
    // Once a frame, main thread: configuration requests that could not be
    // sent (no server) end here as failed ones.
    void update();

    // The server's script address; empty without a server.
    const std::string& getScriptUrl() const { return scriptUrl_; }
    // Calls of requestReward so far (also without a server).
    uint64_t getRewardRequestCount() const { return rewardRequests_; }
    // The pack the server reward box lists.
    const BonusPack& getRewardPack() const { return rewardPack_; }
    // Requests sent and not answered yet.
    size_t getOutstandingCount() const;

private:
    class Reply;

    void send(const std::string& command, const std::string& parameters);
    void forget(const Reply* reply);
    void rewardStep(const std::string& body);

    NetworkingDelegate* delegate_ = nullptr;
    std::string scriptUrl_;
    BonusPack rewardPack_;
    uint64_t rewardRequests_ = 0;
    SchedulerTime* scheduledOn_ = nullptr;
    std::atomic<int> failedConfigRequests_{0};
    // Requests may be queued from the set-up thread while replies arrive on
    // the main thread.
    mutable std::mutex repliesLock_;
    std::vector<std::unique_ptr<Reply>> replies_;
};
