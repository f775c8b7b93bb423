#pragma once

#include "model/ProgressCounts.h"

#include <cstddef>
#include <string>
#include <vector>

// The player's entity in the cloud table: which save files it carries, how the
// archive is cut into properties, and what a downloaded entry holds.
class CloudEntity {
public:
    // Characters of Base64 text per save property.
    static constexpr size_t kChunkLength = 30720;
    // The table service refuses larger entities.
    static constexpr size_t kMaxEntityBytes = 1024 * 1024;

    // What a downloaded entry holds.
    struct Reply {
        // The body is an entry with a "d:progress" text.
        bool hasProgress = false;
        ProgressCounts counts{0, 0, 0};
        // The entry has "d:save".
        bool hasSave = false;
        // The joined save chunks.
        std::string saveText;
        // The entry's "m:etag"; empty when it has none.
        std::string etag;
    };

    // State of this device alone, never carried to another one.
    static bool isDeviceLocal(const std::string& name);
    // The names of a listing of the documents folder the archive takes, in
    // their order: ".xml" names longer than four characters, ".json" names,
    // and ".txt" names with `withText`; hidden names never. The player's
    // entity (without text) leaves out the files of this device alone.
    static std::vector<std::string> takenNames(const std::vector<std::string>& names, bool withText);
    // The Base64 text of the archive; an empty archive when there is none, so
    // that an entity always carries one.
    static std::string encodeArchive(const std::string& archive);
    // The save properties of the Base64 text: "d:save" for the first chunk,
    // "d:save1", "d:save2"… for the next ones; nothing for an empty text.
    static std::string chunkProperties(const std::string& base64);
    // The properties of the player's entity and of the diagnostic one.
    static std::string playerProperties(const std::string& partition, const std::string& row,
                                        const std::string& version, const ProgressCounts& counts,
                                        const std::string& base64, const std::string& platform);
    static std::string debugProperties(const std::string& partition, const std::string& row,
                                       const std::string& version, const std::string& udid,
                                       const std::string& base64);
    // The first chunk and the numbered ones after it while they follow each
    // other without a gap.
    static Reply parseReply(const std::string& body);

    // A Facebook user id fit for a key: 1 to 32 decimal digits.
    static bool isValidUserId(const std::string& id);
    // "/TABLE(PartitionKey='P',RowKey='R')".
    static std::string resourceAddress(const std::string& table, const std::string& partition,
                                       const std::string& row);

    // A downloaded archive made fit for restoring: false when it cannot be
    // read or holds a ".txt" entry (refused whole); otherwise `out` is the
    // archive without the files of this device alone.
    static bool filterRestoreArchive(const std::string& archive, std::string& out);
};
