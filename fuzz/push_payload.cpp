// Feeds arbitrary bytes to the readers of push payloads: the normaliser, the
// product object's reader, and the news and bonus handlers' parameter readers
// (without a program, so no box comes up).
#include "application/Application.h"
#include "online/RemoteNotificationBonus.h"
#include "online/RemoteNotificationNews.h"
#include "online/RemoteNotificationPayload.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string normalized = normalizeRemoteNotificationPayload(text);
    std::string id;
    std::string params;
    unsigned number = 0;
    if (parseNotificationPayload(normalized.empty() ? text : normalized, id, number, params)) {
        RemoteNotificationNews news;
        news.handle("received", params);
        RemoteNotificationBonus bonus;
        bonus.handle("received", params);
    }
    RemoteNotificationNews direct;
    direct.handle("launched", text);
    return 0;
}
