/*
 * Turns an environment setting into the game server's address and derives the statistics script
 * address from it. An empty string means "no server" at both levels, so a refused address never
 * reaches the concatenation in scriptUrl().
 */
#include "online/ServerAddress.h"

#include "platform/host/HostLog.h"
#include "platform/host/HostStore.h"

#include <cstdlib>

std::string ServerAddress::fromSettings()
{
    const char* value = std::getenv("ZEMBLE_ORIN_SERVER_URL");
    std::string url = value != nullptr ? value : "";
    if (url.empty()) {
        HostLog::line("server: no game server configured (ZEMBLE_ORIN_SERVER_URL); nothing is sent to it");
        return std::string();
    }
    std::string why = HostStore::refusal(url);
    if (!why.empty()) {
        HostLog::line("server: game server address refused (" + why + "); nothing is sent to it");
        return std::string();
    }
    // scriptUrl() appends a path that begins with "/", so a setting that ends in "//" must lose
    // both slashes here.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

std::string ServerAddress::scriptUrl()
{
    std::string base = fromSettings();
    return base.empty() ? std::string() : base + "/zembleorin/stats.php";
}
