/*
 * Keeps one process-wide record of callbacks through which packages, goods, flags and quotes are
 * read. setWidgetReadings replaces the whole record, and each read function tests its callback
 * before the call, since calling an empty std::function throws.
 */
#include "ui/WidgetReadings.h"

#include <utility>

namespace {

WidgetReadings& installed()
{
    static WidgetReadings readings;
    return readings;
}

} // namespace

void setWidgetReadings(WidgetReadings readings)
{
    installed() = std::move(readings);
}

const WidgetReadings& widgetReadings()
{
    return installed();
}

bool readPackage(const std::string& name, PackageReading& out)
{
    // Reset first, so without an installed answer the caller gets defaults and not its earlier
    // reading.
    out = PackageReading();
    return installed().package && installed().package(name, out);
}

int readNewPackages(const std::string& gameType)
{
    return installed().newPackages ? installed().newPackages(gameType) : 0;
}

bool readGoodAmount(const std::string& good, uint64_t& amount)
{
    amount = 0;
    return installed().goodAmount && installed().goodAmount(good, amount);
}

bool readConfigFlag(const std::string& key)
{
    return installed().configFlag && installed().configFlag(key);
}

QuoteManager* readQuotes()
{
    return installed().quotes ? installed().quotes() : nullptr;
}
