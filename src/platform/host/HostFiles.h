#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The file system as the platform classes see it: whole-file reads, atomic
// writes, listing, removal and free space on POSIX. Every failure is a false
// result; where an error text is asked for, it is the system's strerror text
// (or, for a refused read, what the path names instead of a file).
class HostFiles {
public:
    struct Entry {
        std::string name;
        bool folder = false;
    };

    // The most a whole-file read takes unless its caller names a smaller
    // bound: no save, setting or data file of the game comes near it (the save
    // archive takes no larger entry either).
    static constexpr uint64_t kReadLimit = 64ull * 1024 * 1024;

    // Read: the whole file is in `out`. Missing: nothing is at the path (or a
    // folder on the way is missing or a file). Refused: the path names no
    // regular file within the bound. Failed: something is there that cannot
    // be read (the system refuses to open or read it, a symbolic link loop).
    // Unavailable: the read failed for a cause of the process, not of the file
    // (see `processCause`; memory that runs out for the read's buffer is one):
    // the file says nothing of it and stays as it is.
    enum class ReadResult { Read, Missing, Refused, Failed, Unavailable };

    // Reads the whole file (zero bytes kept). Only a regular file (or a
    // symbolic link to one) of at most `limit` bytes is read: a folder, a FIFO,
    // a device, a socket or a larger file is refused without reading it (the
    // open never waits for a FIFO's writer, and a file that grows meanwhile is
    // refused once it passes the bound). A refused item, or one that cannot be
    // read, below the documents folder is moved aside as it is, under the
    // first free name of `asideName` (never over an item kept before), so that
    // the next write puts a file in its place and loses nothing, with one line
    // of the platform log ("File PATH refused: WHY; kept as NAME.unreadable",
    // or "File PATH cannot be read: ERROR; kept as ..."): its reader reads it
    // as a missing file and logs nothing more. A file below the documents
    // folder that is Unavailable, or that cannot be moved aside (said once per
    // file and run), is left where it is and held (`HeldFiles`): no write
    // replaces it until a later read of it succeeds, which lets it go (one log
    // line: "File PATH cannot be read now: ERROR; left as it is and not
    // written this run"). `error` holds the
    // reason (the system's text for a failure), below the documents folder
    // followed by what became of the item. On any failure `out` is emptied.
    static ReadResult read(const std::string& path, std::string& out, uint64_t limit = kReadLimit,
                           std::string* error = nullptr);
    // `read`, true when the file was read.
    static bool readAll(const std::string& path, std::string& out, std::string* error = nullptr,
                        uint64_t limit = kReadLimit);
    // Whether a failure with this errno is a cause of the process or of the
    // moment, not of the file, so that the same read may well work later: the
    // process or the system out of descriptors (EMFILE, ENFILE), of memory or
    // buffers (ENOMEM, ENOBUFS), an interrupted call (EINTR) or a resource
    // busy for now (EAGAIN). Rights, I/O errors, link loops and the like are
    // the file's.
    static bool processCause(int error);

    // While one lives, the reads of its thread only look at files that other
    // code owns (the save archive's copy, a write's own read-back): they hold
    // no file and let none go.
    class Glance {
    public:
        Glance();
        ~Glance();
        Glance(const Glance&) = delete;
        Glance& operator=(const Glance&) = delete;
    };

    // A bound as the log says it ("64 MiB", "4 KiB", "100 bytes").
    static std::string sizeText(uint64_t bytes);

    // The names under which items are kept aside from `path`: `number` 1 is
    // NAME.unreadable, then NAME.unreadable.2 ... up to kAsideNames. An item
    // is kept under the first that is free, by a rename that never replaces
    // (an earlier kept item stays as it was).
    static constexpr int kAsideNames = 100;
    static std::string asideName(const std::string& path, int number);

    // Keeps something under the first free name kept aside from `path`: `keep`
    // is asked with each name in turn and answers whether it kept the item
    // under it, found the name taken (the next one is tried) or failed. The
    // name used, or the empty text (with `error` when every name is taken).
    // Every keeper of an item aside (a file system's, a device's in memory)
    // names it by this rule.
    enum class AsideName { Kept, Taken, Failed };
    static std::string keepUnderAsideName(const std::string& path,
                                          const std::function<AsideName(const std::string&)>& keep,
                                          std::string* error = nullptr);

    // Moves the item at `path` aside as a refused read does, with its log line
    // "File PATH refused: WHY; kept as NAME.unreadable": for a writer that
    // finds in a file's place something it cannot replace. True when it was
    // moved.
    static bool refuse(const std::string& path, const std::string& why);

