#include "platform/host/HostFiles.h"

#include "core/HeldFiles.h"
#include "platform/host/HostLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <iterator>
#include <map>
#include <new>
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

std::atomic<bool> noReplaceMissing{false};

// Reads made to fail by the test seam: by path, the error of the open (0 for
// an allocation of the read's buffer that fails) and how many reads are left.
struct ReadFault {
    int error = 0;
    int left = 0;
};

std::map<std::string, ReadFault>& failingReads()
{
    static std::map<std::string, ReadFault> reads;
    return reads;
}

// The fault the seam sets for this read of `path`, counted; false for none.
bool readShouldFail(const std::string& path, int& error)
{
    std::lock_guard<std::mutex> lock(seamMutex());
    auto found = failingReads().find(path);
    if (found == failingReads().end())
        return false;
    error = found->second.error;
    if (--found->second.left <= 0)
        failingReads().erase(found);
    return true;
}

// Set while a Glance of this thread lives.
thread_local int glances = 0;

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

// A folder as opened: held open, so that its identity (device and inode)
// cannot pass to another folder made at its path while the game runs (`held`
// -1 when it could not be opened, then only looked at; `pinned` false when
// not even that).
struct FolderPin {
    int held = -1;
    bool pinned = false;
    dev_t device = 0;
    ino_t inode = 0;
};

struct DocumentsFolder {
    std::string folder;
    void (*remade)() = nullptr;
    // The folders below it known to hold the game's files: those there when
    // it was set and those a file was written into since, less those removed
    // through this layer. One of them a write has to make again was deleted
    // under the running game.
    std::set<std::string> known;
    // The folder the game writes to.
    FolderPin pin;
    // The folders taken as that one so far: a thread that read the count
    // before knows whether another took one since, where comparing the
    // folders would not (a folder let go may pass its identity to a new one).
    uint64_t taken = 0;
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

FolderPin pinFolder(const std::string& folder)
{
    FolderPin pin;
    struct stat info;
    pin.held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pin.held >= 0 ? fstat(pin.held, &info) == 0 : ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        pin.pinned = true;
        pin.device = info.st_dev;
        pin.inode = info.st_ino;
    }
    return pin;
}

// Makes the pinned folder the one the game writes to (under the documents
// mutex); the one held before is let go.
void takePin(DocumentsFolder& documentsFolder, const FolderPin& pin)
{
    if (documentsFolder.pin.held >= 0)
        close(documentsFolder.pin.held);
    documentsFolder.pin = pin;
    ++documentsFolder.taken;
}

std::set<std::string> listFolders(const std::string& folder);

