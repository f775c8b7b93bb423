// The device's file operations: whole files, atomic writes, the backup and the
// read-back check of the user configuration file, listing and removal. A file
// that cannot be written is logged once, until it is written again.
#include "platform/ios/iOSDevice.h"

#include <fmt/format.h>

#include "core/ConfigText.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/FileNames.h"
#include "core/HeldFiles.h"
#include "core/JMutexLock.h"
#include "core/ServiceHooks.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostLog.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace iosdevicefiles_detail {

void sendStat(const char* name, const std::string& data)
{
    sendNamedEvent(kEventCommonSendStatCstring, EventValue(name), EventValue(data.c_str()));
}

std::string lastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string siblingPath(const std::string& path, const std::string& name)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// Removes a file or a folder with its content; a failure other than "nothing
// there" goes to the platform log.
bool removeItem(const std::string& path, const char* kind)
{
    std::string error;
    if (HostFiles::removeTree(path, &error))
        return true;
    if (!error.empty())
        HostLog::write("Error removing %s %s: %s", kind, path.c_str(), error.c_str());
    return false;
}

// Writes the configuration's backup. A folder in its place takes no file: it
// is kept aside, once, and the backup written, or every write after would go
// without one.
bool writeConfigBackup(const std::string& backup, const std::string& previous, std::string& error)
{
    if (HostFiles::writeAtomic(backup, previous, &error))
        return true;
    if (!HostFiles::isFolder(backup) || !HostFiles::refuse(backup, "a folder, not a regular file"))
        return false;
    error.clear();
    return HostFiles::writeAtomic(backup, previous, &error);
}

} // namespace iosdevicefiles_detail

bool iOSDevice::fileExists(const std::string& path)
{
    return HostFiles::exists(path);
}

bool iOSDevice::readResource(const std::string& path, std::string& out)
{
    std::string why;
    const ResourceRead read = readResourceFile(path, out, &why);
    if (read != ResourceRead::Unavailable || HostFiles::belowDocumentsFolder(path))
        return read == ResourceRead::Read;
    // While the game starts, what it reads is what it builds its state on:
    // nothing is built from a file that cannot be read now. Later reads (a
    // screen, a sound) take it as missing this once.
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (hooks != nullptr && !hooks->isSetupComplete())
        endForUnreadableData(path, why);
    HostLog::write("File %s cannot be read now: %s; taken as missing this time", path.c_str(), why.c_str());
    return false;
}

Device::ResourceRead iOSDevice::readResourceFile(const std::string& path, std::string& out, std::string* why)
{
    // A file of the documents folder has its own care (HostFiles::read).
    const int tries = HostFiles::belowDocumentsFolder(path) ? 1 : kDataReadTries;
    std::string reason;
    HostFiles::ReadResult result = HostFiles::ReadResult::Missing;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        if (attempt > 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(kDataReadPausesMs[attempt - 2]));
        std::string error;
        {
            JMutexLock lock(fileLock_);
            result = HostFiles::read(path, out, HostFiles::kReadLimit, &error);
        }
        if (result != HostFiles::ReadResult::Unavailable) {
            if (attempt > 1 && result == HostFiles::ReadResult::Read)
                HostLog::write("File %s could not be read at first (%s); read at try %d", path.c_str(),
                               reason.c_str(), attempt);
            if (why != nullptr)
                *why = error;
            break;
        }
        if (reason.empty())
            reason = error;
    }
    if (result == HostFiles::ReadResult::Read)
        return ResourceRead::Read;
    if (result != HostFiles::ReadResult::Unavailable)
        return ResourceRead::Missing;
    if (why != nullptr)
        *why = reason + (tries > 1 ? " (" + std::to_string(tries) + " tries)" : std::string());
    return ResourceRead::Unavailable;
}

void iOSDevice::endForUnreadableData(const std::string& path, const std::string& why)
{
    HostLog::write("zemble-orin: the game's data file %s cannot be read now: %s; the game ends without writing "
                   "anything (start it again)",
                   path.c_str(), why.c_str());
    std::fflush(nullptr);
    _exit(kUnreadableDataExitCode);
}

bool iOSDevice::readFile(const std::string& path, std::string& out)
{
    // A folder, a FIFO, a device, an oversized file or one that cannot be read
    // is refused (moved aside and logged) by the read: its reader finds no
    // file, as for a missing one.
    JMutexLock lock(fileLock_);
    return HostFiles::readAll(path, out);
}

