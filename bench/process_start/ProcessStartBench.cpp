// What a start of the program costs as a process, beside the least program
// that opens SDL2's video with a GL ES context (bare-gles-window), in one run:
// the headless game on a fresh documents folder, to its first script step
// (which quits), and the bare program to its first frame. Each figure is the
// child's own: wall time from spawn to exit, processor time and peak resident
// memory (wait4's rusage); the ratios are the game's over the bare program's.
// Both programs are looked for beside this benchmark; ZEMBLE_BENCH_BUNDLE=DIR
// starts the game on another bundle folder.
#include "../ScratchFolder.h"
#include "support/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <limits.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Cost {
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
    double peakMegabytes = 0;
};

std::string ownFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.find_last_of('/'));
}

// Runs the program to its end, its output thrown away, headless.
Cost run(const std::vector<std::string>& command)
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line = *entry;
        if (line.rfind("SDL_VIDEODRIVER=", 0) != 0 && line.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
            line.rfind("DISPLAY=", 0) != 0 && line.rfind("WAYLAND_DISPLAY=", 0) != 0)
            environment.push_back(line);
    }
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& line : environment)
        envp.push_back(const_cast<char*>(line.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Cost cost;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return cost;
    int status = 0;
    struct rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child)
        return cost;
    cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cost.cpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

void BM_HeadlessStartAgainstBareProgram(benchmark::State& state)
{
    const std::string folder = ownFolder();
    const char* bundleSetting = std::getenv("ZEMBLE_BENCH_BUNDLE");
    const std::string bundle =
        bundleSetting != nullptr && *bundleSetting != '\0' ? bundleSetting : BuildPaths::sourceDir() + "/bundle";
    Cost game;
    Cost bare;
    int runs = 0;
    for (auto _ : state) {
        ScratchFolder scratch;
        const std::string script = scratch.path + "/quit.txt";
        std::ofstream(script) << "quit\n";
        const Cost g = run({folder + "/zemble-orin", "--headless", "--bundle", bundle, "--documents",
                            scratch.path + "/documents", "--script", script});
        const Cost b = run({folder + "/bare-gles-window"});
        if (!g.ok || !b.ok) {
            state.SkipWithError(!g.ok ? "the game did not start and quit" : "the bare program did not run");
            return;
        }
        game.wallMs += g.wallMs;
        game.cpuMs += g.cpuMs;
        game.peakMegabytes = std::max(game.peakMegabytes, g.peakMegabytes);
        bare.wallMs += b.wallMs;
        bare.cpuMs += b.cpuMs;
        bare.peakMegabytes = std::max(bare.peakMegabytes, b.peakMegabytes);
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["game_ms"] = game.wallMs / runs;
    state.counters["game_cpu_ms"] = game.cpuMs / runs;
    state.counters["game_peak_mb"] = game.peakMegabytes;
    state.counters["bare_ms"] = bare.wallMs / runs;
    state.counters["bare_cpu_ms"] = bare.cpuMs / runs;
    state.counters["bare_peak_mb"] = bare.peakMegabytes;
    state.counters["peak_ratio"] = game.peakMegabytes / bare.peakMegabytes;
    state.counters["time_ratio"] = game.wallMs / bare.wallMs;
}
BENCHMARK(BM_HeadlessStartAgainstBareProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
