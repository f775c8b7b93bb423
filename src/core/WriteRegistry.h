#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one list of the stores that write a file of the documents folder whole,
// walked by the game's frame, by its focus loss and so by its quit, so that no
// store is left out. A store registers two writers:
//  - `again` (ending): writes its file again when its last write failed, once
//    its pause is over or, when `ending` (the game quits or loses focus), at
//    once; nothing otherwise;
//  - `all`: writes its whole state now, changed or not.
// A write that finds the documents folder gone (deleted under the running
// game) makes it again and calls `folderRemade`: the next walk has every store
// write its whole state, so that what did not change since is not lost with
// the folder. Every walk first makes the platform's look at the folder (the
// installed Device's `checkDocumentsFolder`), which calls `folderRemade` as
// well when another folder stands at its path, so that the same walk fills it.
//
// Any thread registers, walks and marks. A walk holds no lock of the list while
// it calls a store, only the registration's own call lock, which leaving the
// list takes too: a store is never called once its registration is gone. A
// store leaves before it takes itself apart, and not while it holds a lock
// that its writers take.
class WriteRegistry {
public:
    struct Writers {
        std::function<void(bool ending)> again;
        std::function<void()> all;
    };

    // Keeps a store in the list while it lives; moves, never copies.
    class Registration {
    public:
        Registration() = default;
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

        // Leaves the list; returns once no walk calls the store any more.
        void reset();
        bool active() const { return entry_ != nullptr; }

        // The store's place in the list (the source file's own).
        struct Entry;

    private:
        friend class WriteRegistry;
        std::shared_ptr<Entry> entry_;
    };

    // `name` names the store ("achievements", "download queue").
    static Registration add(const std::string& name, Writers writers);

    // The walk: every store's `all` when the documents folder was made again
    // since the last walk, else every store's `again` (ending), in the order
    // they registered.
    static void writeUnsaved(bool ending);
    // Every store's `all`.
    static void writeAll();
    // A write made the documents folder again (any thread, any lock held).
    static void folderRemade();
    // The names of the stores in the list, in order.
    static std::vector<std::string> names();
};
