// Reads arbitrary text as a downloaded cloud entity: the reply reader must
// neither crash nor join chunks past a gap, and cutting the joined text again
// must give back the same text.
#include "online/CloudEntity.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    const CloudEntity::Reply reply = CloudEntity::parseReply(body);
    if (!reply.hasProgress && (reply.hasSave || !reply.saveText.empty()))
        abort();
    if (!reply.hasSave && !reply.saveText.empty())
        abort();
    // Re-cutting the joined text and reading it back keeps it whole.
    if (reply.saveText.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
        std::string::npos) {
        const std::string again = "<entry><content><m:properties><d:progress>1</d:progress>" +
                                  CloudEntity::chunkProperties(reply.saveText) + "</m:properties></content></entry>";
        const CloudEntity::Reply reread = CloudEntity::parseReply(again);
        if (!reply.saveText.empty() && reread.saveText != reply.saveText)
            abort();
    }
    std::string out;
    CloudEntity::filterRestoreArchive(body, out);
    return 0;
}