// The documents folder at its path is a new one (made again by a write, or
// found by a look in the place of the one held): it becomes the one written
// to, and the folders known below it are those it holds now, so that its
// writers making their folders in it do not take them for folders lost again.
// False when another folder was taken since `taken` was read (another thread
// took the new one first) or the documents folder is another path by now.
bool takeNewFolder(const std::string& folder, uint64_t taken)
{
    FolderPin pin = pinFolder(folder);
    std::set<std::string> known = listFolders(folder);
    {
        std::lock_guard<std::mutex> lock(documentsMutex());
        DocumentsFolder& documentsFolder = documents();
        if (documentsFolder.folder == folder && documentsFolder.taken == taken) {
            takePin(documentsFolder, pin);
            documentsFolder.known = std::move(known);
            return true;
        }
    }
    if (pin.held >= 0)
        close(pin.held);
    return false;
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

// What stands at a path instead of a folder (symbolic links not followed).
std::string folderKindOf(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return "nothing";
    if (S_ISREG(info.st_mode))
        return "a file";
    if (S_ISLNK(info.st_mode))
        return "a symbolic link";
    return kindOf(info.st_mode);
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

// A read that failed with `code`: the file's failure, or the process's.
HostFiles::ReadResult failure(int code)
{
    return HostFiles::processCause(code) ? HostFiles::ReadResult::Unavailable : HostFiles::ReadResult::Failed;
}

// Closes a descriptor when the read leaves, by any way.
struct OpenFile {
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            close(fd);
    }
};

// A failure with the errno `code` (taken before anything else may change it):
// its reason, and whether the file is missing or the read failed.
HostFiles::ReadResult failed(int code, std::string& why, bool missingToo)
{
    why = std::strerror(code);
    if (missingToo && (code == ENOENT || code == ENOTDIR))
        return HostFiles::ReadResult::Missing;
    return failure(code);
}

HostFiles::ReadResult readBounded(const std::string& path, std::string& out, uint64_t limit, std::string& why)
{
    using Result = HostFiles::ReadResult;
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may do anything.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return failed(errno, why, true);
    if (!readable(info, limit, why))
        return Result::Refused;
    int seamError = 0;
    const bool faulty = readShouldFail(path, seamError);
    if (faulty && seamError != 0)
        return failed(seamError, why, false);
    // Non-blocking, in case something else stands there by now.
    OpenFile file;
    file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0)
        return failed(errno, why, true);
    if (fstat(file.fd, &info) != 0)
        return failed(errno, why, false);
    if (!readable(info, limit, why))
        return Result::Refused;
    // The buffer is the one allocation of a read that grows with the file:
    // memory that runs out there is the process's, not the file's.
    try {
        if (faulty)
            throw std::bad_alloc();
        out.reserve(static_cast<size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            // One byte past the bound tells a file that grew past it.
            const uint64_t room = limit + 1 - std::min<uint64_t>(out.size(), limit + 1);
            if (room == 0) {
                why = "larger than " + HostFiles::sizeText(limit);
                return Result::Refused;
            }
            ssize_t got = ::read(file.fd, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, room)));
            if (got == 0)
                break;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return failed(errno, why, false);
            }
            out.append(buffer, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        out.shrink_to_fit();
        return failed(ENOMEM, why, false);
    }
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

// rename(2) that never replaces what stands at `to`: 0, or the errno (EEXIST
// when something is there). On a file system without RENAME_NOREPLACE a file
// is linked under the new name (which fails on anything there) and unlinked
// from the old one, and a folder gets an empty folder made at the new name
// (which fails on anything there) that the rename then replaces.
int renameNoReplace(const std::string& from, const std::string& to)
{
    if (!noReplaceMissing.load()) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
    }
    struct stat info;
    if (lstat(from.c_str(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode)) {
        if (mkdir(to.c_str(), 0700) != 0)
            return errno;
        if (::rename(from.c_str(), to.c_str()) != 0) {
            const int code = errno;
            rmdir(to.c_str());
            return code;
        }
        return 0;
    }
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (unlink(from.c_str()) != 0) {
        const int code = errno;
        unlink(to.c_str());
        return code;
    }
    return 0;
}

// Renames `from` to the first free name kept aside from `path`, never over an
// item there; the name used, or the empty text with `error`.
std::string renameAside(const std::string& from, const std::string& path, std::string& error)
{
    const std::string aside = HostFiles::keepUnderAsideName(
        path,
        [&from, &error](const std::string& name) {
            const int code = renameNoReplace(from, name);
            // A folder filled meanwhile refuses to be replaced as well.
            if (code == EEXIST || code == ENOTEMPTY)
                return HostFiles::AsideName::Taken;
            if (code != 0)
                error = std::strerror(code);
            return code == 0 ? HostFiles::AsideName::Kept : HostFiles::AsideName::Failed;
        },
        &error);
    if (!aside.empty()) {
        std::string folder, name;
        splitPath(path, folder, name);
        syncFolder(folder);
    }
    return aside;
}

// The items that could not be moved aside, said once per item and run.
std::mutex& stuckMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& stuckItems()
{
    static std::set<std::string>* items = new std::set<std::string>;
    return *items;
}

