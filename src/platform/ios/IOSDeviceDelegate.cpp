#include "platform/ios/IOSDeviceDelegate.h"

IOSDeviceDelegate::IOSDeviceDelegate(iOSDevice* owner) : device(owner) {}

IOSDeviceDelegate::~IOSDeviceDelegate() = default;
