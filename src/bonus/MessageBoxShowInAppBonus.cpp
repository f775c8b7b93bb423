#include "bonus/MessageBoxShowInAppBonus.h"

bool MessageBoxShowInAppBonus::due_ = false;

MessageBoxShowInAppBonus::MessageBoxShowInAppBonus(const std::string& layoutFile) : JMessageBox(layoutFile) {}

bool MessageBoxShowInAppBonus::shouldShow()
{
    return due_;
}

void MessageBoxShowInAppBonus::setShouldShowForTests(bool due)
{
    due_ = due;
}
