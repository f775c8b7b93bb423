#pragma once

#include <string>

class WriteRetry;

// A save file of the planet in the player's documents folder, read and
// written whole through the device (the write replaces the file atomically).
class PlanetDocumentsFile {
public:
    // The documents path of the name; empty without services.
    static std::string path(const std::string& name);
    // The file's text; false when there is no path, device or file. `where`
    // receives the path for messages.
    static bool read(const std::string& name, std::string& text, std::string& where);
    // Whether the whole text was written. With a documents path, the outcome
    // goes to `retry` (when given): a failure is logged once and paused.
    static bool write(const std::string& name, const std::string& text, WriteRetry* retry = nullptr);
};
