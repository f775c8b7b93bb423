#pragma once

class iOSDevice;

// The device's companion: receives the platform's callbacks on behalf of the
// device (store transactions, social login, mail and movie playback).
class IOSDeviceDelegate {
public:
    explicit IOSDeviceDelegate(iOSDevice* owner);
    ~IOSDeviceDelegate();
    IOSDeviceDelegate(const IOSDeviceDelegate&) = delete;
    IOSDeviceDelegate& operator=(const IOSDeviceDelegate&) = delete;

    iOSDevice* device;
};
