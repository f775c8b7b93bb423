/*
 * Builds a new environment array for the process and keeps a copy of the first one for the game's
 * own programs. Until setForLibraries has run, forPrograms and gameValue read the live
 * environment; afterwards they read the copy.
 */
#include "platform/host/HostEnvironment.h"

#include <algorithm>
#include <atomic>
#include <cstring>

extern char** environ;

namespace {

// The game's environment once libraries have one of their own; null before.
std::atomic<char**> gameEnvironment{nullptr};

bool environmentNames(const char* entry, const std::string& name)
{
    // The "=" test keeps "PATH" from matching "PATHS=x".
    return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

char* environmentEntry(const std::string& name, const std::string& value)
{
    const std::string text = name + "=" + value;
    char* entry = new char[text.size() + 1];
    std::memcpy(entry, text.c_str(), text.size() + 1);
    return entry;
}

} // namespace

void HostEnvironment::setForLibraries(const Variables& variables)
{
    char** old = environ;
    size_t count = 0;
    while (old != nullptr && old[count] != nullptr)
        ++count;
    // Room for every old entry, every variable and the closing null; replaced entries leave slots
    // unused.
    char** made = new char*[count + variables.size() + 1];
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        bool replaced = false;
        for (const auto& variable : variables)
            replaced = replaced || environmentNames(old[i], variable.first);
        if (!replaced)
            made[used++] = old[i];
    }
    for (const auto& variable : variables)
        made[used++] = environmentEntry(variable.first, variable.second);
    made[used] = nullptr;
    // Only the first call saves a copy; a later one would save the variables set for the
    // libraries.
    if (gameEnvironment.load() == nullptr) {
        // A copy of the game's own: the array replaced may be the C library's
        // (where a variable was set before), which a later setenv reallocates.
        char** game = new char*[count + 1];
        std::copy(old, old + count, game);
        game[count] = nullptr;
        gameEnvironment.store(game);
    }
    // Comes after the copy is stored, so that forPrograms does not hand out the new array.
    environ = made;
}

char* const* HostEnvironment::forPrograms()
{
    char** game = gameEnvironment.load();
    return game != nullptr ? game : environ;
}

const char* HostEnvironment::gameValue(const char* name)
{
    const std::string wanted = name;
    for (char* const* entry = forPrograms(); entry != nullptr && *entry != nullptr; ++entry)
        if (environmentNames(*entry, wanted))
            return *entry + wanted.size() + 1;
    return nullptr;
}
