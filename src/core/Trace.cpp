/*
 * Appends lines to one process-wide trace file that a mutex guards. write prepares its line before
 * taking the lock and then writes it in a single call, so lines from several threads do not mix.
 * observeEventsAndCommands puts an observer into each of the two dispatchers; these turn an event
 * or a command into text and pass it to write. They can be installed before open, because write
 * drops its line while there is no file.
 */
#include "core/Trace.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/StringUtils.h"

#include <cstdio>
#include <mutex>

namespace {

// Guards gTraceFile. It is not recursive, so a function here must not call another that locks it
// while holding it.
std::mutex gTraceLock;
FILE* gTraceFile = nullptr;

std::string traceOneLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // A raw line break would split one entry into two, and readers count on one line per entry.
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

} // namespace

bool Trace::open(const std::string& path)
{
    std::lock_guard<std::mutex> guard(gTraceLock);
    // The earlier file is closed even when the new one cannot be opened; tracing is then off.
    if (gTraceFile != nullptr)
        std::fclose(gTraceFile);
    gTraceFile = std::fopen(path.c_str(), "w");
    return gTraceFile != nullptr;
}

void Trace::close()
{
    std::lock_guard<std::mutex> guard(gTraceLock);
    if (gTraceFile != nullptr)
        std::fclose(gTraceFile);
    gTraceFile = nullptr;
}

bool Trace::isOpen()
{
    std::lock_guard<std::mutex> guard(gTraceLock);
    return gTraceFile != nullptr;
}

void Trace::write(const std::string& kind, const std::string& text)
{
    std::string line = traceOneLine(kind);
    if (!text.empty()) {
        line += ' ';
        line += traceOneLine(text);
    }
    line += '\n';
    std::lock_guard<std::mutex> guard(gTraceLock);
    // Tested under the lock, so close on another thread cannot take the file away between the test
    // and the write.
    if (gTraceFile == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), gTraceFile);
    std::fflush(gTraceFile);
}

void Trace::observeEventsAndCommands()
{
    EventDispatcher::instance().setObserver([](const Event& event) {
        // The sender's text form, when its class has one (the package of a
        // package event), then the data.
        std::string text = event.name;
        std::string values = event.valuesText();
        // A purchase's receipt ("ticket") never reaches the trace.
        if (Json* json = event.data.json(); json != nullptr && !json->get("ticket").isNull()) {
            std::string original = json->toString(std::string());
            // Built from the text, so setting the field changes this object and leaves the event's
            // own data as it is.
            Json masked(original);
            masked.get("ticket").setString("*");
            size_t at = values.rfind(original);
            if (at != std::string::npos)
                values.replace(at, original.size(), masked.toString(std::string()));
        }
        if (!values.empty()) {
            text += ' ';
            text += values;
        }
        Trace::write("event", text);
    });
    // An empty handler name is written as "-" and an empty parameter as a pair of quotes, so each
    // field keeps its position in the line.
    CommandDispatcher::instance().setObserver([](const Command& command, bool taken) {
        // Fields with spaces are quoted as script lines quote them.
        std::string text = command.handler.empty() ? "-" : quoteField(command.handler);
        text += ' ';
        text += quoteField(command.cmd);
        for (const std::string& param : command.params) {
            text += ' ';
            text += quoteField(param);
        }
        Trace::write(taken ? "command" : "nohandler", text);
    });
}
