#pragma once

#include "menus/NotificationInfo.h"
#include "ui/Widget.h"

#include <string>

class JImage;

// One notification of the log: the icon on "1" (fitted into its frame), the
// text on "2" (moved into the icon's place when the icon is missing), the
// click command on the button "clicker". It holds exactly the one picture it
// took from the image cache, given back when it is reset or deleted.
class NotificationLogItem : public Widget {
public:
    NotificationLogItem();
    ~NotificationLogItem() override;
    // " time=T".
    void describe(std::string& out) const override;

    // Empties the slots "1" to "5", gives back the icon and takes the values.
    void reset(const NotificationInfo& notification);
    // The icon of the path on the image, fitted into its frame; false (and no
    // picture) when it cannot be had.
    bool setIconFitted(JImage* image, const std::string& path);
    const NotificationInfo& getNotification() const { return info_; }
    const std::string& getHeldIcon() const { return heldIcon_; }

private:
    void releaseIcon();

    NotificationInfo info_;
    std::string heldIcon_;
};