bool iOSDevice::writeFile(const std::string& path, const std::string& data)
{
    // The empty path names no file: the documents path of a file while no
    // documents folder is set, refused (and logged) where it was asked for.
    if (path.empty())
        return false;
    std::vector<FileStat> stats;
    std::string error;
    bool written = false;
    bool firstFailure = false;
    bool recovered = false;
    {
        JMutexLock lock(fileLock_);
        // Only the user configuration file itself gets the backup and the
        // check; a folder of that name or a longer name does not.
        if (iosdevicefiles_detail::lastComponent(path) == kConfigFileName)
            written = writeConfigFile(path, data, stats, error);
        else
            written = HostFiles::writeAtomic(path, data, &error);
        if (written)
            recovered = failingWrites_.erase(path) > 0;
        else if (!HeldFiles::held(path)) // its read's line said why
            firstFailure = failingWrites_.insert(path).second;
    }
    // Reported once the lock is released: the statistics listeners read
    // settings and write their own file through this device.
    if (firstFailure)
        HostLog::write("Error writing file %s: %s", path.c_str(), error.c_str());
    else if (recovered)
        HostLog::write("File %s is written again", path.c_str());
    for (const FileStat& stat : stats)
        iosdevicefiles_detail::sendStat(stat.name, stat.data);
    return written;
}

std::string iOSDevice::keepUnreadableCopy(const std::string& path, const std::string& data)
{
    if (path.empty())
        return std::string();
    std::string error;
    const std::string kept = HostFiles::keepCopy(path, data, &error);
    if (kept.empty())
        HostLog::write("Error keeping a copy of %s: %s", path.c_str(), error.c_str());
    return kept;
}

void iOSDevice::checkDocumentsFolder()
{
    HostFiles::checkDocumentsFolder();
}

bool iOSDevice::writeConfigFile(const std::string& path, const std::string& data, std::vector<FileStat>& stats,
                                std::string& error)
{
    // A settings file left as it is this run gets neither a write nor a
    // backup of what it holds.
    if (HeldFiles::held(path))
        return HostFiles::writeAtomic(path, data, &error);
    const size_t expected = data.size();
    // The reads of the file around its write are the writer's own checks.
    HostFiles::Glance glance;
    if (HostFiles::exists(path)) {
        // The previous file becomes the backup, unless it is empty or damaged:
        // the backup may then be the only good copy.
        std::string previous;
        std::string backup = iosdevicefiles_detail::siblingPath(path, kConfigBackupFileName);
        if (!HostFiles::readAll(path, previous, &error))
            stats.push_back({"ios_stat_config_fail_1", error});
        else if (!previous.empty() && ConfigText::readsCleanly(previous) &&
                 !iosdevicefiles_detail::writeConfigBackup(backup, previous, error))
            stats.push_back({"ios_stat_config_fail_1", error});
    }
    error.clear();
    const bool written = HostFiles::writeAtomic(path, data, &error);

    std::string readBack;
    std::string readError;
    if (!HostFiles::readAll(path, readBack, &readError))
        stats.push_back({"ios_stat_config_fail_2", readError});
    if (readBack.size() != expected)
        stats.push_back({"ios_stat_config_fail_3", fmt::format("{}_vs_{}", readBack.size(), expected)});
    return written;
}

bool iOSDevice::removeFile(const std::string& path)
{
    return iosdevicefiles_detail::removeItem(path, "file");
}

bool iOSDevice::removeDirectory(const std::string& path)
{
    return iosdevicefiles_detail::removeItem(path, "directory");
}

bool iOSDevice::listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries)
{
    std::vector<HostFiles::Entry> items;
    std::string error;
    if (!HostFiles::list(path, items, &error)) {
        HostLog::write("Error requesting directory content %s: %s", path.c_str(), error.c_str());
        return false;
    }
    for (HostFiles::Entry& item : items) {
        DirectoryEntry entry;
        entry.path = path;
        entry.name = std::move(item.name);
        entry.isDirectory = item.folder;
        entries.push_back(std::move(entry));
    }
    return true;
}

std::vector<std::string> iOSDevice::getPreferredLanguages()
{
    return HostLocale::preferredLanguages();
}