// Moves the item at `path` aside with one log line, "File PATH WHAT; kept as
// NAME.unreadable" (or why it could not be moved, once per item and run);
// `outcome` is what the line adds to WHAT. When it stays, `staying` (if any)
// is added to the line.
bool keepAside(const std::string& path, const std::string& what, std::string& outcome,
               const char* staying = "")
{
    std::string moveError;
    const std::string aside = renameAside(path, path, moveError);
    outcome = !aside.empty() ? "; kept as " + lastComponent(aside)
                             : "; it could not be moved aside (" + moveError + ")" + staying;
    bool say = true;
    {
        std::lock_guard<std::mutex> lock(stuckMutex());
        if (!aside.empty())
            stuckItems().erase(path);
        else
            say = stuckItems().insert(path).second;
    }
    if (say)
        HostLog::write("File %s %s%s", path.c_str(), what.c_str(), outcome.c_str());
    return !aside.empty();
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
        // The folders taken before the documents folder is made again: the
        // look at the folder (which takes no write lock) may find the new one
        // and take it first, and then it is the one that says so.
        bool documentsItself = false;
        uint64_t taken = 0;
        {
            std::lock_guard<std::mutex> lock(documentsMutex());
            documentsItself = part == documents().folder;
            taken = documents().taken;
        }
        if (mkdir(part.c_str(), mode) == 0) {
            if (madeAgain(part) && (!documentsItself || takeNewFolder(part, taken)))
                remade = true;
        } else if (errno != EEXIST) {
            return false;
        } else if (!HostFiles::isFolder(part) && belowDocuments(part)) {
            // Something else stands in the folder's place (a file of its
            // name): kept aside as a refused read keeps it, once, and the
            // folder made, or every write below it would fail.
            std::string outcome;
            if (!keepAside(part, "refused: " + folderKindOf(part) + ", not a folder", outcome) ||
                (mkdir(part.c_str(), mode) != 0 && errno != EEXIST))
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
    if (HeldFiles::held(path)) {
        // Its read failed for a cause of the process: what the writer holds
        // is not what the file holds, which stays as it is for the next start.
        if (error != nullptr)
            *error = "left as it is this run (its read failed: " + HeldFiles::reason(path) + ")";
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
    const bool glancing = hostfiles_detail::glances > 0;
    const bool below = hostfiles_detail::belowDocuments(path);
    if ((result == ReadResult::Refused || result == ReadResult::Failed) && below) {
        // Out of the way of the next write, which would otherwise take it for
        // a missing file and replace it, and kept as it is for a look; one
        // that cannot be moved is not written over either.
        const char* staying = glancing ? "" : "; left as it is and not written this run";
        std::string outcome;
        if (!hostfiles_detail::keepAside(
                path, (result == ReadResult::Refused ? "refused: " : "cannot be read: ") + why, outcome, staying) &&
            !glancing)
            HeldFiles::hold(path, why);
        why += outcome;
    } else if (result == ReadResult::Unavailable && below && !glancing) {
        // Nothing is known of the file: it stays, and its store's state of
        // this run does not replace it (said once, at its first such read).
        const bool first = HeldFiles::hold(path, why);
        why += "; left as it is and not written this run";
        if (first)
            HostLog::write("File %s cannot be read now: %s", path.c_str(), why.c_str());
    } else if (result == ReadResult::Read && below && !glancing && HeldFiles::release(path)) {
        HostLog::write("File %s is read again and written from now on", path.c_str());
    }
    if (result != ReadResult::Read) {
        out.clear();
        out.shrink_to_fit();
    }
    if (error != nullptr)
        *error = why;
    return result;
}

bool HostFiles::processCause(int error)
{
    switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOBUFS:
    case EINTR:
    case EAGAIN:
        return true;
    default:
        return false;
    }
}

HostFiles::Glance::Glance()
{
    ++hostfiles_detail::glances;
}

HostFiles::Glance::~Glance()
{
    --hostfiles_detail::glances;
}

bool HostFiles::readAll(const std::string& path, std::string& out, std::string* error, uint64_t limit)
{
    return read(path, out, limit, error) == ReadResult::Read;
}

std::string HostFiles::asideName(const std::string& path, int number)
{
    return number <= 1 ? path + hostfiles_detail::kAsideSuffix
                       : path + hostfiles_detail::kAsideSuffix + "." + std::to_string(number);
}

std::string HostFiles::keepUnderAsideName(const std::string& path,
                                          const std::function<AsideName(const std::string&)>& keep,
                                          std::string* error)
{
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = asideName(path, number);
        const AsideName outcome = keep(name);
        if (outcome == AsideName::Kept)
            return name;
        if (outcome == AsideName::Failed)
            return std::string();
    }
    if (error != nullptr)
        *error = hostfiles_detail::lastComponent(asideName(path, 1)) + " to " +
                 hostfiles_detail::lastComponent(asideName(path, kAsideNames)) + " are all taken";
    return std::string();
}

