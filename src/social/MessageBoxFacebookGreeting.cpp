#include "social/MessageBoxFacebookGreeting.h"

MessageBoxFacebookGreeting::MessageBoxFacebookGreeting(const std::string& layoutFile) : JMessageBox(layoutFile)
{
    setXmlFile(layoutFile.empty() ? kDefaultLayoutFile : layoutFile);
}

void MessageBoxFacebookGreeting::dialogDidClose(Dialog* /*dialog*/, uint64_t /*tag*/) {}
