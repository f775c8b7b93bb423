// The documents folder's saves as one zip archive (cloud save, support mail)
// and back. Unpacking checks the whole archive in memory before anything is
// written, then replaces the saves through staged files and a journal, so a
// damaged archive changes nothing and a crash leaves all old or all new saves.
#include "application/Application.h"

#include "addons/ofxDirList.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/FileNames.h"
#include "platform/host/HostFiles.h"
#include "resources/MemoryZip.h"
#include "utils/ofUtils.h"

#include <set>
#include <utility>

namespace {

const std::string kIncomingSuffix = ".incoming";

bool endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The names the archives hold: longer than 4 characters, ".xml" or ".json",
// ".txt" only when text files are wanted.
bool isPackedName(const std::string& name, bool withText)
{
    if (name.size() <= 4)
        return false;
    return endsWith(name, ".xml") || endsWith(name, ".json") || (withText && endsWith(name, ".txt"));
}

// The configuration files' lines without those whose key names a credential.
std::string withoutSecrets(const std::string& text)
{
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, next - start);
        size_t keyStart = line.find_first_not_of(" \t\r\n");
        std::string key;
        if (keyStart != std::string::npos) {
            size_t keyEnd = line.find_first_of(" \t\r\n", keyStart);
            key = line.substr(keyStart, keyEnd == std::string::npos ? std::string::npos : keyEnd - keyStart);
        }
        if (key.empty() || !Config::isSecretKey(key))
            kept += line;
        start = next;
    }
    return kept;
}

std::string saveArchivePath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

bool readSave(const std::string& path, std::string& out)
{
    // A copy of what the stores own: their reads decide what is held.
    HostFiles::Glance glance;
    Device* device = Device::instance();
    return device != nullptr ? device->readFile(path, out) : HostFiles::readAll(path, out);
}