std::string HostFiles::keepCopy(const std::string& path, const std::string& data, std::string* error)
{
    std::string folder, name;
    hostfiles_detail::splitPath(path, folder, name);
    std::lock_guard<std::mutex> lock(hostfiles_detail::writeMutex());
    // Made as the target's own temporary file is, so that one a crash left
    // behind goes with the target's next write.
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        hostfiles_detail::setError(error, errno);
        return std::string();
    }
    const bool flushed = hostfiles_detail::writeAll(fd, data) && fchmod(fd, 0600) == 0 && fsync(fd) == 0;
    const int code = errno;
    if (close(fd) != 0 || !flushed) {
        unlink(temporary.c_str());
        hostfiles_detail::setError(error, flushed ? errno : code);
        return std::string();
    }
    std::string why;
    const std::string kept = hostfiles_detail::renameAside(temporary, path, why);
    if (kept.empty()) {
        unlink(temporary.c_str());
        if (error != nullptr)
            *error = why;
    }
    return kept;
}

std::string HostFiles::keepUnreadable(const std::string& owner, const std::string& path, const std::string& text,
                                      const std::string& starting)
{
    const std::string folder = hostfiles_detail::documentsFolder();
    auto shown = [&folder](const std::string& item) {
        return hostfiles_detail::belowDocuments(item) ? item.substr(folder.size() + 1) : item;
    };
    std::string error;
    const std::string kept = keepCopy(path, text, &error);
    HostLog::line(owner + ": " + shown(path) + " is unreadable; " +
                  (!kept.empty() ? "kept as " + shown(kept) : "a copy could not be kept (" + error + ")") + "; " +
                  starting);
    return kept;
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
    hostfiles_detail::FolderPin pin;
    if (!trimmed.empty()) {
        known = hostfiles_detail::listFolders(trimmed);
        pin = hostfiles_detail::pinFolder(trimmed);
    }
    std::lock_guard<std::mutex> lock(hostfiles_detail::documentsMutex());
    hostfiles_detail::DocumentsFolder& current = hostfiles_detail::documents();
    // The files held are those of the folder read so far.
    if (current.folder != trimmed)
        HeldFiles::clear();
    current.folder = trimmed;
    current.known = std::move(known);
    current.remade = folder.empty() ? nullptr : remade;
    hostfiles_detail::takePin(current, pin);
}

void HostFiles::checkDocumentsFolder()
{
    std::string folder;
    hostfiles_detail::FolderPin before;
    uint64_t taken = 0;
    {
        std::lock_guard<std::mutex> lock(hostfiles_detail::documentsMutex());
        folder = hostfiles_detail::documents().folder;
        before = hostfiles_detail::documents().pin;
        taken = hostfiles_detail::documents().taken;
    }
    struct stat info;
    // Nothing there (or no folder): the next write makes it again and says so.
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    if (before.pinned && info.st_dev == before.device && info.st_ino == before.inode)
        return;
    if (!hostfiles_detail::takeNewFolder(folder, taken) || !before.pinned)
        return;
    HostLog::write("The documents folder %s is another folder now; every store writes its state into it",
                   folder.c_str());
    hostfiles_detail::reportRemade();
}

bool HostFiles::belowDocumentsFolder(const std::string& path)
{
    return hostfiles_detail::belowDocuments(path);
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

void HostFiles::withoutNoReplaceRename(bool without)
{
    hostfiles_detail::noReplaceMissing.store(without);
}

void HostFiles::failReadsOf(const std::string& path, int error, int times)
{
    std::lock_guard<std::mutex> lock(hostfiles_detail::seamMutex());
    if (times > 0)
        hostfiles_detail::failingReads()[path] = hostfiles_detail::ReadFault{error, times};
}

void HostFiles::failAllocationsReading(const std::string& path, int times)
{
    failReadsOf(path, 0, times);
}

void HostFiles::clearFailingReads()
{
    std::lock_guard<std::mutex> lock(hostfiles_detail::seamMutex());
    hostfiles_detail::failingReads().clear();
}
