#include "core/Trace.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex gTraceLock;
FILE* gTraceFile = nullptr;

std::string traceOneLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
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
    if (gTraceFile == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), gTraceFile);
    std::fflush(gTraceFile);
}

void Trace::observeEventsAndCommands()
{
    EventDispatcher::instance().setObserver([](const Event& event) {
        std::string text = event.name;
        if (!event.data.isNone()) {
            text += ' ';
            text += event.data.toString();
        }
        Trace::write("event", text);
    });
    CommandDispatcher::instance().setObserver([](const Command& command) {
        std::string text = command.handler.empty() ? "-" : command.handler;
        text += ' ';
        text += command.cmd;
        for (const std::string& param : command.params) {
            text += ' ';
            text += param;
        }
        Trace::write("command", text);
    });
}