// Moves one staged file over its save; the configuration keeps its backup of
// the old file, as every configuration write does.
bool moveStagedFile(const std::string& folder, const std::string& name)
{
    const std::string target = saveArchivePath(folder, name);
    std::string error;
    if (name == kConfigFileName && HostFiles::exists(target)) {
        HostFiles::Glance glance;
        std::string previous;
        if (!HostFiles::readAll(target, previous, &error) ||
            !HostFiles::writeAtomic(saveArchivePath(folder, kConfigBackupFileName), previous, &error))
            ofLog(OF_LOG_WARNING, "Save archive: no backup of %s: %s", target.c_str(), error.c_str());
    }
    if (!HostFiles::rename(target + kIncomingSuffix, target, &error)) {
        ofLog(OF_LOG_ERROR, "Save archive: could not move %s into place: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

void removeStaged(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        HostFiles::removeTree(saveArchivePath(folder, name + kIncomingSuffix));
}

} // namespace

bool Application::isSaveArchiveName(const std::string& name)
{
    if (name.empty() || name.size() > MemoryZip::kMaxNameLength || name.front() == '.')
        return false;
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return false;
    return isPackedName(name, true);
}

std::unique_ptr<unsigned char[]> Application::zipSaveFolder(size_t* count, bool withText)
{
    std::vector<std::string> names;
    for (const std::string& name : ofxDirList::listDir(documentsRoot_)) {
        if (isPackedName(name, withText) && !HostFiles::isFolder(getDocumentsPath(name)))
            names.push_back(name);
    }
    return zipSaveFiles(count, names, withText);
}

std::unique_ptr<unsigned char[]> Application::zipSaveFiles(size_t* count, const std::vector<std::string>& names,
                                                           bool withText)
{
    if (count != nullptr)
        *count = 0;
    if (count == nullptr)
        return nullptr;
    MemoryZip zip;
    bool any = false;
    for (const std::string& name : names) {
        if (!isPackedName(name, withText) || !isSaveArchiveName(name))
            continue;
        const std::string path = getDocumentsPath(name);
        std::string bytes;
        if (HostFiles::isFolder(path) || !readSave(path, bytes))
            continue;
        if (withText && (name == kConfigFileName || name == kConfigBackupFileName))
            bytes = withoutSecrets(bytes);
        if (bytes.size() > MemoryZip::kMaxEntrySize)
            continue;
        if (zip.addFile(name, bytes.data(), static_cast<int32_t>(bytes.size())))
            any = true;
    }
    if (!any)
        return nullptr;
    zip.flush();
    return zip.takeBuffer(count);
}

bool Application::unzipSaveFolder(const unsigned char* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return false;

    // Every entry is read and checked before anything is written.
    MemoryZip zip(bytes, count);
    const uint64_t listed = zip.entryCount();
    if (listed == 0 || listed > kMaxArchiveEntries) {
        ofLog(OF_LOG_WARNING, "Save archive refused: %llu entries", static_cast<unsigned long long>(listed));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    std::set<std::string> seen;
    uint64_t total = 0;
    for (;;) {
        size_t size = 0;
        std::string name;
        std::unique_ptr<unsigned char[]> data = zip.readNextFile(&size, &name);
        if (!data)
            break;
        if (!isSaveArchiveName(name) || !seen.insert(name).second) {
            ofLog(OF_LOG_WARNING, "Save archive refused: entry \"%s\"", name.c_str());
            return false;
        }
        total += size;
        if (total > kMaxArchiveBytes) {
            ofLog(OF_LOG_WARNING, "Save archive refused: more than %llu bytes",
                  static_cast<unsigned long long>(kMaxArchiveBytes));
            return false;
        }
        entries.emplace_back(std::move(name), std::string(reinterpret_cast<const char*>(data.get()), size));
    }
    if (entries.size() != listed) {
        ofLog(OF_LOG_WARNING, "Save archive refused: damaged or refused entry after %zu of %llu", entries.size(),
              static_cast<unsigned long long>(listed));
        return false;
    }

    // Staged files first; without the journal a crash leaves the old saves.
    std::vector<std::string> names;
    std::string journal;
    for (const auto& entry : entries) {
        names.push_back(entry.first);
        journal += entry.first + "\n";
        std::string error;
        if (!HostFiles::writeAtomic(getDocumentsPath(entry.first + kIncomingSuffix), entry.second, &error)) {
            ofLog(OF_LOG_ERROR, "Save archive: could not stage %s: %s; the saves stay as they were",
                  entry.first.c_str(), error.c_str());
            removeStaged(documentsRoot_, names);
            return false;
        }
    }
    const std::string journalPath = getDocumentsPath(kSaveReplaceJournal);
    std::string error;
    if (!HostFiles::writeAtomic(journalPath, journal, &error)) {
        ofLog(OF_LOG_ERROR, "Save archive: could not write %s: %s; the saves stay as they were",
              kSaveReplaceJournal, error.c_str());
        removeStaged(documentsRoot_, names);
        return false;
    }

    // From here the replace is finished, now or at the next start.
    bool moved = true;
    for (const std::string& name : names)
        moved = moveStagedFile(documentsRoot_, name) && moved;
    if (!moved)
        return false; // the journal stays; the next start finishes the replace
    HostFiles::removeTree(journalPath);
    convertSaves(true);
    return true;
}

void Application::finishSaveReplace()
{
    if (documentsRoot_.empty())
        return;
    const std::string journalPath = getDocumentsPath(kSaveReplaceJournal);
    std::string journal;
    if (HostFiles::readAll(journalPath, journal)) {
        size_t start = 0;
        while (start < journal.size()) {
            size_t end = journal.find('\n', start);
            if (end == std::string::npos)
                end = journal.size();
            std::string name = journal.substr(start, end - start);
            start = end + 1;
            if (isSaveArchiveName(name) && HostFiles::exists(getDocumentsPath(name + kIncomingSuffix)))
                moveStagedFile(documentsRoot_, name);
        }
        HostFiles::removeTree(journalPath);
        ofLog(OF_LOG_NOTICE, "Save archive: finished the replace an interruption left");
    }
    // Staged files (and unfinished atomic writes of them) without a journal
    // belong to a replace that never began.
    for (const std::string& name : ofxDirList::listDir(documentsRoot_)) {
        const bool staged = endsWith(name, kIncomingSuffix) || name.find(kIncomingSuffix + ".") != std::string::npos ||
                            name.rfind(std::string(kSaveReplaceJournal) + ".", 0) == 0;
        if (staged && HostFiles::removeTree(getDocumentsPath(name)))
            ofLog(OF_LOG_NOTICE, "Save archive: removed the unfinished %s", name.c_str());
    }
}
