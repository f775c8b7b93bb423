// CSV tables read from bundle files through the Device.
#include "core/CSVParser.h"

#include "core/Device.h"

void CSVParser::parseFile(const std::string& path)
{
    std::string text;
    if (Device* device = Device::instance())
        device->readResource(path, text);
    parseString(text);
}
