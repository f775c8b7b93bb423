/*
 * Carries out the test device's file operations on real files, with filesystem failures mostly
 * turned into a false result through error codes. Plain and resource reads share readFile, while
 * readResourceFile first looks for paths set to fail and otherwise leaves the work to the base
 * class. Writes and kept copies share the writeCalls count and the failWrites switch, so a test
 * can make them fail and see that they were tried.
 */
#include "NullDevice.h"

#include "core/HeldFiles.h"
#include "platform/host/HostFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

bool NullDevice::fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

bool NullDevice::readResource(const std::string& path, std::string& out)
{
    return readFile(path, out);
}

bool NullDevice::readFile(const std::string& path, std::string& out)
{
    // Cleared before any check, so a failed read leaves an empty text and not the caller's old
    // one.
    out.clear();
    std::error_code ec;
    // On Linux a folder can be opened as a stream, so it has to be turned away before the open.
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    // An empty file inserts nothing, which marks `text` as failed but not `in`, so it still reads
    // as true with an empty text.
    text << in.rdbuf();
    if (in.bad())
        return false;
    out = text.str();
    return true;
}

Device::ResourceRead NullDevice::readResourceFile(const std::string& path, std::string& out, std::string* why)
{
    for (const std::string& end : unavailableData) {
        // The size test comes first because the subtraction would wrap round on a shorter path.
        // "a/b.xml" (7) against ".xml" (4) compares from position 3.
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) {
            out.clear();
            if (why != nullptr)
                *why = "Too many open files";
            return ResourceRead::Unavailable;
        }
    }
    return Device::readResourceFile(path, out, why);
}

void NullDevice::endForUnreadableData(const std::string& path, const std::string&)
{
    endedFor.push_back(path);
}

bool NullDevice::writeFile(const std::string& path, const std::string& data)
{
    // Counted before the checks, so refused writes count too.
    ++writeCalls;
    // A file held as it is this run is not written, as on the platform.
    if (failWrites || path.empty() || HeldFiles::held(path))
        return false;
    // The data goes to a neighbouring file that is then renamed over the target, so a failed write
    // leaves the old content whole. The inner scope closes the stream before the rename.
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

std::string NullDevice::keepUnreadableCopy(const std::string& path, const std::string& data)
{
    ++writeCalls;
    if (failWrites || path.empty())
        return std::string();
    return HostFiles::keepCopy(path, data);
}

std::string NullDevice::keepCopyIn(std::map<std::string, std::string>& files, const std::string& path,
                                   const std::string& data)
{
    ++writeCalls;
    if (failWrites || path.empty())
        return std::string();
    // Named as the game names what it keeps aside.
    return HostFiles::keepUnderAsideName(path, [&files, &data](const std::string& name) {
        // emplace does not overwrite: a name already present keeps its earlier copy and is
        // answered as Taken.
        return files.emplace(name, data).second ? HostFiles::AsideName::Kept : HostFiles::AsideName::Taken;
    });
}

bool NullDevice::removeFile(const std::string& path)
{
    std::error_code ec;
    return fs::remove(path, ec);
}

bool NullDevice::listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries)
{
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return false;
    // Entries are appended; what the caller's list already held stays.
    for (const fs::directory_entry& item : it)
        entries.push_back({path, item.path().filename().string(), item.is_directory(ec)});
    return true;
}

bool NullDevice::removeDirectory(const std::string& path)
{
    std::error_code ec;
    // A missing path removes 0 items and gives false. On an error remove_all returns the largest
    // unsigned value, which is above 0, so the error code is tested too.
    return fs::remove_all(path, ec) > 0 && !ec;
}
