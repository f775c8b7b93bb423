#pragma once

#include "NullDevice.h"
#include "platform/host/HostFiles.h"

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
        ++writeCalls;
        if (failWrites || path.empty())
            return std::string();
        for (int number = 1; number <= HostFiles::kAsideNames; ++number) {
            const std::string kept = HostFiles::asideName(path, number);
            if (files.emplace(kept, data).second)
                return kept;
        }
        return std::string();
    }
};
