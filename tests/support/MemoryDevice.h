#pragma once

#include "NullDevice.h"

#include <map>
#include <string>

// A NullDevice whose files, bundle resources included, live in memory by full
// path: for fuzz targets that must not touch the disk.
class MemoryDevice : public NullDevice {
public:
    std::map<std::string, std::string> files;

    bool readResource(const std::string& path, std::string& out) override { return readFile(path, out); }
    bool readFile(const std::string& path, std::string& out) override
    {
        auto found = files.find(path);
        out = found != files.end() ? found->second : std::string();
        return found != files.end();
    }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        ++writeCalls;
        if (failWrites)
            return false;
        files[path] = data;
        return true;
    }
    std::string keepUnreadableCopy(const std::string& path, const std::string& data) override
    {
        return keepCopyIn(files, path, data);
    }
};
