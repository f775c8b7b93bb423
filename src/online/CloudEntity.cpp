/*
 * Turns the player's saves into the XML properties of a cloud entity and back. Going up, a folder
 * listing is narrowed to the archived names, the packed archive becomes Base64, and that text is
 * cut into numbered properties behind the keys and counts. Coming down, parseReply joins the
 * chunks again and filterRestoreArchive repacks the decoded archive for restoring. Nothing is kept
 * between calls, but chunkProperties and parseReply must agree on the chunk names.
 */
#include "online/CloudEntity.h"

#include "core/Base64.h"
#include "online/TableRequests.h"
#include "resources/MemoryZip.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace cloudentity_detail {

// Compared by exact, case-sensitive name. The list works in both directions: takenNames leaves
// these out of the player's upload and filterRestoreArchive drops them from a download.
const char* const kDeviceLocal[] = {"statistics.xml", "download_manager_settings.xml", "promo_manager_settings.json",
                                    "feature.xml", "fullscreen_promo_playlist.xml"};

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Accepts null so that lookups can be chained. The returned text belongs to the parsed document
// and dies with it.
const char* textOf(const TiXmlElement* element)
{
    return element != nullptr ? element->GetText() : nullptr;
}

} // namespace cloudentity_detail

bool CloudEntity::isDeviceLocal(const std::string& name)
{
    for (const char* local : cloudentity_detail::kDeviceLocal)
        if (name == local)
            return true;
    return false;
}

std::vector<std::string> CloudEntity::takenNames(const std::vector<std::string>& names, bool withText)
{
    using cloudentity_detail::endsWith;
    std::vector<std::string> taken;
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.')
            continue;
        const bool wanted = (name.size() > 4 && endsWith(name, ".xml")) || endsWith(name, ".json") ||
                            (withText && endsWith(name, ".txt"));
        // With text the listing serves the diagnostic entity, which keeps device-local files:
        // statistics.xml is taken then and left out otherwise.
        if (wanted && (withText || !isDeviceLocal(name)))
            taken.push_back(name);
    }
    return taken;
}

std::string CloudEntity::encodeArchive(const std::string& archive)
{
    if (!archive.empty())
        return base64Encode(reinterpret_cast<const unsigned char*>(archive.data()),
                            static_cast<uint32_t>(archive.size()));
    MemoryZip empty;
    // The flush has to precede takeBuffer, so that the buffer holds the finished archive.
    empty.flush();
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = empty.takeBuffer(&count);
    return bytes ? base64Encode(bytes.get(), static_cast<uint32_t>(count)) : std::string();
}

std::string CloudEntity::chunkProperties(const std::string& base64)
{
    std::string text;
    // A text of 70000 characters gives save and save1 with 30720 each and save2 with the remaining
    // 8560. Base64 uses no character that XML reserves, so the pieces go in unescaped.
    for (size_t at = 0, index = 0; at < base64.size(); at += kChunkLength, ++index) {
        const std::string name = index == 0 ? std::string("save") : "save" + std::to_string(index);
        text += "<d:" + name + ">" + base64.substr(at, kChunkLength) + "</d:" + name + ">";
    }
    return text;
}

namespace cloudentity_detail {

std::string keyProperties(const std::string& partition, const std::string& row, const std::string& version)
{
    return makeTableProperty("PartitionKey", partition) + makeTableProperty("RowKey", row) +
           "<d:Timestamp m:type=\"Edm.DateTime\">0001-01-01T00:00:00</d:Timestamp>" +
           makeTableProperty("version", version);
}

} // namespace cloudentity_detail

std::string CloudEntity::playerProperties(const std::string& partition, const std::string& row,
                                          const std::string& version, const ProgressCounts& counts,
                                          const std::string& base64, const std::string& platform)
{
    return cloudentity_detail::keyProperties(partition, row, version) +
           makeTableProperty("progress", std::to_string(counts.getMainGame())) +
           makeTableProperty("quests", std::to_string(counts.getQuests())) +
           makeTableProperty("puzzles", std::to_string(counts.getPuzzles())) + chunkProperties(base64) +
           makeTableProperty("platform", platform);
}

