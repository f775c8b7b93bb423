/*
 * Runs one social login at a time and hands its outcome to a handler it does not own. The handler
 * is stored with a shared liveness flag; connectToFacebook starts the login, whose callback goes
 * through sessionStateChanged to the ServiceHooks. The lost-focus type is 1 from the start of a
 * login until its outcome.
 */
#include "platform/ios/IOSDeviceDelegate.h"

#include "core/ServiceHooks.h"
#include "core/Trace.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostSocialLogin.h"
#include "platform/ios/iOSDevice.h"

IOSDeviceDelegate::IOSDeviceDelegate(iOSDevice* owner) : device(owner) {}

IOSDeviceDelegate::~IOSDeviceDelegate()
{
    // A login still waiting ends here (its thread stopped within 2 s).
    login_.reset();
    handler_ = nullptr;
}

void IOSDeviceDelegate::setSocialHandler(SocialHandler* handler)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    handler_ = handler;
    // Without hooks there is no flag, and socialHandler then answers null although the pointer is
    // set.
    handlerAlive_ = handler != nullptr && hooks != nullptr ? hooks->socialHandlerLiveness(handler) : nullptr;
}

SocialHandler* IOSDeviceDelegate::socialHandler() const
{
    // The shared flag can still be read once the handler is deleted, so it is checked before the
    // pointer is given out.
    return handler_ != nullptr && handlerAlive_ != nullptr && *handlerAlive_ ? handler_ : nullptr;
}

void IOSDeviceDelegate::connectToFacebook()
{
    // Assigning alone would destroy the earlier login only after the new one had been built.
    login_.reset();
    iOSDevice::setLostFocusType(1);
    login_ = std::make_unique<HostSocialLogin>(
        HostSocialLogin::loginUrlFromSettings(), BundleInfo::main()->getString("FacebookAppID"), "publish_actions",
        [this](const HostSocialLogin::Outcome& outcome) {
            iOSDevice::setLostFocusType(0);
            sessionStateChanged(outcome.state == HostSocialLogin::State::Open ? LoginState::Open
                                : outcome.state == HostSocialLogin::State::Closed ? LoginState::Closed
                                                                                   : LoginState::ClosedLoginFailed,
                                outcome.token);
        });
    login_->start();
}

void IOSDeviceDelegate::sessionStateChanged(LoginState state, const std::string& token)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    SocialHandler* handler = socialHandler();
    switch (state) {
    case LoginState::Open:
        iOSDevice::storeSocialToken(token);
        HostLog::line("Facebook: User session found");
        // Dropped before the hook runs, so that a handler set during the hook is not wiped
        // afterwards; the local copy serves the call.
        handler_ = nullptr;
        if (handler != nullptr && hooks != nullptr)
            hooks->socialLoginConnected(handler);
        break;
    case LoginState::ClosedLoginFailed:
        HostLog::line("Facebook: login failed");
        handler_ = nullptr;
        if (handler != nullptr && hooks != nullptr)
            hooks->socialLoginFailed(handler);
        break;
    case LoginState::Closed:
        HostLog::line("Facebook: User session closed");
        // A closed session finishes a handler whose action is "disconnect"; one with another
        // action stays linked and is told nothing.
        if (handler != nullptr && hooks != nullptr && hooks->socialHandlerAction(handler) == "disconnect") {
            handler_ = nullptr;
            hooks->finishSocialHandler(handler);
        }
        break;
    case LoginState::Other:
        break;
    }
}

void IOSDeviceDelegate::gotFocus()
{
    if (login_ != nullptr)
        login_->gotFocus();
}

void IOSDeviceDelegate::launchedWithURL(const std::string&)
{
    // The loopback flow gets its answer on its own listener, not through an
    // address the game is opened with.
}
