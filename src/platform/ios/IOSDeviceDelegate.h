#pragma once

#include <memory>
#include <string>

class iOSDevice;
class HostSocialLogin;
class SocialHandler;

// The device's companion: receives the platform's callbacks on behalf of the
// device (social login so far; the store and the movie player answer through
// their own host objects). Main thread.
class IOSDeviceDelegate {
public:
    // The login's states as the companion hears them.
    enum class LoginState { Open, ClosedLoginFailed, Closed, Other };

    explicit IOSDeviceDelegate(iOSDevice* owner);
    ~IOSDeviceDelegate();
    IOSDeviceDelegate(const IOSDeviceDelegate&) = delete;
    IOSDeviceDelegate& operator=(const IOSDeviceDelegate&) = delete;

    // Keeps a weak link to the handler (dropped after onConnected, loginFailed
    // or finish, and when the handler is deleted).
    void setSocialHandler(SocialHandler* handler);
    SocialHandler* socialHandler() const;
    // Starts a new login (an earlier one is stopped without an outcome).
    void connectToFacebook();
    void sessionStateChanged(LoginState state, const std::string& token);
    void gotFocus();
    void launchedWithURL(const std::string& url);

    iOSDevice* device;

private:
    SocialHandler* handler_ = nullptr;
    std::shared_ptr<const bool> handlerAlive_;
    std::unique_ptr<HostSocialLogin> login_;
};
