#include "platform/host/HostFiles.h"

#include "platform/host/HostLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <iterator>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace hostfiles_detail {

std::mutex& seamMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& failingPaths()
{
    static std::set<std::string> paths;
    return paths;
}

bool writeShouldFail(const std::string& path)
{
    std::lock_guard<std::mutex> lock(seamMutex());
    return failingPaths().count(path) != 0;
}

// Atomic writes of the whole process go one at a time, so that clearing the
// leftovers of an earlier crash never meets a temporary file still in use.
std::mutex& writeMutex()
{
    static std::mutex mutex;
    return mutex;
}

void setError(std::string* error, int code)
{
    if (error)
        *error = std::strerror(code);
}

constexpr char kAsideSuffix[] = ".unreadable";

struct DocumentsFolder {
    std::string folder;
    void (*remade)() = nullptr;
    // The folders below it known to hold the game's files: those there when
    // it was set and those a file was written into since, less those removed
    // through this layer. One of them a write has to make again was deleted
    // under the running game.
    std::set<std::string> known;
};

std::mutex& documentsMutex()
{
    static std::mutex mutex;
    return mutex;
}

DocumentsFolder& documents()
{
    static DocumentsFolder folder;
    return folder;
}

std::string documentsFolder()
{
    std::lock_guard<std::mutex> lock(documentsMutex());
    return documents().folder;
}

bool belowDocuments(const std::string& path)
{
    const std::string folder = documentsFolder();
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// Whether the folder is the documents folder or below it.
bool watchedFolder(const std::string& folder, const std::string& watched)
{
    return !watched.empty() && folder.compare(0, watched.size(), watched) == 0 &&
           (folder.size() == watched.size() || folder[watched.size()] == '/');
}

// Notes a folder that a file was written into.
void noteFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(documentsMutex());
    DocumentsFolder& documentsFolder = documents();
    if (watchedFolder(folder, documentsFolder.folder) && folder != documentsFolder.folder)
        documentsFolder.known.insert(folder);
}

// Whether a folder just made is the documents folder or a known folder below
// it, that is a folder made again.
bool madeAgain(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(documentsMutex());
    const DocumentsFolder& documentsFolder = documents();
    return watchedFolder(folder, documentsFolder.folder) &&
           (folder == documentsFolder.folder || documentsFolder.known.count(folder) != 0);
}

// Forgets the known folders at and below a path removed on purpose.
void forgetFolders(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::lock_guard<std::mutex> lock(documentsMutex());
    std::set<std::string>& known = documents().known;
    for (auto item = known.lower_bound(path); item != known.end() && item->compare(0, path.size(), path) == 0;)
        item = item->size() == path.size() || (*item)[path.size()] == '/' ? known.erase(item) : std::next(item);
}

void reportRemade()
{
    void (*remade)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(documentsMutex());
        remade = documents().remade;
    }
    if (remade != nullptr)
        remade();
}

std::string lastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a path names instead of a regular file.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no file";
}

// Whether a regular file of this size may be read; `why` says why not.
bool readable(const struct stat& info, uint64_t limit, std::string& why)
{
    if (!S_ISREG(info.st_mode)) {
        why = kindOf(info.st_mode) + ", not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > limit) {
        why = "larger than " + HostFiles::sizeText(limit);
        return false;
    }
    return true;
}

HostFiles::ReadResult readBounded(const std::string& path, std::string& out, uint64_t limit, std::string& why)
{
    using Result = HostFiles::ReadResult;
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may do anything.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Failed;
    }
    if (!readable(info, limit, why))
        return Result::Refused;
    // Non-blocking, in case something else stands there by now.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT ? Result::Missing : Result::Failed;
    }
    if (fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        close(fd);
        return Result::Failed;
    }
    if (!readable(info, limit, why)) {
        close(fd);
        return Result::Refused;
    }
    out.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        // One byte past the bound tells a file that grew past it.
        const uint64_t room = limit + 1 - std::min<uint64_t>(out.size(), limit + 1);
        if (room == 0) {
            close(fd);
            why = "larger than " + HostFiles::sizeText(limit);
            return Result::Refused;
        }
        ssize_t got = ::read(fd, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, room)));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            why = std::strerror(errno);
            close(fd);
            return Result::Failed;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    if (out.size() > limit) {
        why = "larger than " + HostFiles::sizeText(limit);
        return Result::Refused;
    }
    return Result::Read;
}

