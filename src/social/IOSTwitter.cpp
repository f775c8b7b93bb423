/*
 * Takes one tweet composer from prepared to shown to dismissed, the last step also ending the
 * handler's request. This object owns the composer until it opens; afterwards it keeps a raw
 * pointer, which it follows only while the composer's liveness token has not expired. Both
 * main-thread posts carry a weak reference to a flag that dies with this object, so a queued call
 * that outlives it does nothing.
 */
#include "social/IOSTwitter.h"

#include "platform/host/HostTwitterComposer.h"
#include "platform/host/MainThreadQueue.h"
#include "social/SocialHandler.h"

#include <utility>

IOSTwitter::IOSTwitter() : alive_(std::make_shared<bool>(true)) {}

IOSTwitter::~IOSTwitter()
{
    *alive_ = false;
    if (HostTwitterComposer* composer = tweetComposeViewController())
        if (composer == shown_)
            composer->finish();
}

void IOSTwitter::setTweetComposeViewController(std::unique_ptr<HostTwitterComposer> composer)
{
    prepared_ = std::move(composer);
}

HostTwitterComposer* IOSTwitter::tweetComposeViewController() const
{
    if (prepared_ != nullptr)
        return prepared_.get();
    return shown_ != nullptr && !shownAlive_.expired() ? shown_ : nullptr;
}

void IOSTwitter::openTweetController()
{
    if (prepared_ == nullptr)
        return;
    // The token has to be taken first: the move below empties prepared_.
    shownAlive_ = prepared_->liveness();
    shown_ = HostTwitterComposer::show(std::move(prepared_));
}

void IOSTwitter::closeTweetController()
{
    HostTwitterComposer* composer = tweetComposeViewController();
    if (composer != nullptr && composer == shown_ && !composer->isFinished())
        composer->finish();
    prepared_.reset();
    shown_ = nullptr;
    shownAlive_.reset();
    // The composer's state is cleared before the handler is told, so a request begun from its
    // finish() would find no old composer here.
    if (handler_ != nullptr)
        handler_->finish();
}

void IOSTwitter::openTweetControllerOnMainThread()
{
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::instance().post([this, alive] {
        if (std::shared_ptr<bool> here = alive.lock(); here && *here)
            openTweetController();
    });
}

void IOSTwitter::closeTweetControllerOnMainThread()
{
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue::instance().post([this, alive] {
        if (std::shared_ptr<bool> here = alive.lock(); here && *here)
            closeTweetController();
    });
}
