#pragma once

#include <string>

// The run's trace: one line per thing that crosses a subsystem edge ("event
// NAME DATA", "command HANDLER WORD PARAMS", "layout NAME", ...), flushed at
// once, for tests and reviewers. Any thread may write; configuration values are
// never traced. Without an open file nothing is written.
class Trace {
public:
    // Opens (truncates) the trace file; false when it cannot be written.
    static bool open(const std::string& path);
    static void close();
    static bool isOpen();
    // Writes "KIND TEXT" (or "KIND" for an empty text) with every line break
    // inside written as the two characters "\n".
    static void write(const std::string& kind, const std::string& text);
    // Traces every event the bus sends ("event NAME DATA", the sender first when
    // its class has a text form) and every command the registry dispatches:
    // "command HANDLER WORD PARAMS" when a handler takes it, "nohandler HANDLER
    // WORD PARAMS" when no handler holds its name (fields with spaces in
    // double quotes).
    static void observeEventsAndCommands();
};