    // Writes `data` as a new file (flushed, owner-only) under the first free
    // name of `asideName`, never replacing a kept item: for a reader that
    // keeps the text of a file it could not make sense of. The name used, or
    // the empty text (with `error`) when none was written.
    static std::string keepCopy(const std::string& path, const std::string& data, std::string* error = nullptr);
    // For a store whose documents file holds nothing it can read: keeps its
    // text (keepCopy) before the store's next write replaces the file, with
    // one line, "OWNER: NAME is unreadable; kept as NAME.unreadable; STARTING"
    // (or "a copy could not be kept (WHY)"); NAME is the path below the
    // documents folder. The name kept, or the empty text.
    static std::string keepUnreadable(const std::string& owner, const std::string& path, const std::string& text,
                                      const std::string& starting);

    // The documents folder: a refused read below it moves the item aside, and
    // a write that finds the folder itself gone makes it again (owner-only).
    // Whenever a write (or makeFolders) has to make a folder again, the
    // documents folder or a folder below it known to hold the game's files
    // (one there when the folder was set, or one a file was written into
    // since, unless removed through removeTree), it calls `remade` (once per
    // loss, on the writing thread, with no lock held). An empty folder forgets
    // it.
    static void setDocumentsFolder(const std::string& folder, void (*remade)() = nullptr);
    // Whether the path names an item below the documents folder.
    static bool belowDocumentsFolder(const std::string& path);

    // Whether the documents folder at its path is still the one the game
    // writes to: the folder is held open from when it is set (or made again by
    // a write), so that its device and inode stay its own. When another folder
    // stands at the path now (the folder moved away or deleted, and another
    // made in its place by another program, empty or not), that one is written
    // to from now on, with one log line ("The documents folder PATH is another
    // folder now; ..."), and `remade` is called as for a folder the game made
    // again itself. Nothing at the path (or no folder) is left to the next
    // write. One stat(2) while nothing changed; any thread.
    static void checkDocumentsFolder();

    // Replaces the file atomically (a held file is not written: false, with
    // why in `error`): a temporary file "<name>.XXXXXX" in the same
    // folder gets all bytes, is flushed to disk and given `mode`, then renamed
    // over the target, and the folder is flushed. A crash at any instant leaves
    // the old or the new content. On failure the temporary file is removed.
    // Whatever stood at the target (a FIFO, a link) is replaced, never opened.
    static bool writeAtomic(const std::string& path, const std::string& data, std::string* error = nullptr,
                            mode_t mode = 0600);

    // Moves `from` over `to` with rename(2) (both in one file system), then
    // flushes the target's folder so the move survives a crash.
    static bool rename(const std::string& from, const std::string& to, std::string* error = nullptr);

    // stat(2) finds something at the path (following symbolic links).
    static bool exists(const std::string& path);
    static bool isFolder(const std::string& path);

    // Removes a file, a symbolic link or a folder with everything in it. Symbolic
    // links are removed, never followed. False with an empty error when nothing
    // is at the path; false with the error text when a removal failed.
    static bool removeTree(const std::string& path, std::string* error = nullptr);

    // Appends the folder's items except "." and "..", sorted by name in byte
    // order. The folder flag is stat(2) of `folder + name` (no separator added).
    static bool list(const std::string& folder, std::vector<Entry>& out, std::string* error = nullptr);

    // Creates the folder and its missing parents with `mode`; true when it
    // exists afterwards. Every writer below the documents folder makes its
    // folders here, so that a folder deleted under the running game is seen
    // when it is made again. Below the documents folder, an item that stands
    // in a folder's place (a file named as the folder) is kept aside as a
    // refused read keeps it ("File PATH refused: a file, not a folder; kept as
    // NAME.unreadable") and the folder made.
    static bool makeFolders(const std::string& path, mode_t mode = 0700);

    // Bytes available to this user on the file system holding the path.
    static bool freeSpace(const std::string& path, uint64_t& bytes);

    // Test seam: writes to exactly this path fail as if the disk were full, after
    // the temporary file was made. The file system's permissions cannot make a
    // write fail when the tests run as root.
    static void failWritesTo(const std::string& path);
    static void clearFailingWrites();
    // Test seam: the next `times` reads of exactly this path fail as the
    // system fails them, with `error` where the file is opened; or, with
    // failAllocationsReading, as memory that runs out for the read's buffer.
    static void failReadsOf(const std::string& path, int error, int times = 1);
    static void failAllocationsReading(const std::string& path, int times = 1);
    static void clearFailingReads();
    // Test seam: the renames that must not replace go as on a file system
    // without RENAME_NOREPLACE (their fallback).
    static void withoutNoReplaceRename(bool without);
};
