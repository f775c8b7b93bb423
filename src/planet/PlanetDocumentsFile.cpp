/*
 * Reads and writes whole text files by short name, resolving each name to a documents path first
 * and then going through the device. A missing service or device ends in a false result, not a
 * crash.
 */
#include "planet/PlanetDocumentsFile.h"

#include "core/Device.h"
#include "core/WriteRetry.h"
#include "screens/ScreenServices.h"

std::string PlanetDocumentsFile::path(const std::string& name)
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getDocumentsPath(name) : std::string();
}

bool PlanetDocumentsFile::read(const std::string& name, std::string& text, std::string& where)
{
    where = path(name);
    Device* device = Device::instance();
    return !where.empty() && device != nullptr && device->readFile(where, text);
}

bool PlanetDocumentsFile::write(const std::string& name, const std::string& text, WriteRetry* retry)
{
    const std::string where = path(name);
    if (where.empty())
        return false;
    Device* device = Device::instance();
    const bool written = device != nullptr && device->writeFile(where, text);
    // Reached also when there is no device, which counts as a failed write; an empty path returned
    // earlier and is not recorded.
    if (retry != nullptr)
        retry->record(where, written);
    return written;
}
