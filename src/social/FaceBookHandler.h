#pragma once

#include "resources/ofxHttpEventListener.h"
#include "social/SocialHandler.h"

#include <string>

class HttpForm;

// The handler of the "facebook" requests: logs the player in through the
// platform (the token lands in "social_net_FaceBookToken"), keeps the user
// id, and talks to the Graph API itself: feed posts, Open Graph actions,
// scores and like checks, one request at a time, answers on the main thread.
//
// The Graph base address is the setting ZEMBLE_ORIN_GRAPH_URL (https, or http
// to the loopback host); without a usable one every request fails at once as
// a failed connection. The application secret is ZEMBLE_ORIN_FACEBOOK_SECRET
// (32 hexadecimal characters), sent only in the token exchange's body. No
// token or secret is logged or traced.
class FaceBookHandler : public SocialHandler, public ofxHttpEventListener {
public:
    FaceBookHandler();
    ~FaceBookHandler() override = default;

    void start() override;
    void share() override;
    void connect() override;
    void disconnect() override;
    void onConnected() override;
    void loginFailed() override;
    bool isConnected() override;
    std::string userName() override;

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;

    void postOpenGraph();
    void postScore();
    void checkLike();

    // The Graph base address ending in "/"; empty without a usable setting.
    static std::string graphBase();
    // The application secret of the token exchange.
    static std::string applicationSecret();

private:
    // Which request of a like check is out.
    enum class LikeRequest { None, PageLike, PageObject };

    static std::string token();
    // Queues the form to the Graph path with `listener`; without a Graph
    // address the listener hears of a failed connection on the main thread.
    static void sendGraph(HttpForm form, const std::string& path, ofxHttpEventListener* listener);
    void sendConnectionFailure();
    void failAndEnd(const std::string& text);
    void judgeLike(const ofxHttpResponse& response);

    LikeRequest likeRequest_ = LikeRequest::None;
    // A share answered "log in again" once already.
    bool loggedInAgain_ = false;
};