void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool isTemporaryNameOf(const std::string& entry, const std::string& name)
{
    if (entry.size() != name.size() + 7 || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.')
        return false;
    for (size_t i = name.size() + 1; i < entry.size(); ++i) {
        char c = entry[i];
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

// Removes temporary files that a process killed in the middle of a write left
// beside the target. Only owner-only regular files named "<name>.XXXXXX" count.
void removeLeftovers(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (dirent* item = readdir(dir)) {
        std::string entry = item->d_name;
        if (isTemporaryNameOf(entry, name))
            stale.push_back(entry);
    }
    closedir(dir);
    for (const std::string& entry : stale) {
        std::string full = folder + "/" + entry;
        struct stat info;
        if (lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0600)
            unlink(full.c_str());
    }
}

bool writeAll(int fd, const std::string& data)
{
    const char* bytes = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t done = ::write(fd, bytes, left);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += done;
        left -= static_cast<size_t>(done);
    }
    return true;
}

bool syncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result = fsync(fd);
    int saved = errno;
    close(fd);
    // Some file systems cannot flush a folder; the rename itself has happened.
    if (result != 0 && saved != EINVAL) {
        errno = saved;
        return false;
    }
    return true;
}

// Moves the item at `path` to the same name followed by ".unreadable",
// replacing an earlier item there.
bool moveAside(const std::string& path, std::string& error)
{
    const std::string aside = path + kAsideSuffix;
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        int code = errno;
        // A folder cannot replace a file, nor anything a folder with content.
        const bool inTheWay = code == EISDIR || code == ENOTDIR || code == ENOTEMPTY || code == EEXIST;
        if (inTheWay && HostFiles::removeTree(aside))
            code = ::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
        if (code != 0) {
            error = std::strerror(code);
            return false;
        }
    }
    std::string folder, name;
    splitPath(path, folder, name);
    syncFolder(folder);
    return true;
}

// Moves the item at `path` aside with one log line, "File PATH WHAT; kept as
// NAME.unreadable" (or why it could not be moved); `outcome` is what the line
// adds to WHAT.
bool keepAside(const std::string& path, const std::string& what, std::string& outcome)
{
    std::string moveError;
    const bool moved = moveAside(path, moveError);
    outcome = moved ? "; kept as " + lastComponent(path) + kAsideSuffix
                    : "; it could not be moved aside (" + moveError + ")";
    HostLog::write("File %s %s%s", path.c_str(), what.c_str(), outcome.c_str());
    return moved;
}

// makeFolders, noting whether it made the documents folder, or a folder below
// it that stood before, again.
bool makeFoldersNoting(const std::string& path, mode_t mode, bool& remade)
{
    if (path.empty())
        return false;
    size_t position = 0;
    while (position != std::string::npos) {
        position = path.find('/', position + 1);
        std::string part = path.substr(0, position);
        if (part.empty() || HostFiles::isFolder(part))
            continue;
        if (mkdir(part.c_str(), mode) == 0) {
            if (madeAgain(part))
                remade = true;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return HostFiles::isFolder(path);
}

// The folders directly in `folder` (symbolic links not followed).
std::set<std::string> listFolders(const std::string& folder)
{
    std::set<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return found;
    while (dirent* item = readdir(dir)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        const std::string full = folder + "/" + item->d_name;
        struct stat info;
        if (lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            found.insert(full);
    }
    closedir(dir);
    return found;
}

bool writeAtomicLocked(const std::string& path, const std::string& data, std::string* error, mode_t mode,
                       bool& remade)
{
    std::string folder, name;
    splitPath(path, folder, name);
    if (name.empty()) {
        setError(error, EISDIR);
        return false;
    }
    removeLeftovers(folder, name);

    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && belowDocuments(path)) {
        // The documents folder was removed under the running game: made again
        // (only the folder itself; a subfolder is its writer's to make).
        const std::string watched = documentsFolder();
        if (HostFiles::isFolder(watched) || makeFoldersNoting(watched, 0700, remade)) {
            temporary = path + ".XXXXXX";
            fd = mkostemp(temporary.data(), O_CLOEXEC);
        } else {
            errno = ENOENT;
        }
    }
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    auto fail = [&](int code) {
        if (fd >= 0)
            close(fd);
        unlink(temporary.c_str());
        setError(error, code);
        return false;
    };
    if (!writeAll(fd, data))
        return fail(errno);
    if (writeShouldFail(path))
        return fail(ENOSPC);
    if (fchmod(fd, mode) != 0)
        return fail(errno);
    if (fsync(fd) != 0)
        return fail(errno);
    int closed = close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    noteFolder(folder);
    if (!syncFolder(folder)) {
        setError(error, errno);
        return false;
    }
    return true;
}

thread_local int removeErrno = 0;

int removeOne(const char* path, const struct stat*, int kind, struct FTW*)
{
    int result = 0;
    switch (kind) {
    case FTW_DP:
        result = rmdir(path);
        break;
    case FTW_DNR:
    case FTW_NS:
        result = -1;
        if (errno == 0)
            errno = EACCES;
        break;
    default: // files, symbolic links (never followed), special files
        result = unlink(path);
        break;
    }
    if (result != 0) {
        removeErrno = errno;
        return 1;
    }
    return 0;
}

} // namespace hostfiles_detail


HostFiles::ReadResult HostFiles::read(const std::string& path, std::string& out, uint64_t limit, std::string* error)
{
    out.clear();
    std::string why;
    ReadResult result = hostfiles_detail::readBounded(path, out, limit, why);
    const bool notRead = result == ReadResult::Refused || result == ReadResult::Failed;
    if (notRead && hostfiles_detail::belowDocuments(path)) {
        // Out of the way of the next write, which would otherwise take it for
        // a missing file and replace it, and kept as it is for a look.
        std::string outcome;
        hostfiles_detail::keepAside(path, (result == ReadResult::Refused ? "refused: " : "cannot be read: ") + why,
                                    outcome);
        why += outcome;
    }
    if (result != ReadResult::Read) {
        out.clear();
        out.shrink_to_fit();
    }
    if (error != nullptr)
        *error = why;
    return result;
}

bool HostFiles::readAll(const std::string& path, std::string& out, std::string* error, uint64_t limit)
{
    return read(path, out, limit, error) == ReadResult::Read;
}

bool HostFiles::refuse(const std::string& path, const std::string& why)
{
    std::string outcome;
    return hostfiles_detail::keepAside(path, "refused: " + why, outcome);
}

std::string HostFiles::sizeText(uint64_t bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

void HostFiles::setDocumentsFolder(const std::string& folder, void (*remade)())
{
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    std::set<std::string> known;
    if (!trimmed.empty())
        known = hostfiles_detail::listFolders(trimmed);
    std::lock_guard<std::mutex> lock(hostfiles_detail::documentsMutex());
    hostfiles_detail::documents().folder = trimmed;
    hostfiles_detail::documents().known = std::move(known);
    hostfiles_detail::documents().remade = folder.empty() ? nullptr : remade;
}

bool HostFiles::writeAtomic(const std::string& path, const std::string& data, std::string* error, mode_t mode)
{
    bool remade = false;
    bool written = false;
    {
        std::lock_guard<std::mutex> lock(hostfiles_detail::writeMutex());
        written = hostfiles_detail::writeAtomicLocked(path, data, error, mode, remade);
    }
    if (remade)
        hostfiles_detail::reportRemade();
    return written;
}

bool HostFiles::rename(const std::string& from, const std::string& to, std::string* error)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        hostfiles_detail::setError(error, errno);
        return false;
    }
    std::string folder, name;
    hostfiles_detail::splitPath(to, folder, name);
    if (!hostfiles_detail::syncFolder(folder)) {
        hostfiles_detail::setError(error, errno);
        return false;
    }
    return true;
}

