/*
 * Handles the script's `device` lines by forwarding each to the Device singleton: the first
 * argument picks the service and the later ones go to it by position. A line fails with a message
 * when there is no device or the service word is not in the list.
 */
#include "automation/ScriptDevice.h"

#include <cstdlib>

#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "core/Device.h"
#include "utils/ofUtils.h"

namespace ScriptDevice {

void install()
{
    ScriptPlayer::registerCommand("device", [](const ScriptCommand& command, std::string& error) {
        Device* device = Device::instance();
        if (device == nullptr) {
            error = "device: no device";
            return false;
        }
        const std::vector<std::string>& a = command.args;
        if (a[0] == "open") {
            device->openLink(a[1]);
        } else if (a[0] == "mail") {
            device->sendMail(a[1], a[2], a[3]);
        } else if (a[0] == "web") {
            device->showWebPage(a[1]);
        } else if (a[0] == "video") {
            // An empty path or one starting with a slash goes through unchanged; another is put
            // under the data root.
            device->playVideo(a[1].empty() || a[1][0] == '/' ? a[1] : ofGetDataPathRoot() + a[1], nullptr, false);
        } else if (a[0] == "notify") {
            device->scheduleLocalNotification(a[1], a[2], static_cast<unsigned>(std::strtoul(a[3].c_str(), nullptr, 10)));
        } else {
            error = "device " + a[0] + " is not available yet";
            return false;
        }
        return true;
    });
}

} // namespace ScriptDevice
