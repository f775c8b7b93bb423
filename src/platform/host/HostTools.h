#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The desktop's helper programs (the opener, the notifier, the user timer
// service): each looked up on PATH once per run and started with an argument
// vector, never through a shell. One reaper thread collects their exit codes
// and ends every tool but the opener (which may become the browser) after
// 5 seconds; it is joined by shutdown().
namespace HostTools {

// Whether the tool is on PATH (looked up once per run and name).
bool available(const std::string& name);

// Starts the tool with the arguments; false (one log line) when it is not on
// PATH or cannot start. A non-zero exit is logged by the reaper.
// `onExit`, when given, hears the exit code on the reaper thread (-1 for a
// tool ended by a signal, by the time bound or at shutdown).
bool run(const std::string& name, const std::vector<std::string>& arguments,
         std::function<void(int)> onExit = nullptr);

// Runs the tool with the arguments and waits for it, at most the tools' time
// bound; its input and output are /dev/null (nothing of it is printed). Its
// exit code, or -1 when it is not on PATH, cannot start, ends by a signal or
// overruns the bound (it is then ended). Nothing is logged.
int check(const std::string& name, const std::vector<std::string>& arguments);

// The names of the tools started and not yet collected, oldest first; a tool
// stays listed until its exit handler has returned.
std::vector<std::string> running();

// Waits for every running tool but the opener (left to the desktop: it may
// have become the browser) to finish within its usual 5 s bound, ends the
// overdue ones, collects them and joins the reaper; later runs start it again.
void shutdown();

// The bound after which a tool (not the opener) is ended; 0 or less restores
// the usual 5 s. For tests that must not depend on how fast a busy machine
// starts a process.
void setTimeLimit(std::chrono::milliseconds limit);

// Forgets what was looked up on PATH (tests change PATH between cases).
void forgetLookups();

} // namespace HostTools