std::string CloudEntity::debugProperties(const std::string& partition, const std::string& row,
                                         const std::string& version, const std::string& udid,
                                         const std::string& base64)
{
    return cloudentity_detail::keyProperties(partition, row, version) + makeTableProperty("udid", udid) +
           chunkProperties(base64);
}

// Returns what was read up to the first missing part: a body without a root element leaves the
// defaults, and an entry without progress still carries its etag. The prefixes are matched
// literally, as TinyXML does not resolve namespaces.
CloudEntity::Reply CloudEntity::parseReply(const std::string& body)
{
    using cloudentity_detail::textOf;
    Reply reply;
    TiXmlDocument document;
    document.Parse(body.c_str());
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr)
        return reply;
    if (const char* etag = root->Attribute("m:etag"))
        reply.etag = etag;
    const TiXmlElement* content = root->FirstChildElement("content");
    const TiXmlElement* properties = content != nullptr ? content->FirstChildElement("m:properties") : nullptr;
    const char* progress = properties != nullptr ? textOf(properties->FirstChildElement("d:progress")) : nullptr;
    if (progress == nullptr)
        return reply;
    reply.hasProgress = true;
    reply.counts.setMainGame(static_cast<int32_t>(std::strtoul(progress, nullptr, 10)));
    const char* quests = textOf(properties->FirstChildElement("d:quests"));
    const char* puzzles = textOf(properties->FirstChildElement("d:puzzles"));
    // Missing quests or puzzles become -1, which stays distinct from a stored zero.
    reply.counts.setQuests(quests != nullptr ? static_cast<int32_t>(std::strtoul(quests, nullptr, 10)) : -1);
    reply.counts.setPuzzles(puzzles != nullptr ? static_cast<int32_t>(std::strtoul(puzzles, nullptr, 10)) : -1);
    if (properties->FirstChildElement("d:save") == nullptr)
        return reply;
    reply.hasSave = true;
    for (size_t index = 0;; ++index) {
        const std::string name = index == 0 ? std::string("d:save") : "d:save" + std::to_string(index);
        const char* chunk = textOf(properties->FirstChildElement(name.c_str()));
        // An absent or empty chunk ends the text: with save, save1 and save3 present, the first
        // two are joined. An empty d:save leaves hasSave true and saveText empty.
        if (chunk == nullptr)
            break;
        reply.saveText += chunk;
    }
    return reply;
}

bool CloudEntity::isValidUserId(const std::string& id)
{
    // The id goes between quotes in resourceAddress, which escapes nothing, so digits alone may
    // pass.
    if (id.empty() || id.size() > 32)
        return false;
    for (char c : id)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string CloudEntity::resourceAddress(const std::string& table, const std::string& partition,
                                         const std::string& row)
{
    return "/" + table + "(PartitionKey='" + partition + "',RowKey='" + row + "')";
}

bool CloudEntity::filterRestoreArchive(const std::string& archive, std::string& out)
{
    // Cleared up front, so each false return leaves out empty.
    out.clear();
    if (archive.empty())
        return false;
    MemoryZip reader(archive.data(), archive.size());
    const uint64_t listed = reader.entryCount();
    if (listed == 0)
        return false;
    MemoryZip writer;
    uint64_t read = 0;
    for (;;) {
        size_t size = 0;
        std::string name;
        std::unique_ptr<unsigned char[]> bytes = reader.readNextFile(&size, &name);
        if (!bytes)
            break;
        ++read;
        // One text entry refuses the whole archive, even after earlier entries were copied to the
        // writer.
        if (cloudentity_detail::endsWith(name, ".txt")) {
            ofLog(OF_LOG_WARNING, "Cloud save: a downloaded archive holds a text file; it is not restored");
            return false;
        }
        if (isDeviceLocal(name))
            continue;
        if (!writer.addFile(name, bytes.get(), static_cast<int32_t>(size)))
            return false;
    }
    // Device-local entries count as read although they are skipped. An archive that lists 5
    // entries but yields 4 is refused instead of being restored in part.
    if (read != listed)
        return false;
    writer.flush();
    size_t count = 0;
    std::unique_ptr<unsigned char[]> packed = writer.takeBuffer(&count);
    if (!packed)
        return false;
    out.assign(reinterpret_cast<const char*>(packed.get()), count);
    return true;
}