bool HostFiles::exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool HostFiles::isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HostFiles::removeTree(const std::string& path, std::string* error)
{
    if (error)
        error->clear();
    struct stat info;
    if (path.empty() || lstat(path.c_str(), &info) != 0)
        return false;
    hostfiles_detail::forgetFolders(path);
    hostfiles_detail::removeErrno = 0;
    int result = nftw(path.c_str(), hostfiles_detail::removeOne, 16, FTW_PHYS | FTW_DEPTH);
    if (result != 0) {
        hostfiles_detail::setError(error, hostfiles_detail::removeErrno != 0 ? hostfiles_detail::removeErrno : errno);
        return false;
    }
    return true;
}

bool HostFiles::list(const std::string& folder, std::vector<Entry>& out, std::string* error)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        hostfiles_detail::setError(error, errno);
        return false;
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        dirent* item = readdir(dir);
        if (!item) {
            if (errno != 0) {
                int saved = errno;
                closedir(dir);
                hostfiles_detail::setError(error, saved);
                return false;
            }
            break;
        }
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        names.emplace_back(item->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (std::string& name : names) {
        Entry entry;
        entry.folder = isFolder(folder + name);
        entry.name = std::move(name);
        out.push_back(std::move(entry));
    }
    return true;
}

bool HostFiles::makeFolders(const std::string& path, mode_t mode)
{
    bool remade = false;
    const bool made = hostfiles_detail::makeFoldersNoting(path, mode, remade);
    if (remade)
        hostfiles_detail::reportRemade();
    return made;
}

bool HostFiles::freeSpace(const std::string& path, uint64_t& bytes)
{
    struct statvfs info;
    if (statvfs(path.c_str(), &info) != 0) {
        bytes = 0;
        return false;
    }
    bytes = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
    return true;
}

void HostFiles::failWritesTo(const std::string& path)
{
    std::lock_guard<std::mutex> lock(hostfiles_detail::seamMutex());
    hostfiles_detail::failingPaths().insert(path);
}

void HostFiles::clearFailingWrites()
{
    std::lock_guard<std::mutex> lock(hostfiles_detail::seamMutex());
    hostfiles_detail::failingPaths().clear();
}
