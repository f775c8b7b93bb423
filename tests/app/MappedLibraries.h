#pragma once

// The libraries a start of the program maps only once their user shows
// something (the movie decoder with the first movie, the web engine with the
// first page), read from a running program's own maps.
#include "ProgramSupport.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace mapped_libraries {

// One row each: what needs it ("movie", "web"), and a part of its file's path.
struct Library {
    const char* user;
    const char* file;
};

inline const Library kLibraries[] = {
    {"movie", "/zemble-orin-movies.so"},
    {"movie", "/libavcodec.so"},
    {"movie", "/libavformat.so"},
    {"movie", "/libavutil.so"},
    {"movie", "/libswscale.so"},
    {"movie", "/libswresample.so"},
    {"movie", "/libx264.so"},
    {"movie", "/libx265.so"},
    {"web", "/zemble-orin-web.so"},
    {"web", "/libwebkit2gtk"},
    {"web", "/libjavascriptcoregtk"},
    {"web", "/libgtk-3"},
    {"web", "/libgdk-3"},
    {"web", "/libsoup"},
};

// The rows of `user` whose library the process maps, in the table's order.
inline std::vector<std::string> mapped(pid_t pid, const std::string& user)
{
    const std::string maps = TempDir::read("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    for (const Library& library : kLibraries)
        if (user == library.user && maps.find(library.file) != std::string::npos)
            found.push_back(library.file);
    return found;
}

} // namespace mapped_libraries
