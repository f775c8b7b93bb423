#include "social/MessageBoxRateNew.h"

MessageBoxRateNew::MessageBoxRateNew(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? kDefaultLayoutFile : layoutFile)
{
    setXmlFile(layoutFile.empty() ? kDefaultLayoutFile : layoutFile);
}
