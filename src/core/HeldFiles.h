#pragma once

#include <string>

// The documents files the game leaves alone for the rest of the run: a read
// that failed for a cause of the process, not of the file (out of descriptors
// or memory, an interrupted call), says nothing about what the file holds, so
// its store goes on without it and no write may replace it with what the
// store holds instead. The file layer holds a file where such a read fails
// (with the one log line that says so) and refuses every write of it; a later
// read of it that succeeds lets it go, since its reader then holds what the
// file holds, and so may a store that holds the player's state for it in
// memory. The next start reads it again. Any thread.
class HeldFiles {
public:
    // Holds the file at `path`; `why` is the failed read's reason. True when
    // it was not held yet.
    static bool hold(const std::string& path, const std::string& why);
    // Lets it go; true when it was held.
    static bool release(const std::string& path);
    static bool held(const std::string& path);
    // The reason it is held, or the empty text.
    static std::string reason(const std::string& path);
    // Forgets every held file (a new documents folder, the tests).
    static void clear();
};
